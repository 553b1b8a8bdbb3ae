/*
 * Drives the project program through COM in three stages, all started by Run: open a new project,
 * walk the document's task tree to make rows, then send the links. The walk is depth first and
 * carries two running values, the next row number and the outline moves still owed. While a row is
 * filled in, its predecessors are queued by task id, and the map from id to row that grows on the
 * way resolves them at the end. Failures in opening or linking end the run with their HRESULT;
 * trouble while reading tasks or making rows does not.
 */
#include "addins/exchange/planferry/ProjectExport.h"

#include "addins/exchange/planferry/ProjectCalls.h"
#include "interfaces/ProjectProgram/RuxProjectLibProxies.h"
#include "platform/bridge/Bridge.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cmath>
#include <mutex>

namespace rux::planferry {

namespace {

// The application's members and those of its projects, by dispatch id.
constexpr DISPID kVisible = 5005;
constexpr DISPID kReady = 2011;
constexpr DISPID kFileNew = 101;
constexpr DISPID kProjects = 5000;
constexpr DISPID kCount = 0xFFF5;
// Serves two objects: on the project list it takes an index and gives that project, on a project
// it gives the name.
constexpr DISPID kDefault = 0;
constexpr DISPID kProjectTasks = 1;
constexpr DISPID kLinkTasks = 2052;

constexpr std::size_t kMaxNameLength = 255;
constexpr double kMinutesPerDay = 24.0 * 60.0;
constexpr double kWorkStartInDay = 1.0 / 3.0; // 08:00

// An argument lent to one call: a number, a switch, or a text the caller keeps.
template <class T>
VARIANT Argument(VARTYPE type, T VARIANT::*field, T value)
{
    VARIANT v{};
    v.vt = type;
    v.*field = value;
    return v;
}

VARIANT LongArgument(LONG value)
{
    return Argument(VT_I4, &VARIANT::lVal, value);
}

VARIANT TextArgument(BSTR text)
{
    // The VARIANT only borrows the BSTR and nothing here clears it, so the caller's CComBSTR has
    // to outlive the call and still frees the text.
    return Argument(VT_BSTR, &VARIANT::bstrVal, text);
}

// Drops the time of day: 39146.25 gives 39146. Truncating towards zero also suits dates before the
// DATE epoch, where -1.25 means day -1 at 06:00 and rounding down would give the day before.
double WholeDay(DATE date)
{
    return std::trunc(date);
}

// Joins the names of a task's resources with semicolons, such as "A;B". An assignment whose
// resource or name cannot be read is left out without a stray separator, and a task without
// assignments gives an empty string.
std::wstring ResourceNames(ITask* task)
{
    std::wstring joined;
    CComPtr<ITaskResources> resources;
    LONG count = 0;
    if (FAILED(task->get_Resources(&resources)) || !resources || FAILED(resources->get_Count(&count)))
        return joined;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITaskResource> assignment;
        CComPtr<IResource> resource;
        CComBSTR name;
        if (FAILED(resources->Item(i, &assignment)) || !assignment || FAILED(assignment->get_Resource(&resource)) ||
            !resource || FAILED(resource->get_Name(&name)))
            continue;
        if (!joined.empty())
            joined += L';';
        joined.append(name.m_str ? name.m_str : L"", name.Length());
    }
    return joined;
}

} // namespace

long ProjectLinkType(RuxDependencyType type)
{
    // Start to start, start to finish, finish to start, finish to finish.
    static constexpr long kTypes[] = {3, 2, 1, 0};
    // The signed value lets the range test catch negatives too. The document's 2 becomes 1, for
    // example, and a number outside 0 to 3 also falls back to 1, finish to start.
    const auto index = static_cast<long>(type);
    return index >= 0 && index < 4 ? kTypes[index] : 1;
}

HRESULT ProjectExport::Run(IDispatch* application)
{
    // A program in another process hands out its task collection, tasks and
    // application through these proxies; one in this process needs none.
    static std::once_flag proxies;
    std::call_once(proxies, RegisterRuxProjectLibProxies);
    nextRow_ = 1;
    // One below the root level: ExportTaskLevel adds one on entry, so the first root starts with
    // no outline move owed.
    pendingOutlineChange_ = -1;
    rowOfTask_.clear();
    links_.clear();
    linksMade_ = linksPassedOver_ = 0;
    why_.clear();
    if (HRESULT hr = OpenNewProject(application); FAILED(hr))
        return hr;
    CComPtr<ITaskTree> tree;
    CComPtr<ITasks> roots;
    // A document without a readable tree or root list does not end the run: the new project stays
    // without rows and the link stage finds an empty queue.
    if (SUCCEEDED(document_->get_TaskTree(&tree)) && tree && SUCCEEDED(tree->get_RootTasks(&roots)) && roots) {
        // The answers to a row's puts and outline moves are not used: a program in
        // another process takes them without this process waiting for each.
        bridge::UnansweredCalls unanswered;
        ExportTaskLevel(roots);
    }
    // Links wait until the rows are made, because a predecessor may stand further down the tree
    // than its dependent. They also stay outside the block above, since ExportLinks needs each
    // call's result to stop at a failure.
    return ExportLinks(application);
}

