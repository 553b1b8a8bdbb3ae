/*
 * Sets up the view's commands over the sheet fixture with ApplicationDouble as host, and gives
 * tests short ways to read and change tasks, fields, resources and parameters. SetUp must put the
 * host into shared before it makes the commands, and TearDown undoes these steps in reverse. The
 * field helpers go through FieldOf, which turns a column name into a field.
 */
#include "addins/taskscope/commands/tests/CommandFixture.h"

#include "addins/taskscope/sheet/SheetColumns.h"

namespace rux::taskscope::tests {

namespace {

// Parents come before their children, depth first; each level down adds one blank to indent. A
// null name is listed as empty text.
void AppendSubtree(ITasks* tasks, const std::wstring& indent, std::vector<std::wstring>& names)
{
    LONG count = 0;
    tasks->get_Count(&count);
    for (LONG at = 0; at < count; ++at) {
        CComPtr<ITask> task;
        CComBSTR name;
        CComPtr<ITasks> subtasks;
        tasks->Item(at, &task);
        task->get_Name(&name);
        names.push_back(indent + std::wstring(name.m_str ? name.m_str : L""));
        if (SUCCEEDED(task->get_Subtasks(&subtasks)) && subtasks)
            AppendSubtree(subtasks, indent + L" ", names);
    }
}

// Returns null when the column has no entry in columnFields or the lookup yields no field.
CComPtr<IField> FieldOf(const SheetContext& context, const wchar_t* column)
{
    CComPtr<IField> field;
    const auto found = context.columnFields.find(column);
    if (found != context.columnFields.end())
        context.fields->FindFieldByID(found->second, &field);
    return field;
}

} // namespace

void CommandFixture::SetUp()
{
    SheetFixture::SetUp();
    app = MakeComObject<ApplicationDouble>();
    app->document = document;
    shared.application = app;
    commands = std::make_unique<ProjectCommands>(*context);
}

void CommandFixture::TearDown()
{
    // The commands were built on *context, so they go before the base class tears its part down.
    commands.reset();
    shared.application.Release();
    app.Release();
    SheetFixture::TearDown();
}

std::vector<std::wstring> CommandFixture::TreeOrder() const
{
    CComPtr<ITasks> tasks;
    tree->get_RootTasks(&tasks);
    std::vector<std::wstring> names;
    AppendSubtree(tasks, L"", names);
    return names;
}

void CommandFixture::SetActiveCell(const wchar_t* column, LONG row)
{
    context->sheet->SetActiveCell(ColumnOf(context->sheet, column), row);
}

CComPtr<IResource> CommandFixture::AddResource(const wchar_t* name)
{
    CComPtr<IResources> resources;
    CComPtr<IResource> resource;
    control->get_Resources(&resources);
    resources->Add(CComBSTR(name), &resource);
    return resource;
}

std::wstring CommandFixture::FieldTextOf(const wchar_t* column) const
{
    CComBSTR text;
    if (CComPtr<IField> field = FieldOf(*context, column))
        field->get_Text(&text);
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
}

void CommandFixture::SetFieldText(const wchar_t* column, const wchar_t* text)
{
    CComPtr<IField> field = FieldOf(*context, column);
    // On failure this leaves only the helper; the calling test runs on.
    ASSERT_TRUE(field);
    field->put_Text(CComBSTR(text));
}

double CommandFixture::Parameter(const wchar_t* name) const
{
    CComPtr<IParametersMap> map;
    document->get_ParametersMap(&map);
    double value = -1;
    // S_FALSE counts as missing too, so a stored -1 looks the same as no parameter.
    if (map->GetParameter(CComBSTR(name), &value) != S_OK)
        return -1;
    return value;
}

} // namespace rux::taskscope::tests
