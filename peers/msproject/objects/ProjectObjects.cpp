/*
 * Lets automation callers walk from the open projects to a project, its tasks and a single task,
 * and change or save what they find. The objects hold shared pointers to the session or model and
 * keep no copies of its data. A task object remembers its task by uid and looks up the row on each
 * call, so it follows the task when rows shift. Field access runs through Get and Set, which
 * report a task that is gone; Set also notifies the model.
 */
#include "peers/msproject/objects/ProjectObjects.h"

#include "peers/msproject/model/ProjectXml.h"
#include "peers/msproject/objects/ProjectSession.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/Bstr.h"

#include <filesystem>

namespace rux::msproject {

namespace {

HRESULT PutText(BSTR* out, std::wstring_view text)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), UINT(text.size()));
    // A null result means out of memory only when there was text to copy.
    return *out != nullptr || text.empty() ? S_OK : E_OUTOFMEMORY;
}

// A null BSTR is the usual form of an empty string. The stored length is used, so embedded null
// characters survive.
std::wstring TextOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// Hands the object's reference over to the caller, who must release it. With a null out pointer
// the CComPtr releases the new object on return.
template <class I, class Object>
HRESULT PutObject(I** out, CComPtr<Object> object)
{
    if (!out)
        return E_POINTER;
    *out = object.Detach();
    return S_OK;
}

// An optional argument read as a number of type vt; false when left out.
bool OptionalValue(const VARIANT& argument, VARTYPE vt, VARIANT& value, HRESULT& hr)
{
    // hr tells the two false results apart: S_OK for an argument left out, a failure for one that
    // does not convert. After true with VT_BSTR the caller owns the string in value and must clear
    // it.
    hr = S_OK;
    if (argument.vt == VT_ERROR || argument.vt == VT_EMPTY)
        return false;
    hr = VariantChangeType(&value, &argument, 0, vt);
    return SUCCEEDED(hr);
}

} // namespace

// Returns a result so that callers can report the text and leave in one statement.
HRESULT ProjectError(HRESULT result, const std::wstring& text)
{
    return ReportError(result, L"RuxProject", text.c_str());
}

HRESULT DocumentsObject::get_Item(VARIANT index, IProjectDocument** value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    const auto& projects = session_->Projects();
    // A string is taken as a name, even if it looks like a number: "2" finds a project called 2,
    // not the second one. With equal names the first project is returned.
    if (index.vt == VT_BSTR) {
        for (const auto& project : projects)
            if (project->Name() == TextOf(index.bstrVal))
                return PutObject(value, MakeComObject<DocumentObject>(project));
        return ProjectError(DISP_E_BADINDEX, L"No open project is named \"" + TextOf(index.bstrVal) + L"\".");
    }
    VARIANT number{};
    // Other types are converted to a whole number, which must lie between 1 and the count; index 1
    // is element 0.
    if (FAILED(VariantChangeType(&number, &index, 0, VT_I4)))
        return DISP_E_TYPEMISMATCH;
    if (number.lVal < 1 || number.lVal > static_cast<LONG>(projects.size()))
        return ProjectError(DISP_E_BADINDEX, L"There is no project " + std::to_wstring(number.lVal) + L" of " +
                                                 std::to_wstring(projects.size()) + L".");
    return PutObject(value, MakeComObject<DocumentObject>(projects[static_cast<std::size_t>(number.lVal - 1)]));
}

HRESULT DocumentsObject::get_Count(LONG* value)
{
    if (!value)
        return E_POINTER;
    *value = static_cast<LONG>(session_->Projects().size());
    return S_OK;
}

HRESULT DocumentObject::get_Name(BSTR* value)
{
    return PutText(value, project_->Name());
}

HRESULT DocumentObject::get_Tasks(IProjectTasks** value)
{
    return PutObject(value, MakeComObject<TasksObject>(project_));
}

