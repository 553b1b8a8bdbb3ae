/*
 * Builds seeded benchmark plans in the host's live document and saves each one as a package and as
 * plain XML. WritePlans clears the document, BuildPlan fills it through the tree and resource
 * interfaces, with one Builder per plan, and the host's adapter saves the result twice. The
 * unscheduled form is built and saved with date correction off; TurnCorrectionOn then changes the
 * flag in the text of both files. A failed check prints a message and ends the process, so callers
 * get no error codes.
 */
#include "bench/plans/PlanGenerator.h"

#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "common/files/WidePath.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using rux::common::WideFromPath;
using rux::xmladapter::ControlDocumentHost;

namespace fs = std::filesystem;

namespace rux::bench {

namespace {

// Changing these constants or the order of the random draws changes the plans but not their file
// names, so plans already in a folder have to be deleted before they are generated anew.
constexpr long kLeavesPerSubgroup = 10;
constexpr long kSubgroupsPerGroup = 10;
constexpr unsigned kCrossLinkPercent = 10;

void Check(HRESULT hr, const char* what)
{
    // std::exit does not unwind the stack, so interface pointers held by the callers are not
    // released.
    if (FAILED(hr)) {
        std::fprintf(stderr, "plan generator: %s failed (0x%08x)\n", what, static_cast<unsigned>(hr));
        std::exit(1);
    }
}

// Adds a task below the parent (0: a root task); its id in `id`.
CComPtr<ITask> AddTask(ITaskTree* tree, LONG parent, const std::wstring& name, LONG& id)
{
    CComPtr<ITask> task;
    Check(tree->AddTask(parent, -1, CComBSTR(name.c_str()), &task), "AddTask");
    Check(task->get_ID(&id), "get_ID");
    return task;
}

// A summary starts on the project start too: with correction on it follows its subtasks anyway.
LONG AddSummary(ITaskTree* tree, LONG parent, const std::wstring& name)
{
    LONG id = 0;
    Check(AddTask(tree, parent, name, id)->put_StartDate(kPlanStart), "put_StartDate");
    return id;
}

// The plan's leaves are numbered in tree order; one sub-group's ids are kept per sub-group.
class Builder {
public:
    // The fixed seed restarts the sequence for each Builder, so both forms of one size get the
    // same durations and links.
    explicit Builder(ControlDocumentHost& host) : tree_(host.Tree()), resources_(host.Resources()), random_(25) {}

    void Subgroup(LONG parent, long group, long subgroup)
    {
        // Both indexes count from 0: group 2 and sub-group 3 give "3.4".
        const std::wstring label = std::to_wstring(group + 1) + L"." + std::to_wstring(subgroup + 1);
        const LONG id = AddSummary(tree_, parent, L"Sub-group " + label);
        CComPtr<IResource> resource;
        Check(resources_->Add(CComBSTR((L"Resource " + label).c_str()), &resource), "add a resource");
        std::vector<LONG> leaves;
        for (long leaf = 0; leaf < kLeavesPerSubgroup; ++leaf)
            leaves.push_back(Leaf(id, resource, leaves.empty() ? 0 : leaves.back()));
        // Stored only once all its leaves exist, so a cross link drawn in Leaf comes from an
        // earlier sub-group. Links therefore run from older to newer tasks and cannot form a
        // cycle.
        subgroups_.push_back(std::move(leaves));
    }

private:
    LONG Leaf(LONG parent, IResource* resource, LONG previous)
    {
        LONG id = 0;
        CComPtr<ITask> task = AddTask(tree_, parent, L"Task " + std::to_wstring(++leafNumber_), id);
        CComPtr<ITaskResources> assigned;
        CComPtr<ITaskResource> assignment;
        Check(task->get_Resources(&assigned), "get_Resources");
        Check(assigned->Add(resource, &assignment), "assign");
        Check(assignment->put_Units(100), "put_Units");
        Check(task->put_StartDate(kPlanStart), "put_StartDate");
        // Next(10) gives 0 to 9, hence 1 to 10 days. This is each leaf's first draw; the cross
        // link's draws follow, and swapping them would give other plans.
        Check(task->SetDuration(duDay, LONG(1 + Next(10))), "SetDuration");
        // 0 means no predecessor, as for the first leaf of a sub-group.
        if (previous != 0)
            Check(tree_->DependencyLink(previous, id, dtFinishToStart), "link in the chain");
        // The first sub-group has nothing to link back to and makes no draw here. Later, draws 0
        // to 9 of 0 to 99 add a link, and two more draws pick the sub-group and the leaf.
        if (!subgroups_.empty() && Next(100) < kCrossLinkPercent) {
            const std::vector<LONG>& earlier = subgroups_[Next(unsigned(subgroups_.size()))];
            Check(tree_->DependencyLink(earlier[Next(unsigned(earlier.size()))], id, dtFinishToStart), "cross link");
        }
        return id;
    }