// Walks from the application to the new project's task collection, reaching members by dispatch id
// until it holds the typed collection that ExportTask adds to. The project's name is kept on the
// way for ExportLinks.
HRESULT ProjectExport::OpenNewProject(IDispatch* application)
{
    // The result of showing the program is not needed for the rest.
    std::wstring ignored;
    // Any reason goes into a throwaway string, so a failure here cannot turn up later in Why().
    CallProject(application, kVisible, DISPATCH_PROPERTYPUT,
                {Argument(VT_BOOL, &VARIANT::boolVal, VARIANT_BOOL(VARIANT_TRUE))}, nullptr, ignored);
    CComVariant answer;
    if (HRESULT hr = CallProject(application, kReady, DISPATCH_METHOD, {}, &answer, why_); FAILED(hr))
        return hr;
    const VARIANT omitted = OmittedArgument();
    if (HRESULT hr =
            CallProject(application, kFileNew, DISPATCH_METHOD, {omitted, omitted, omitted, omitted}, &answer, why_);
        FAILED(hr))
        return hr;
    CComVariant projects;
    if (HRESULT hr = CallProject(application, kProjects, DISPATCH_PROPERTYGET, {}, &projects, why_); FAILED(hr))
        return hr;
    // A successful conversion can still leave a null pointer. That case becomes E_POINTER, as
    // returning hr alone would report success without a project list.
    if (HRESULT hr = projects.ChangeType(VT_DISPATCH); FAILED(hr) || projects.pdispVal == nullptr) {
        why_ = L"The project program handed out no list of projects.";
        return FAILED(hr) ? hr : E_POINTER;
    }
    CComVariant count;
    if (HRESULT hr = CallProject(projects.pdispVal, kCount, DISPATCH_PROPERTYGET, {}, &count, why_);
        FAILED(hr) || FAILED(hr = count.ChangeType(VT_I4)))
        return hr;
    CComVariant project;
    // The list counts from 1 and the project just opened is taken to be its last entry: with two
    // projects open before, the count is now 3 and entry 3 is asked for.
    if (HRESULT hr = CallProject(projects.pdispVal, kDefault, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                 {LongArgument(count.lVal)}, &project, why_);
        FAILED(hr))
        return hr;
    if (HRESULT hr = project.ChangeType(VT_DISPATCH); FAILED(hr) || project.pdispVal == nullptr) {
        why_ = L"The project program handed out no new project.";
        return FAILED(hr) ? hr : E_POINTER;
    }
    CComVariant name;
    if (HRESULT hr = CallProject(project.pdispVal, kDefault, DISPATCH_PROPERTYGET, {}, &name, why_);
        FAILED(hr) || FAILED(hr = name.ChangeType(VT_BSTR)))
        return hr;
    projectName_.assign(name.bstrVal ? name.bstrVal : L"", SysStringLen(name.bstrVal));
    CComVariant tasks;
    if (HRESULT hr = CallProject(project.pdispVal, kProjectTasks, DISPATCH_PROPERTYGET, {}, &tasks, why_); FAILED(hr))
        return hr;
    // The conditions run in order: pdispVal is tested before QueryInterface is called on it, and
    // hr then holds that call's result for the return below.
    if (HRESULT hr = tasks.ChangeType(VT_DISPATCH);
        FAILED(hr) || tasks.pdispVal == nullptr ||
        FAILED(hr = tasks.pdispVal->QueryInterface(IID_IProjectTasks, reinterpret_cast<void**>(&tasks_)))) {
        why_ = L"The new project handed out no task collection.";
        return FAILED(hr) ? hr : E_POINTER;
    }
    return S_OK;
}

void ProjectExport::ExportTaskLevel(ITasks* tasks)
{
    // Entering a level owes one indent. It is added before any return, so the caller's decrement
    // afterwards always balances it.
    ++pendingOutlineChange_;
    LONG count = 0;
    if (FAILED(tasks->get_Count(&count)))
        return;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> task;
        VARIANT_BOOL filtered = VARIANT_FALSE;
        if (FAILED(tasks->Item(i, &task)) || !task || FAILED(task->get_Filtered(&filtered)))
            return;
        if (filtered != VARIANT_FALSE)
            continue; // with all its subtasks
        LONG id = 0;
        task->get_ID(&id);
        ExportTask(task, id);
        CComPtr<ITasks> subtasks;
        if (SUCCEEDED(task->get_Subtasks(&subtasks)) && subtasks) {
            ExportTaskLevel(subtasks);
            // A subtask list that made no row cancels out here, while one that did leaves an
            // outdent owed. With a1 under a and a2 under a1, the value is -2 when the next root
            // arrives, which ApplyOutline turns into two outdents.
            --pendingOutlineChange_;
        }
    }
}