HRESULT DocumentObject::SaveAs(BSTR fileName)
{
    const std::wstring name = TextOf(fileName);
    // Refused here, before any file is created.
    if (name.empty())
        return ProjectError(E_INVALIDARG, L"No file name was given to save the project to.");
    std::string error;
    if (!SaveProjectXml(*project_, std::filesystem::path(name), error))
        return ProjectError(E_FAIL, L"The project could not be saved to \"" + name + L"\": " +
                                        std::wstring(error.begin(), error.end()));
    return S_OK;
}

HRESULT TasksObject::Item(LONG index, IProjectTask** task)
{
    if (!task)
        return E_POINTER;
    *task = nullptr;
    // A row without a task gives null, which becomes the index error. The new object gets the uid,
    // as the row may later belong to another task.
    const ProjectTask* found = project_->TaskAt(index);
    if (found == nullptr)
        return ProjectError(DISP_E_BADINDEX, L"There is no task in row " + std::to_wstring(index) + L".");
    return PutObject(task, MakeComObject<TaskObject>(project_, found->uid));
}

HRESULT TasksObject::get_Count(LONG* value)
{
    if (!value)
        return E_POINTER;
    *value = project_->Count();
    return S_OK;
}

HRESULT TasksObject::Add(VARIANT name, VARIANT before, IProjectTask** task)
{
    if (!task)
        return E_POINTER;
    *task = nullptr;
    HRESULT hr = S_OK;
    // Both variants start zeroed, which is VT_EMPTY, as VariantChangeType needs an initialized
    // destination.
    VARIANT text{};
    std::wstring taskName;
    if (OptionalValue(name, VT_BSTR, text, hr)) {
        taskName = TextOf(text.bstrVal);
        // The conversion allocated this string, and taskName already holds a copy.
        VariantClear(&text);
    } else if (FAILED(hr)) {
        // Reached when the name was given but could not be converted; a name left out falls
        // through and stays empty.
        return DISP_E_TYPEMISMATCH;
    }
    VARIANT row{};
    // Without a row the task goes to the end: with three tasks, row 4.
    long at = project_->Count() + 1;
    if (OptionalValue(before, VT_I4, row, hr))
        at = row.lVal;
    else if (FAILED(hr))
        return DISP_E_TYPEMISMATCH;
    // AddTask returns 0 when it refuses the row; the message then names the row asked for and the
    // current count.
    if (project_->AddTask(std::move(taskName), at) == 0)
        return ProjectError(DISP_E_BADINDEX, L"A task cannot go in row " + std::to_wstring(at) + L" of a project of " +
                                                 std::to_wstring(project_->Count()) + L" tasks.");
    // The new task stands in row at, so its uid is read back from there.
    return PutObject(task, MakeComObject<TaskObject>(project_, project_->TaskAt(at)->uid));
}

template <class Read>
HRESULT TaskObject::Get(Read read)
{
    // The row is looked up afresh, since adding or moving tasks may have changed it. The reader
    // gets both task and row and runs only when the task exists, so it needs no null check of its
    // own.
    const long row = project_->RowOf(uid_);
    const ProjectTask* task = project_->TaskAt(row);
    if (task == nullptr)
        return ProjectError(E_FAIL, L"The task is no longer part of the project.");
    return read(*task, row);
}

template <class Write>
HRESULT TaskObject::Set(Write write)
{
    // Looks the task up as Get does, but for writing. Listeners are told after the write, so they
    // see the new value, and also when the value is the same as before.
    ProjectTask* task = project_->TaskAt(project_->RowOf(uid_));
    if (task == nullptr)
        return ProjectError(E_FAIL, L"The task is no longer part of the project.");
    write(*task);
    project_->NotifyChanged();
    return S_OK;
}