    // A draw below the bound; the engine's sequence is fixed by the standard, so plans match everywhere.
    unsigned Next(unsigned bound) { return unsigned(random_() % bound); }

    CComPtr<ITaskTree> tree_;
    CComPtr<IResources> resources_;
    std::mt19937 random_;
    // Runs on across sub-groups; raised before use, so the names start at "Task 1".
    long leafNumber_ = 0;
    // The leaf ids of the finished sub-groups, from which cross links are drawn.
    std::vector<std::vector<LONG>> subgroups_;
};

// The ASCII text in the document's encoding: UTF-16LE after its byte order mark, else UTF-8.
std::string Encoded(std::string_view ascii, const std::vector<std::uint8_t>& xml)
{
    if (xml.size() < 2 || xml[0] != 0xFF || xml[1] != 0xFE)
        return std::string(ascii);
    std::string wide;
    // Each ASCII character becomes its own byte followed by a zero byte, so "<" is 3C 00.
    for (const char c : ascii)
        wide += {c, '\0'};
    return wide;
}

// The tasks element of a written document turned to date correction on, the
// rest of the text unchanged.
std::vector<std::uint8_t> WithCorrectionOn(const std::vector<std::uint8_t>& xml)
{
    const std::string_view text(reinterpret_cast<const char*>(xml.data()), xml.size());
    const std::string tasks = Encoded("<tasks", xml), off = Encoded("autocorrect=\"0\"", xml),
                      on = Encoded("autocorrect=\"1\"", xml), close = Encoded(">", xml);
    const std::size_t element = text.find(tasks);
    const std::size_t at = element == std::string_view::npos ? element : text.find(off, element);
    // The flag has to stand before the first ">" after "<tasks", or it belongs to some later
    // element. In <tasks autocorrect="0"> the flag is at 7 and the ">" at 22, so it is accepted.
    if (at == std::string_view::npos || at > text.find(close, element)) {
        std::fprintf(stderr, "plan generator: the written tasks element holds no date correction flag\n");
        std::exit(1);
    }
    // Both spellings of the flag have the same length, so the document keeps its size.
    std::vector<std::uint8_t> changed(xml.begin(), xml.begin() + std::ptrdiff_t(at));
    changed.insert(changed.end(), on.begin(), on.end());
    changed.insert(changed.end(), xml.begin() + std::ptrdiff_t(at + off.size()), xml.end());
    return changed;
}

void Fail(const fs::path& file)
{
    std::fprintf(stderr, "plan generator: %s cannot be written\n", file.c_str());
    std::exit(1);
}

// Saved with correction off, the unscheduled documents get it turned on in their text.
void TurnCorrectionOn(const fs::path& plain, const fs::path& package)
{
    std::vector<std::uint8_t> xml;
    {
        // The block closes the input before the same path is opened for writing, which truncates
        // it.
        std::ifstream in(plain, std::ios::binary);
        xml.assign(std::istreambuf_iterator<char>(in), {});
    }
    xml = WithCorrectionOn(xml);
    if (!(std::ofstream(plain, std::ios::binary)
              .write(reinterpret_cast<const char*>(xml.data()), std::streamsize(xml.size()))))
        Fail(plain);
    rux::zip::ZipReader reader;
    // An entry cannot be changed in place here: all entries are copied into a second archive, and
    // only Document.xml is altered on the way.
    const fs::path rewritten = package.string() + ".new";
    rux::zip::ZipWriter writer;
    if (!reader.Open(package) || !writer.Create(rewritten))
        Fail(package);
    for (const std::string& name : reader.EntryNames()) {
        std::vector<std::uint8_t> bytes;
        if (!reader.ReadEntry(name, &bytes))
            Fail(package);
        if (name == "Document.xml")
            bytes = WithCorrectionOn(bytes);
        if (!writer.AddEntry(name, bytes))
            Fail(package);
    }
    reader.Close();
    if (!writer.Commit())
        Fail(package);
    // The new archive replaces the package only after its commit has succeeded and the reader has
    // let go of the old one.
    fs::rename(rewritten, package);
}

} // namespace

void BuildPlan(ControlDocumentHost& host, long leaves, PlanForm form)
{
    CComPtr<ITaskTree> tree = host.Tree();
    // Building is no edit to undo.
    CComPtr<IUndoRecording> recording;
    Check(tree->QueryInterface(IUndoRecording::iid, reinterpret_cast<void**>(&recording)), "IUndoRecording");
    Check(recording->PauseRecording(), "PauseRecording");
    // Redrawing and recording are switched back at the end without a guard, since a failed Check
    // does not return.
    host.Control()->SetRedrawTree(VARIANT_FALSE);
    // Set before the first task: with correction off, the links leave the unscheduled leaves on
    // the plan's start.
    Check(tree->put_AutocorrectTaskDates(form == PlanForm::Scheduled ? VARIANT_TRUE : VARIANT_FALSE), "autocorrect");
    Builder builder(host);
    // Rounds up: 1001 leaves need 101 sub-groups and become 1010 leaves, while 0 gives an empty
    // plan.
    const long subgroups = (leaves + kLeavesPerSubgroup - 1) / kLeavesPerSubgroup;
    LONG group = 0;
    for (long subgroup = 0; subgroup < subgroups; ++subgroup) {
        // Sub-group 20 opens the third group, and 21 to 29 go into it.
        if (subgroup % kSubgroupsPerGroup == 0)
            group = AddSummary(tree, 0, L"Group " + std::to_wstring(subgroup / kSubgroupsPerGroup + 1));
        builder.Subgroup(group, subgroup / kSubgroupsPerGroup, subgroup % kSubgroupsPerGroup);
    }
    host.Control()->SetRedrawTree(VARIANT_TRUE);
    recording->ResumeRecording();
    host.Control()->ClearUndoRedo();
}

fs::path PlanPath(const fs::path& folder, long leaves, PlanForm form, bool package)
{
    // The name carries the count asked for, not the rounded one: 1001 stays "plan-1001" though the
    // plan has 1010 leaves.
    return folder / ("plan-" + std::to_string(leaves) + (form == PlanForm::Scheduled ? "-scheduled" : "-unscheduled") +
                     (package ? ".rux3" : ".xml"));
}

void WritePlans(ControlDocumentHost& host, const fs::path& folder, long leaves)
{
    fs::create_directories(folder);
    for (const PlanForm form : {PlanForm::Scheduled, PlanForm::Unscheduled}) {
        const fs::path package = PlanPath(folder, leaves, form, true), plain = PlanPath(folder, leaves, form, false);
        // One missing file is enough to build the plan again and write both.
        if (fs::exists(package) && fs::exists(plain))
            continue;
        // BuildPlan only adds, so what the previous form left must go first.
        Check(host.Document()->DeleteContents(VARIANT_FALSE), "DeleteContents");
        BuildPlan(host, leaves, form);
        Check(host.Adapter()->FileSaveAs(CComBSTR(WideFromPath(package))), "saving the package");
        Check(host.Adapter()->FileSaveAs(CComBSTR(WideFromPath(plain))), "saving the plain XML");
        if (form == PlanForm::Unscheduled)
            TurnCorrectionOn(plain, package);
    }
    // Leaves the document empty for the caller, even when both forms were skipped.
    Check(host.Document()->DeleteContents(VARIANT_FALSE), "DeleteContents");
}

} // namespace rux::bench
