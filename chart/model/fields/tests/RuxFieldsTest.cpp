/*
 * Tests the field list and a single field through their COM interfaces. The fixture makes a new
 * list for each of its tests, so fields added by one test are not seen by the next. Read gathers
 * the four properties of a field into plain values, which are compared with string-table keys. The
 * cases cover order, index limits, exact lookup, adding, enumeration and late-bound calls.
 */
#include "chart/model/fields/RuxFields.h"
#include "chart/model/fields/RuxField.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/dispatch/EnumVariant.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/Variant.h"

#include <gtest/gtest.h>

#include <string>

namespace rux::model {

namespace {

// Uses the stored length, so text after an embedded zero is kept. A null string reads as an empty
// one, so these tests do not tell the two apart.
std::wstring Text(const CComBSTR& text)
{
    return std::wstring(text.m_str ? text.m_str : L"", text.Length());
}

struct FieldTexts {
    std::wstring variable, caption, text;
    RuxFieldType type = ftStatic;
};

// Uses EXPECT because the fatal ASSERT macros work only in functions that return void.
FieldTexts Read(IField* field)
{
    CComBSTR variable, caption, text;
    FieldTexts read;
    EXPECT_EQ(field->get_Variable(&variable), S_OK);
    EXPECT_EQ(field->get_Caption(&caption), S_OK);
    EXPECT_EQ(field->get_Text(&text), S_OK);
    EXPECT_EQ(field->get_Type(&read.type), S_OK);
    read.variable = Text(variable);
    read.caption = Text(caption);
    read.text = Text(text);
    return read;
}

class RuxFieldsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running with a null list.
    void SetUp() override { ASSERT_EQ(RuxFields::Create(&fields), S_OK); }
    CComPtr<IFields> fields;
};

// Without a language file every key stands for itself.
TEST_F(RuxFieldsTest, NewListHoldsTheStandardFieldsInOrder)
{
    // The position in this array is the index passed to Item. Index 13 expects sVarCalendar as its
    // text, because that field takes its text from entry 230.
    const FieldTexts expected[] = {
        {L"sVarTaskName", L"sTaskNameCaption", L"", ftString},
        {L"sVarTaskStartDate", L"sCaptionStartDate", L"", ftString},
        {L"sVarTaskEndDate", L"sCaptionEndDate", L"", ftString},
        {L"sVarTaskPriority", L"sCaptionPriority", L"", ftPriority},
        {L"sVarTaskNotes", L"sTaskNotesCaption", L"", ftString},
        {L"sVarTaskAttachments", L"sTaskAttachmentsCaption", L"", ftString},
        {L"sVarDuration", L"sCaptionDuration", L"", ftString},
        {L"sVarPercentDone", L"sCaptionPercentDone", L"sTextPercentDone", ftPercent},
        {L"sVarTaskCost", L"sTaskCaptionCost", L"", ftCurrency},
        {L"sVarTaskDepend", L"sTaskCaptionDepend", L"", ftString},
        {L"sVarTaskLink", L"sTaskCaptionLink", L"", ftString},
        {L"sVarTaskResources", L"sTaskCaptionResources", L"", ftString},
        {L"sVarTaskUser1", L"sCaptionTaskUser1", L"sTextTaskUser1", ftString},
        {L"sVarTaskUser2", L"sCaptionTaskUser2", L"sVarCalendar", ftString},
        {L"sVarTaskUser3", L"sCaptionTaskUser3", L"sTextTaskUser3", ftString},
        {L"sVarTaskUser4", L"sCaptionTaskUser4", L"sTextTaskUser4", ftString},
        {L"sVarResName", L"sCaptionResName", L"", ftString},
        {L"sVarCalendar", L"sCaptionCalendar", L"", ftStatic},
        {L"sVarResCost", L"sCaptionResCost", L"", ftCurrency},
        {L"sVarResUnit", L"sCaptionResUnit", L"sTextResUnit", ftStringNotChanged},
        {L"sVarResLoad", L"sLoad", L"", ftNumeric},
        {L"sVarResEMail", L"sCaptionResEMail", L"", ftString},
        {L"sVarResGroup", L"sCaptionGroup", L"", ftString},
        {L"sVarResCode", L"sCaptionCode", L"", ftString},
        {L"sVarResUser1", L"sCaptionUser1", L"", ftString},
        {L"sVarResUser2", L"sCaptionUser2", L"", ftString},
        {L"sVarResUser3", L"sCaptionUser3", L"", ftString},
        {L"sVarResUser4", L"sCaptionUser4", L"", ftString},
    };
    LONG count = 0;
    ASSERT_EQ(fields->get_Count(&count), S_OK);
    // Fatal on purpose: the loop runs to count and would read past the array if the list were
    // longer.
    ASSERT_EQ(count, LONG(std::size(expected)));
    for (LONG i = 0; i < count; ++i) {
        // The trace counts from 1, while Item counts from 0.
        SCOPED_TRACE(testing::Message() << "field " << i + 1);
        CComPtr<IField> field;
        ASSERT_EQ(fields->Item(i, &field), S_OK);
        FieldTexts read = Read(field);
        EXPECT_EQ(read.variable, expected[i].variable);
        EXPECT_EQ(read.caption, expected[i].caption);
        EXPECT_EQ(read.text, expected[i].text);
        EXPECT_EQ(read.type, expected[i].type);
    }
}

TEST_F(RuxFieldsTest, ItemOutsideTheListIsRefused)
{
    // 28 is the number of standard fields and so the first index past the end.
    for (LONG index : {-1, 28, 1000}) {
        SCOPED_TRACE(index);
        // Starts as a non-null marker, so the check below proves that Item itself writes the null.
        IField* field = reinterpret_cast<IField*>(0x1);
        EXPECT_EQ(fields->Item(index, &field), E_INVALIDARG);
        EXPECT_EQ(field, nullptr);
    }
    EXPECT_EQ(fields->Item(0, nullptr), E_POINTER);
}

TEST_F(RuxFieldsTest, FindByStringComparesVariablesExactly)
{
    // The index is the expected position, or -1 for no match. The failing cases differ from a
    // variable in case or by a trailing blank, name a caption (sLoad), or are empty.
    struct Case {
        const wchar_t* variable;
        HRESULT result;
        LONG index;
    } cases[] = {
        {L"sVarResLoad", S_OK, 20},    {L"sVarTaskName", S_OK, 0}, {L"svarresload", E_FAIL, -1},
        {L"sVarResLoad ", E_FAIL, -1}, {L"sLoad", E_FAIL, -1},     {L"", E_FAIL, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variable '" << c.variable << "'");
        CComBSTR variable(c.variable);
        CComPtr<IField> found;
        EXPECT_EQ(fields->FindFieldByString(variable, &found), c.result);
        if (c.index < 0) {
            EXPECT_EQ(found.p, nullptr);
            continue;
        }
        CComPtr<IField> expected;
        ASSERT_EQ(fields->Item(c.index, &expected), S_OK);
        // Comparing pointers shows that the lookup hands out the list's own object, not a copy.
        EXPECT_EQ(found.p, expected.p);
    }
    CComBSTR load(L"sVarResLoad");
    EXPECT_EQ(fields->FindFieldByString(load, nullptr), E_POINTER);
}

// Only variables are compared: number 230 is the variable of the calendar
// field although the second task user field has the same key as its text.
TEST_F(RuxFieldsTest, FindByIdSearchesTheVariableOfTheNumber)
{
    CComPtr<IField> calendar;
    // The second task user field stands at index 13, before the calendar field at 17. A search
    // that also looked at texts would stop there and return the wrong caption.
    ASSERT_EQ(fields->FindFieldByID(230, &calendar), S_OK);
    EXPECT_EQ(Read(calendar).caption, L"sCaptionCalendar");

    CComPtr<IField> resourceName;
    ASSERT_EQ(fields->FindFieldByID(172, &resourceName), S_OK);
    EXPECT_EQ(Read(resourceName).variable, L"sVarResName");

    CComPtr<IField> missing;
    // The table has no entry 999, so the search is for an empty variable, which no standard field
    // has.
    EXPECT_EQ(fields->FindFieldByID(999, &missing), E_FAIL);
    EXPECT_EQ(missing.p, nullptr);
    EXPECT_EQ(fields->FindFieldByID(230, nullptr), E_POINTER);
}

TEST_F(RuxFieldsTest, AddBuildsTextsFromTheStringTable)
{
    // Numbers without an entry are accepted and give empty texts.
    ASSERT_EQ(fields->Add(999, 999, 0, ftString), S_OK);
    // The three numbers are looked up independently, so entries of different fields can be mixed.
    // Variable 172 is already in the list, and Add does not refuse the duplicate.
    ASSERT_EQ(fields->Add(172, 615, 166, ftDate), S_OK);
    LONG count = 0;
    ASSERT_EQ(fields->get_Count(&count), S_OK);
    ASSERT_EQ(count, 30);

    CComPtr<IField> unknown, known;
    // The 28 standard fields hold indexes 0 to 27, so the two additions follow at 28 and 29.
    ASSERT_EQ(fields->Item(28, &unknown), S_OK);
    FieldTexts empty = Read(unknown);
    EXPECT_EQ(empty.variable, L"");
    EXPECT_EQ(empty.caption, L"");
    EXPECT_EQ(empty.type, ftString);

    ASSERT_EQ(fields->Item(29, &known), S_OK);
    FieldTexts read = Read(known);
    EXPECT_EQ(read.variable, L"sVarResName");
    EXPECT_EQ(read.caption, L"sCaptionCalendar");
    EXPECT_EQ(read.text, L"sTextPercentDone");
    EXPECT_EQ(read.type, ftDate);
}

TEST_F(RuxFieldsTest, AddWithAnUnknownTypeAddsNothing)
{
    // The text numbers are valid, so only the type can cause the refusal. Add sets the type after
    // the texts, and the count below shows that the half-filled field was dropped.
    for (LONG type : {0, 9, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(fields->Add(172, 203, 0, RuxFieldType(type)), E_INVALIDARG);
    }
    LONG count = 0;
    ASSERT_EQ(fields->get_Count(&count), S_OK);
    EXPECT_EQ(count, 28);
}

TEST_F(RuxFieldsTest, EnumeratorWalksASnapshot)
{
    CComPtr<IUnknown> unknown;
    ASSERT_EQ(fields->get__NewEnum(&unknown), S_OK);
    // get__NewEnum returns a plain IUnknown, so the enumerator interface has to be queried for.
    CComQIPtr<IEnumVARIANT> enumerator(unknown);
    ASSERT_TRUE(enumerator);
    // Added after the snapshot: not enumerated.
    ASSERT_EQ(fields->Add(999, 999, 0, ftString), S_OK);

    LONG index = 0;
    VARIANT item;
    VariantInit(&item);
    ULONG fetched = 0;
    // Next returns S_FALSE once no item is left, which ends the loop.
    while (enumerator->Next(1, &item, &fetched) == S_OK) {
        ASSERT_EQ(item.vt, VT_DISPATCH);
        CComPtr<IField> expected;
        ASSERT_EQ(fields->Item(index++, &expected), S_OK);
        // Compares object identity, since the IDispatch and IField pointers need not have the same
        // type or value.
        EXPECT_TRUE(expected.IsEqualObject(item.pdispVal));
        // Releases the item's reference before Next writes over the variant.
        VariantClear(&item);
    }
    // The list now holds 29 fields, so 28 proves both that the walk was complete and that the late
    // addition stayed out.
    EXPECT_EQ(index, 28);
}

TEST_F(RuxFieldsTest, LateBoundCallsReachTheMembers)
{
    CComQIPtr<IDispatch> dispatch(fields);
    ASSERT_TRUE(dispatch);
    VARIANT result;
    VariantInit(&result);
    // Dispatch id 1 reaches the count, which comes back as a VT_I4.
    ASSERT_EQ(DispatchCall(dispatch, 1, DISPATCH_PROPERTYGET, nullptr, 0, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 28);

    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    // 395 is the number of sVarResLoad, whose field has the caption sLoad checked below.
    number.lVal = 395;
    // The result can be reused without clearing, because the VT_I4 it holds owns nothing.
    ASSERT_EQ(DispatchCall(dispatch, 4, DISPATCH_METHOD, &number, 1, &result), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    CComQIPtr<IField> field(result.pdispVal);
    ASSERT_TRUE(field);
    EXPECT_EQ(Read(field).caption, L"sLoad");
    // The variant still owns its reference; the queried field pointer holds another of its own.
    VariantClear(&result);
}

TEST(RuxFieldTest, PutsStoreCopiesAndTypesStayInRange)
{
    CComPtr<IField> field;
    ASSERT_EQ(RuxField::Create(&field), S_OK);
    EXPECT_EQ(Read(field).type, ftStatic);

    // The whole text is kept, an embedded zero included.
    CComBSTR caption(5, L"ab\0cd");
    ASSERT_EQ(field->put_Caption(caption), S_OK);
    // Emptying the caller's string shows that the field kept its own copy.
    caption.Empty();
    CComBSTR read;
    ASSERT_EQ(field->get_Caption(&read), S_OK);
    EXPECT_EQ(Text(read), std::wstring(L"ab\0cd", 5));

    ASSERT_EQ(field->put_Type(ftPriority), S_OK);
    // Both refused values must leave ftPriority in place, which the read below confirms.
    EXPECT_EQ(field->put_Type(RuxFieldType(0)), E_INVALIDARG);
    EXPECT_EQ(field->put_Type(RuxFieldType(9)), E_INVALIDARG);
    EXPECT_EQ(Read(field).type, ftPriority);

    EXPECT_EQ(field->get_Variable(nullptr), E_POINTER);
    EXPECT_EQ(field->get_Caption(nullptr), E_POINTER);
    EXPECT_EQ(field->get_Text(nullptr), E_POINTER);
    EXPECT_EQ(field->get_Type(nullptr), E_POINTER);
}

} // namespace

} // namespace rux::model
