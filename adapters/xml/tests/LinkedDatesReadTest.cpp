// Documents whose tasks all sit on the project start, so that the read computes
// every date through the links: the dates it opens to must be those the model
// gives the same tasks when each link is made on its own, one after another,
// with the summary tasks following every change at once.

#include "adapters/xml/tests/AdapterTestSupport.h"

#include <map>
#include <sstream>

namespace rux::xmladapter {

namespace {

struct PlanTask {
    LONG id;
    LONG parent; // 0: top level
    double days; // of 24 hours
    bool milestone = false;
    RuxDurationUnit unit = duDay;
};

struct PlanLink {
    LONG source;
    LONG dependent;
    RuxDependencyType type = dtFinishToStart;
};

struct LinkShape {
    const char* name;
    std::vector<PlanTask> tasks; // in document order, each after its parent
    std::vector<PlanLink> links; // in the order of their sources in the document
};

const wchar_t* const kStart = L"23/2/2026"; // a Monday
constexpr DATE kStartDate = 46076;

// The document: every task on kStart, each link under its source task.
std::wstring DocumentText(const LinkShape& shape)
{
    std::map<LONG, std::vector<LONG>> children;
    for (const PlanTask& task : shape.tasks)
        children[task.parent].push_back(task.id);
    std::map<LONG, const PlanTask*> byId;
    for (const PlanTask& task : shape.tasks)
        byId[task.id] = &task;
    std::wostringstream text;
    text.precision(17); // durations read back as they were made
    text << L"<project name=\"Links\">\n<tasks autocorrect=\"1\">\n";
    const auto write = [&](const auto& self, LONG id) -> void {
        const PlanTask& task = *byId[id];
        text << L"<task id=\"" << id << L"\" name=\"T" << id << L"\" start=\"" << kStart << L"\" duration=\""
             << task.days << L"\" duration-unit=\"" << int(task.unit) << L"\" meeting=\"" << (task.milestone ? 1 : 0)
             << L"\">\n";
        for (const PlanLink& link : shape.links)
            if (link.source == id)
                text << L"<depend id=\"" << link.dependent << L"\" type=\"" << int(link.type) << L"\"/>\n";
        for (LONG child : children[id])
            self(self, child);
        text << L"</task>\n";
    };
    for (LONG top : children[0])
        write(write, top);
    text << L"</tasks>\n</project>\n";
    return text.str();
}

// The same tasks made through the model, in the reader's order of settings,
// then each link made with its dates corrected at once.
void BuildThroughModel(ControlDocumentHost& host, const LinkShape& shape)
{
    CComPtr<ITaskTree> tree = host.Tree();
    ASSERT_EQ(tree->put_AutocorrectTaskDates(VARIANT_TRUE), S_OK);
    for (const PlanTask& planned : shape.tasks) {
        CComPtr<ITasks> list;
        if (planned.parent == 0) {
            ASSERT_EQ(tree->get_RootTasks(&list), S_OK);
        } else {
            CComPtr<ITask> parent;
            ASSERT_EQ(tree->GetTask(planned.parent, &parent), S_OK);
            ASSERT_EQ(parent->get_Subtasks(&list), S_OK);
        }
        CComPtr<ITask> task;
        ASSERT_EQ(list->AddWithID(planned.id, -1, CComBSTR((L"T" + std::to_wstring(planned.id)).c_str()), &task), S_OK);
        task->put_StartDate(kStartDate);
        task->put_Duration(planned.days);
        task->put_DurationUnit(planned.unit);
        task->put_PercentComplete(0);
        task->put_IsMilestone(planned.milestone ? VARIANT_TRUE : VARIANT_FALSE);
    }
    for (const PlanLink& link : shape.links)
        ASSERT_EQ(tree->DependencyLink(link.source, link.dependent, link.type), S_OK);
}

// Every task's dates, duration and unit, in the shape's order.
std::wstring Dates(ControlDocumentHost& host, const LinkShape& shape)
{
    std::wostringstream text;
    text.precision(17);
    for (const PlanTask& planned : shape.tasks) {
        CComPtr<ITask> task;
        if (host.Tree()->GetTask(planned.id, &task) != S_OK || !task) {
            ADD_FAILURE() << "task " << planned.id << " missing";
            continue;
        }
        DATE start = 0, end = 0;
        double duration = 0;
        RuxDurationUnit unit{};
        task->get_StartDate(&start);
        task->get_EndDate(&end);
        task->get_Duration(&duration);
        task->get_DurationUnit(&unit);
        text << planned.id << L": " << start << L" " << end << L" " << duration << L" " << int(unit) << L"\n";
    }
    return text.str();
}

// Groups of sub-groups of leaves, a chain in every sub-group and a link from
// every seventh leaf into the sub-group two further on.
LinkShape ChainedGroups()
{
    LinkShape shape{"chained sub-groups with links into later sub-groups", {}, {}};
    constexpr LONG kGroups = 2, kSubgroups = 16, kLeaves = 20;
    LONG next = 1;
    std::vector<std::vector<LONG>> subgroups;
    for (LONG group = 0; group < kGroups; ++group) {
        const LONG groupId = next++;
        shape.tasks.push_back({groupId, 0, 1});
        for (LONG subgroup = 0; subgroup < kSubgroups; ++subgroup) {
            const LONG subgroupId = next++;
            shape.tasks.push_back({subgroupId, groupId, 1});
            subgroups.emplace_back();
            for (LONG leaf = 0; leaf < kLeaves; ++leaf) {
                shape.tasks.push_back({next, subgroupId, double(1 + (next * 7) % 5) / 3});
                subgroups.back().push_back(next++);
            }
        }
    }
    // Each source's links in the order of its depend elements: its chain link, then the one onwards.
    for (std::size_t subgroup = 0; subgroup < subgroups.size(); ++subgroup) {
        const std::vector<LONG>& leaves = subgroups[subgroup];
        for (std::size_t leaf = 0; leaf < leaves.size(); ++leaf) {
            if (leaf + 1 < leaves.size())
                shape.links.push_back({leaves[leaf], leaves[leaf + 1]});
            if (leaves[leaf] % 7 == 0 && subgroup + 2 < subgroups.size())
                shape.links.push_back({leaves[leaf], subgroups[subgroup + 2][leaf % 5]});
        }
    }
    return shape;
}

const std::vector<LinkShape>& Shapes()
{
    static const std::vector<LinkShape> shapes = {
        {"a chain in one summary", {{1, 0, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 1}}, {{2, 3}, {3, 4}}},
        {"chains in sub-groups with cross links from earlier sub-groups, one task with two predecessors",
         {{1, 0, 1},
          {2, 1, 1},
          {3, 2, 2},
          {4, 2, 5},
          {5, 2, 1},
          {6, 1, 1},
          {7, 6, 1},
          {8, 6, 3},
          {9, 0, 1},
          {10, 9, 1},
          {11, 10, 4},
          {12, 10, 2}},
         {{3, 4}, {3, 8}, {4, 5}, {4, 11}, {7, 8}, {8, 12}, {11, 12}}},
        {"every kind of link between tasks of one summary",
         {{1, 0, 1}, {2, 1, 3}, {3, 1, 2}, {4, 1, 5}, {5, 1, 1}, {6, 1, 4}},
         {{2, 3, dtStartToStart}, {2, 4, dtFinishToFinish}, {3, 6, dtFinishToStart}, {4, 5, dtStartToFinish}}},
        {"a link that ends at a summary task pushes its subtasks",
         {{1, 0, 4}, {2, 0, 1}, {3, 2, 2}, {4, 2, 1}},
         {{1, 2}, {3, 4}}},
        {"a link from a summary task whose subtask an earlier link pushed",
         {{1, 0, 5}, {2, 0, 1}, {3, 2, 1}, {4, 2, 2}, {5, 0, 1}},
         {{1, 3}, {2, 5}}},
        {"the same with IDs far apart",
         {{1, 0, 5}, {30000000, 0, 1}, {3, 30000000, 1}, {2000000000, 30000000, 2}, {5, 0, 1}},
         {{1, 3}, {30000000, 5}}},
        // Apart, the summary takes a unit for its length; together, it keeps that unit.
        {"a summary of milestones pushed apart and together again",
         {{1, 0, 2}, {2, 0, 2}, {3, 0, 1, false, duYear}, {4, 3, 0, true}, {5, 3, 0, true}},
         {{1, 4}, {2, 5}}},
        ChainedGroups(),
    };
    return shapes;
}

} // namespace

TEST_F(AdapterTest, ReadComputesTheDatesEachLinkGivesWhenMadeAlone)
{
    for (const LinkShape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const std::filesystem::path file = folder / "links.xml";
        WriteBytes(file, Utf16Document(DocumentText(shape)));
        ASSERT_EQ(host->Open(PathText("links.xml")), S_OK);
        const std::wstring read = Dates(*host, shape);

        host = std::make_unique<ControlDocumentHost>();
        ASSERT_EQ(host->Create(), S_OK);
        BuildThroughModel(*host, shape);
        const std::wstring built = Dates(*host, shape);
        EXPECT_EQ(read, built);

        // The links moved something: the read is no copy of the file's dates.
        bool moved = false;
        for (const PlanTask& planned : shape.tasks) {
            CComPtr<ITask> task;
            DATE start = 0;
            if (host->Tree()->GetTask(planned.id, &task) == S_OK && task && task->get_StartDate(&start) == S_OK)
                moved = moved || start > kStartDate;
        }
        EXPECT_TRUE(moved);
    }
}

} // namespace rux::xmladapter