void ProjectExport::ExportTask(ITask* task, LONG id)
{
    CComBSTR name;
    task->get_Name(&name);
    std::wstring text(name.m_str ? name.m_str : L"", name.Length());
    if (text.size() > kMaxNameLength)
        text.resize(kMaxNameLength);
    CComBSTR cut(static_cast<int>(text.size()), text.data());
    CComPtr<IProjectTask> row;
    if (FAILED(tasks_->Add(TextArgument(cut), LongArgument(nextRow_), &row)) || !row) {
        // No row for this task, so none is recorded: links from it are passed
        // over, not sent to whichever task takes the row next.
        return;
    }
    rowOfTask_[id] = nextRow_;
    SetTaskValues(task, row);
    ApplyOutline(row);
    // Moves on last, because SetTaskValues reads nextRow_ as the number of the row it is filling.
    ++nextRow_;
}

void ProjectExport::SetTaskValues(ITask* task, IProjectTask* row)
{
    // The program's answers to these puts are not needed for the rest of the export.
    DATE start = 0, end = 0;
    double days = 0;
    LONG percent = 0;
    RuxPriority priority{};
    task->get_StartDate(&start);
    task->get_EndDate(&end);
    task->get_Duration(&days);
    task->get_PercentComplete(&percent);
    task->get_Priority(&priority);
    row->put_StartDay(WholeDay(start));
    row->put_FinishDay(WholeDay(end));
    // The time of day is pushed on by eight hours: 39146.25, which is 06:00, goes over as 14:00.
    // StartDay above keeps the unshifted date.
    row->put_Start(start + kWorkStartInDay);
    row->put_Duration(days * kMinutesPerDay);
    row->put_ConstraintType(0);
    row->put_PercentComplete(percent);
    row->put_Priority(static_cast<LONG>(priority));
    CComPtr<ITaskDependencies> predecessors;
    LONG count = 0;
    if (SUCCEEDED(task->get_Predecessors(&predecessors)) && predecessors &&
        SUCCEEDED(predecessors->get_Count(&count))) {
        for (LONG i = 0; i < count; ++i) {
            CComPtr<ITaskDependency> dependency;
            CComPtr<ITask> pair;
            LONG pairId = 0;
            RuxDependencyType type{};
            if (FAILED(predecessors->Item(i, &dependency)) || !dependency || FAILED(dependency->get_PairTask(&pair)) ||
                !pair || FAILED(pair->get_ID(&pairId)))
                continue;
            dependency->get_Type(&type);
            // The predecessor is kept by id because its row may not exist yet; the dependent's row
            // has just been made, so its number is final.
            links_.push_back({pairId, nextRow_, type});
        }
    }
    const std::wstring resources = ResourceNames(task);
    row->put_ResourceNames(CComBSTR(static_cast<int>(resources.size()), resources.data()));
}

// Carries out the moves owed on this row and leaves the count at 0, so a following sibling starts
// level. At most one of the two loops runs.
void ProjectExport::ApplyOutline(IProjectTask* row)
{
    // A new row starts at the level of the row above it.
    for (; pendingOutlineChange_ < 0; ++pendingOutlineChange_)
        row->OutlineOutdent();
    for (; pendingOutlineChange_ > 0; --pendingOutlineChange_)
        row->OutlineIndent();
}

HRESULT ProjectExport::ExportLinks(IDispatch* application)
{
    CComPtr<IDispatch> program;
    // Asks for the program's own interface but holds it as IDispatch, since the link call goes by
    // dispatch id. This happens even when no links are queued, so a program without the interface
    // ends the run here.
    if (HRESULT hr = application->QueryInterface(IID_IProjectApplication, reinterpret_cast<void**>(&program));
        FAILED(hr) || !program) {
        why_ = L"The project program does not take links.";
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    CComBSTR project(static_cast<int>(projectName_.size()), projectName_.data());
    for (const Link& link : links_) {
        const auto predecessor = rowOfTask_.find(link.predecessorId);
        if (predecessor == rowOfTask_.end()) {
            // A predecessor that did not become a row (filtered, or refused by the program).
            ++linksPassedOver_;
            continue;
        }
        CComVariant done;
        if (HRESULT hr =
                CallProject(program, kLinkTasks, DISPATCH_METHOD,
                            {LongArgument(predecessor->second), LongArgument(link.dependentRow),
                             Argument(VT_I2, &VARIANT::iVal, SHORT(0)), LongArgument(ProjectLinkType(link.type)),
                             OmittedArgument(), TextArgument(project), TextArgument(project)},
                            &done, why_);
            FAILED(hr))
            return hr;
        // Counted only after success, so Links() is also right when a later link ends the run.
        ++linksMade_;
    }
    return S_OK;
}

} // namespace rux::planferry
