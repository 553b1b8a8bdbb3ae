/*
 * Prepares the document for cell edits and acts on the sheet and the project for the tests. SetUp
 * comes first, a test then adds its tasks and resources, and Bind opens the view on them. Col, Put
 * and Type work through the context's sheet, so they come after Bind, while the resource and count
 * helpers talk to the project's own objects and show what an edit did there.
 */
#include "addins/taskscope/edit/tests/EditFixture.h"

#include "addins/taskscope/edit/CellEditing.h"
#include "addins/taskscope/formatting/DurationTexts.h"
#include "addins/taskscope/sheet/SheetBinding.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "platform/oleaut/text/tests/CalendarDay.h"

namespace rux::taskscope::tests {

void EditFixture::SetUp()
{
    SheetFixture::SetUp();
    control->get_Resources(&resources);
    document->translations = {{L"sDurUnitHour", L"hours"},   {L"sDurUnitDay", L"days"},   {L"sDurUnitWeek", L"weeks"},
                              {L"sDurUnitMonth", L"months"}, {L"sDurUnitYear", L"years"}, {L"sFlat", L"Flat"}};
    // A refusal's word: the column's caption and the refused text.
    for (const wchar_t* refusal : {L"sCellNotDuration", L"sCellNotPercent", L"sCellNotPriority", L"sCellNotDate",
                                   L"sCellNotPredecessor", L"sCellValueNotTaken"})
        document->translations[refusal] = L"%s: \"%c\"";
    // Loaded from the document, so the translations above have to be in place first.
    shared.unitNames = LoadDurationUnitNames(document);
}

void EditFixture::Bind()
{
    // A failed ASSERT leaves Bind but not the test that called it.
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    ASSERT_NE(context->sheet, nullptr);
}

LONG EditFixture::Col(const wchar_t* column) const
{
    return ColumnOf(context->sheet, column);
}

void EditFixture::Put(const wchar_t* column, LONG row, const std::wstring& text)
{
    // Col and Row choose the cell that Text is written to, so both are set before it.
    context->sheet->put_Col(Col(column));
    context->sheet->put_Row(row);
    context->sheet->put_Text(CComBSTR(text.c_str()));
}

HRESULT EditFixture::Type(const wchar_t* column, LONG row, const std::wstring& text)
{
    Put(column, row, text);
    // Reports the cell as left without having reported it as opened, and hands the result to the
    // test.
    return OnEditMode(*context, edit, Col(column), row, 0, true);
}

CComPtr<IResource> EditFixture::AddResource(const wchar_t* name)
{
    CComPtr<IResource> resource;
    EXPECT_EQ(resources->Add(CComBSTR(name), &resource), S_OK);
    return resource;
}

void EditFixture::Assign(ITask* task, IResource* resource)
{
    CComPtr<ITaskResources> assigned;
    CComPtr<ITaskResource> assignment;
    task->get_Resources(&assigned);
    EXPECT_EQ(assigned->Add(resource, &assignment), S_OK);
}

std::vector<std::wstring> EditFixture::ResourceNames(ITask* task) const
{
    std::vector<std::wstring> names;
    CComPtr<ITaskResources> assigned;
    LONG count = 0;
    task->get_Resources(&assigned);
    assigned->get_Count(&count);
    for (LONG at = 0; at < count; ++at) {
        CComPtr<ITaskResource> assignment;
        CComPtr<IResource> resource;
        CComBSTR name;
        assigned->Item(at, &assignment);
        assignment->get_Resource(&resource);
        resource->get_Name(&name);
        // An empty BSTR may be a null pointer, which a wstring cannot be built from.
        names.emplace_back(name.m_str == nullptr ? L"" : name.m_str);
    }
    return names;
}

LONG EditFixture::Count(ITasks* tasks) const
{
    LONG count = 0;
    tasks->get_Count(&count);
    return count;
}

} // namespace rux::taskscope::tests
