/*
 * Builds a list of values for the active cell and turns that cell into an editable combo box. The
 * column decides the source: "Resources" goes through InputResourceFromList, "Task Name" without
 * field choices takes the names of the other rows, and other columns take their field text split
 * into values. The values travel as a vector, are joined with tabs and end in MakeListCell. That
 * helper works on the sheet's operation cell, so column and row must be put just before it, and
 * CellPositionScope keeps the caller's position.
 */
#include "addins/taskscope/commands/InputFromList.h"

#include "addins/taskscope/commands/ColumnCommands.h"
#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "platform/oleaut/text/ComBstr.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace rux::taskscope {

namespace {

// A null string gives an empty one, because a std::wstring must not be built from a null pointer.
std::wstring Text(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str, text.Length()) : std::wstring();
}

// Tabs go between values only: A, B and C give A, tab, B, tab, C, and an empty vector gives an
// empty string.
std::wstring Joined(const std::vector<std::wstring>& values)
{
    std::wstring joined;
    for (std::size_t at = 0; at < values.size(); ++at) {
        if (at > 0)
            joined += L'\t';
        joined += values[at];
    }
    return joined;
}

// Turns the operation cell (column and row already put) into an editable list.
HRESULT MakeListCell(IGrid* sheet, const std::wstring& list)
{
    // Edit mode ends before the cell type changes. The first failure stops the chain, so the cell
    // may keep the settings already made.
    HRESULT hr = sheet->put_EditMode(VARIANT_FALSE);
    if (SUCCEEDED(hr))
        hr = sheet->put_CellType(CellTypeComboBox);
    if (SUCCEEDED(hr))
        hr = sheet->put_TypeComboBoxEditable(VARIANT_TRUE);
    if (SUCCEEDED(hr))
        hr = sheet->put_TypeComboBoxList(CComBSTR(list.c_str()));
    if (SUCCEEDED(hr))
        hr = sheet->put_TypeComboBoxIndex(0);
    return hr;
}

// The texts of the name cells of every row but `skip`, the blank row included, each once.
std::vector<std::wstring> OtherTaskNames(SheetContext& context, LONG skip)
{
    IGrid* sheet = context.sheet;
    std::vector<std::wstring> names;
    std::unordered_set<std::wstring> seen;
    // The column is put once and the loop changes only the row. The operation cell is left on the
    // last row visited, so the caller must put its own cell again.
    if (FAILED(sheet->put_Col(ColumnOf(sheet, L"Task Name"))))
        return names;
    // With 5 tasks the loop covers rows 1 to 6, where 6 is the blank row.
    const LONG last = context.rows.Count() + 1;
    for (LONG row = 1; row <= last; ++row) {
        CComBSTR text;
        if (row == skip || FAILED(sheet->put_Row(row)) || FAILED(sheet->get_Text(&text)) || text.Length() == 0)
            continue;
        // The set receives a copy, so the name can still be moved into the result, which keeps row
        // order.
        if (std::wstring name = Text(text); seen.insert(name).second)
            names.push_back(std::move(name));
    }
    return names;
}

// Gives each resource name once, in document order. A failure to reach the collection gives an
// empty list rather than an error, and a single unreadable resource is skipped.
std::vector<std::wstring> ResourceNames(IDocumentData* document)
{
    std::vector<std::wstring> names;
    std::unordered_set<std::wstring> seen;
    CComPtr<IResources> resources;
    LONG count = 0;
    if (FAILED(document->get_Resources(&resources)) || !resources || FAILED(resources->get_Count(&count)))
        return names;
    for (LONG at = 0; at < count; ++at) {
        CComPtr<IResource> resource;
        CComBSTR name;
        if (FAILED(resources->Item(at, &resource)) || !resource || FAILED(resource->get_Name(&name)))
            continue;
        if (std::wstring text = Text(name); seen.insert(text).second)
            names.push_back(std::move(text));
    }
    return names;
}

// Takes out the first occurrence of each resource the task has.
void RemoveAssigned(ITask* task, std::vector<std::wstring>& names)
{
    // A null task or an unreadable assignment list leaves the names as they are.
    CComPtr<ITaskResources> assigned;
    LONG count = 0;
    if (task == nullptr || FAILED(task->get_Resources(&assigned)) || !assigned || FAILED(assigned->get_Count(&count)))
        return;
    for (LONG at = 0; at < count; ++at) {
        CComPtr<ITaskResource> assignment;
        CComPtr<IResource> resource;
        CComBSTR name;
        if (FAILED(assigned->Item(at, &assignment)) || !assignment || FAILED(assignment->get_Resource(&resource)) ||
            !resource || FAILED(resource->get_Name(&name)))
            continue;
        // One entry goes for each assignment, so an equal name further down the list would stay.
        if (auto found = std::find(names.begin(), names.end(), Text(name)); found != names.end())
            names.erase(found);
    }
}

} // namespace

HRESULT InputResourceFromList(SheetContext& context, LONG col, LONG row)
{
    IGrid* sheet = context.sheet;
    std::vector<std::wstring> names = ResourceNames(context.document);
    std::wstring fieldText;
    // A failure here is returned, unlike in InputFromList, where a column without field text
    // simply gets no list.
    if (HRESULT hr = GetColumnFieldText(context, L"Resources", fieldText); FAILED(hr))
        return hr;
    SplitListText(fieldText, names);
    std::stable_sort(names.begin(), names.end());
    RemoveAssigned(context.rows.TaskAt(row), names);
    CellPositionScope keep(sheet);
    CComBSTR current;
    HRESULT hr = sheet->put_Col(col);
    if (SUCCEEDED(hr))
        hr = sheet->put_Row(row);
    if (SUCCEEDED(hr))
        hr = sheet->get_Text(&current);
    if (FAILED(hr))
        return hr;
    // The text is remembered before the cell becomes a list, because the names it held are needed
    // when the chosen one is added to them.
    context.pendingResourcesText = Text(current);
    return MakeListCell(sheet, Joined(names));
}

HRESULT InputFromList(SheetContext& context)
{
    IGrid* sheet = context.sheet;
    if (sheet == nullptr)
        return S_OK;
    CellPositionScope keep(sheet);
    LONG row = 0;
    LONG col = 0;
    CComBSTR columnId;
    // The active cell is where the user is, while ColID is read for the operation column, so the
    // active column has to be put first.
    HRESULT hr = sheet->get_ActiveRow(&row);
    if (SUCCEEDED(hr))
        hr = sheet->get_ActiveCol(&col);
    if (SUCCEEDED(hr))
        hr = sheet->put_Col(col);
    if (SUCCEEDED(hr))
        hr = sheet->get_ColID(&columnId);
    if (FAILED(hr))
        return hr;
    const std::wstring id = Text(columnId);
    if (id == L"Resources")
        return InputResourceFromList(context, col, row);
    std::wstring fieldText;
    // A column whose field text can't be read keeps its cell unchanged, and the command still
    // reports success.
    if (FAILED(GetColumnFieldText(context, id, fieldText)))
        return S_OK;
    std::vector<std::wstring> values;
    if (fieldText.empty() && id == L"Task Name")
        values = OtherTaskNames(context, row);
    else
        SplitListText(fieldText, values);
    // OtherTaskNames moves the operation cell through the rows, so the target is put again before
    // the list is made.
    if (FAILED(hr = sheet->put_Col(col)) || FAILED(hr = sheet->put_Row(row)))
        return hr;
    return MakeListCell(sheet, Joined(values));
}

} // namespace rux::taskscope
