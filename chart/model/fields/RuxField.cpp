/*
 * Holds the three texts and the type of one field behind COM property methods. The text properties
 * share CopyOut and CopyIn, so null checks and copying work alike for all of them, and the caller
 * frees each string it gets.
 */
#include "chart/model/fields/RuxField.h"

#include "platform/oleaut/text/Bstr.h"

namespace rux::model {

HRESULT RuxField::Create(IField** field)
{
    return CreateComObject<RuxField>(IID_IField, reinterpret_cast<void**>(field));
}

HRESULT RuxField::CopyOut(const CComBSTR& stored, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    return stored.CopyTo(out);
}

HRESULT RuxField::CopyIn(BSTR given, CComBSTR& stored)
{
    // The whole text is copied, embedded zeros included; null stays null.
    CComBSTR copy(given != nullptr ? int(SysStringLen(given)) : -1, given);
    // A null copy is an error only when there was text to copy. The stored text has not been
    // touched yet, so it survives the failure.
    if (given != nullptr && !copy)
        return E_OUTOFMEMORY;
    stored = std::move(copy);
    return S_OK;
}

HRESULT RuxField::get_Variable(BSTR* variable)
{
    return CopyOut(variable_, variable);
}
HRESULT RuxField::put_Variable(BSTR variable)
{
    return CopyIn(variable, variable_);
}
HRESULT RuxField::get_Caption(BSTR* caption)
{
    return CopyOut(caption_, caption);
}
HRESULT RuxField::put_Caption(BSTR caption)
{
    return CopyIn(caption, caption_);
}
HRESULT RuxField::get_Text(BSTR* text)
{
    return CopyOut(text_, text);
}
HRESULT RuxField::put_Text(BSTR text)
{
    return CopyIn(text, text_);
}

HRESULT RuxField::get_Type(RuxFieldType* type)
{
    if (type == nullptr)
        return E_POINTER;
    *type = type_;
    return S_OK;
}

HRESULT RuxField::put_Type(RuxFieldType type)
{
    // Compares numeric values, since a cast can put any number into the enum type.
    if (type < ftDate || type > ftPriority)
        return E_INVALIDARG;
    type_ = type;
    return S_OK;
}

} // namespace rux::model