// Defines the getter and setter of a plain field. The getter casts to the interface's type; the
// setter stores the value as given, without a range check. Fields that need text conversion or the
// row are written out below.
#define RUX_TASK_FIELD(Member, Type, field)                         \
    HRESULT TaskObject::get_##Member(Type* value)                   \
    {                                                               \
        if (!value)                                                 \
            return E_POINTER;                                       \
        return Get([&](const ProjectTask& task, long) {             \
            *value = static_cast<Type>(task.field);                 \
            return S_OK;                                            \
        });                                                         \
    }                                                               \
    HRESULT TaskObject::put_##Member(Type value)                    \
    {                                                               \
        return Set([&](ProjectTask& task) { task.field = value; }); \
    }

// Each pair touches its one field: setting the duration does not move the finish, and setting
// Start leaves StartDay as it was.
RUX_TASK_FIELD(StartDay, DATE, startDay)
RUX_TASK_FIELD(FinishDay, DATE, finishDay)
RUX_TASK_FIELD(Start, DATE, start)
RUX_TASK_FIELD(Duration, DOUBLE, durationMinutes)
RUX_TASK_FIELD(ConstraintType, SHORT, constraintType)
RUX_TASK_FIELD(PercentComplete, LONG, percentComplete)
RUX_TASK_FIELD(Priority, LONG, priority)

#undef RUX_TASK_FIELD

HRESULT TaskObject::get_ID(LONG* value)
{
    // Checked here because the reader writes through the pointer; the text getters leave this
    // check to PutText.
    if (!value)
        return E_POINTER;
    // The ID is the current row, so it can change while the unique ID stays with the task.
    return Get([&](const ProjectTask&, long row) {
        *value = row;
        return S_OK;
    });
}

HRESULT TaskObject::get_UniqueID(LONG* value)
{
    if (!value)
        return E_POINTER;
    return Get([&](const ProjectTask& task, long) {
        *value = task.uid;
        return S_OK;
    });
}

HRESULT TaskObject::get_Name(BSTR* value)
{
    return Get([&](const ProjectTask& task, long) { return PutText(value, task.name); });
}

HRESULT TaskObject::put_Name(BSTR value)
{
    // A null BSTR sets an empty name.
    return Set([&](ProjectTask& task) { task.name = TextOf(value); });
}

HRESULT TaskObject::get_ResourceNames(BSTR* value)
{
    return Get([&](const ProjectTask& task, long) { return PutText(value, task.resourceNames); });
}

HRESULT TaskObject::put_ResourceNames(BSTR value)
{
    // Stored as one text; the XML writer splits it into names when the project is saved.
    return Set([&](ProjectTask& task) { task.resourceNames = TextOf(value); });
}

HRESULT TaskObject::get_OutlineLevel(SHORT* value)
{
    if (!value)
        return E_POINTER;
    // There is no setter for the level in this interface; callers change it through OutlineIndent
    // and OutlineOutdent.
    return Get([&](const ProjectTask& task, long) {
        *value = static_cast<SHORT>(task.level);
        return S_OK;
    });
}

HRESULT TaskObject::get_OutlineNumber(BSTR* value)
{
    return Get([&](const ProjectTask&, long row) {
        // Numbers are held per row from index 0, so row 1 is element 0. Get has made sure the task
        // exists, so the row is usable as an index.
        return PutText(value, project_->OutlineNumbers()[static_cast<std::size_t>(row - 1)]);
    });
}

HRESULT TaskObject::OutlineIndent()
{
    std::wstring why;
    // The model decides whether the task can be indented and fills why when it refuses; that text
    // reaches the caller as the error. OutlineOutdent works the same way.
    return project_->Indent(project_->RowOf(uid_), why) ? S_OK : ProjectError(E_FAIL, why);
}

HRESULT TaskObject::OutlineOutdent()
{
    std::wstring why;
    return project_->Outdent(project_->RowOf(uid_), why) ? S_OK : ProjectError(E_FAIL, why);
}

HRESULT TaskObject::get_Predecessors(BSTR* value)
{
    // The model builds the text from the row, so it is fetched anew on each call.
    return Get([&](const ProjectTask&, long row) { return PutText(value, project_->PredecessorRows(row)); });
}

} // namespace rux::msproject
