/*
 * Builds and searches the ordered list of fields. Creation runs FinalConstruct, which feeds a
 * constant table through the same Add that callers use. Add turns numbers into keys and keys into
 * translated texts; FindFieldByID does this with its own number and then searches by the resulting
 * text. Lookups therefore compare translated variable names, not numbers.
 */
#include "chart/model/fields/RuxFields.h"

#include "chart/model/fields/ChartStringTable.h"
#include "chart/model/fields/RuxField.h"
#include "common/settings/Translator.h"
#include "platform/dispatch/EnumVariant.h"
#include "platform/oleaut/text/VarCompare.h"

using rux::common::Translator;

namespace rux::model {

namespace {

struct StandardField {
    LONG variable;
    LONG caption;
    LONG text;
    RuxFieldType type;
};

// String-table numbers of the standard fields: task values first, then resource values.
// The second task user field takes the calendar variable's entry (230) as its text.
constexpr StandardField StandardFields[] = {
    {217, 192, 0, ftString},   {152, 153, 0, ftString},
    {155, 156, 0, ftString},   {158, 159, 0, ftPriority},
    {236, 238, 0, ftString},   {237, 239, 0, ftString},
    {161, 162, 0, ftString},   {164, 165, 166, ftPercent},
    {179, 183, 0, ftCurrency}, {180, 184, 0, ftString},
    {181, 185, 0, ftString},   {182, 186, 0, ftString},
    {167, 168, 169, ftString}, {170, 171, 230, ftString},
    {173, 174, 175, ftString}, {176, 177, 178, ftString},
    {172, 203, 0, ftString},   {230, 615, 0, ftStatic},
    {193, 204, 0, ftCurrency}, {194, 205, 225, ftStringNotChanged},
    {395, 306, 0, ftNumeric},  {196, 207, 0, ftString},
    {197, 208, 0, ftString},   {198, 209, 0, ftString},
    {199, 210, 0, ftString},   {200, 211, 0, ftString},
    {201, 214, 0, ftString},   {202, 213, 0, ftString},
};

// The user's text of a string-table entry: its key, translated.
CComBSTR TextOfNumber(LONG number)
{
    return CComBSTR(Translator::Translate(ChartStringTable::Load(number)));
}

} // namespace

HRESULT RuxFields::Create(IFields** fields)
{
    return CreateComObject<RuxFields>(IID_IFields, reinterpret_cast<void**>(fields));
}

HRESULT RuxFields::FinalConstruct()
{
    // Table order becomes index order: variable 217 gets index 0 and variable 395 index 20.
    for (const StandardField& field : StandardFields)
        if (HRESULT hr = Add(field.variable, field.caption, field.text, field.type); FAILED(hr))
            return hr;
    return S_OK;
}

HRESULT RuxFields::get__NewEnum(IUnknown** enumerator)
{
    // The enumerator walks a snapshot, so fields added later do not show up in it.
    return CreateDispatchEnumerator(fields_, enumerator);
}

HRESULT RuxFields::Item(LONG index, IField** field)
{
    if (field == nullptr)
        return E_POINTER;
    *field = nullptr;
    // Indexes count from zero: with 28 fields, 27 is the last one accepted.
    if (index < 0 || std::size_t(index) >= fields_.size())
        return E_INVALIDARG;
    // CopyTo adds a reference, which the caller must release.
    return fields_[std::size_t(index)].CopyTo(field);
}

HRESULT RuxFields::get_Count(LONG* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = LONG(fields_.size());
    return S_OK;
}

HRESULT RuxFields::Add(LONG variableNumber, LONG captionNumber, LONG textNumber, RuxFieldType type)
{
    CComPtr<IField> field;
    if (HRESULT hr = RuxField::Create(&field); FAILED(hr))
        return hr;
    CComBSTR variable = TextOfNumber(variableNumber);
    CComBSTR caption = TextOfNumber(captionNumber);
    // Number 0 skips the table and gives an empty string that is still allocated; a null one would
    // count as out of memory in the next test.
    CComBSTR text = textNumber != 0 ? TextOfNumber(textNumber) : CComBSTR(std::wstring_view());
    if (!variable || !caption || !text)
        return E_OUTOFMEMORY;
    HRESULT hr = field->put_Variable(variable);
    if (SUCCEEDED(hr))
        hr = field->put_Caption(caption);
    if (SUCCEEDED(hr))
        hr = field->put_Text(text);
    if (SUCCEEDED(hr))
        hr = field->put_Type(type);
    if (FAILED(hr))
        return hr;
    // Appended only after the puts have succeeded. put_Type comes last and can still refuse the
    // caller's type, in which case the new field is released on return.
    fields_.push_back(std::move(field));
    return S_OK;
}

HRESULT RuxFields::FindFieldByString(BSTR variable, IField** field)
{
    if (field == nullptr)
        return E_POINTER;
    *field = nullptr;
    // Searched from the front, so a field added with variable 172 does not hide the standard one
    // at index 16.
    for (const CComPtr<IField>& candidate : fields_) {
        CComBSTR candidateVariable;
        if (HRESULT hr = candidate->get_Variable(&candidateVariable); FAILED(hr))
            return hr;
        if (VarBstrCmp(candidateVariable, variable, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ)
            return candidate.CopyTo(field);
    }
    return E_FAIL;
}

HRESULT RuxFields::FindFieldByID(LONG variableNumber, IField** field)
{
    if (field == nullptr)
        return E_POINTER;
    *field = nullptr;
    // The stored variables were translated when Add ran, so a match needs the translator to give
    // the same text now as it did then.
    CComBSTR variable = TextOfNumber(variableNumber);
    if (!variable)
        return E_OUTOFMEMORY;
    return FindFieldByString(variable, field);
}

} // namespace rux::model
