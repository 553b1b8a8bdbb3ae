// The project model's outline rules: where new rows go and at which level,
// what indenting and outdenting allow and take along, the outline numbers, and
// links between rows.

#include "peers/msproject/model/ProjectModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using rux::msproject::LinkType;
using rux::msproject::ProjectModel;
using rux::msproject::SplitResourceNames;

namespace {

// "name:level" per row, joined by spaces.
std::string Outline(const ProjectModel& project)
{
    // Names are narrowed character by character, which is enough for the ASCII names used here. A
    // project without rows gives an empty text.
    std::string text;
    for (long row = 1; row <= project.Count(); ++row) {
        const auto& task = *project.TaskAt(row);
        text +=
            (row > 1 ? " " : "") + std::string(task.name.begin(), task.name.end()) + ":" + std::to_string(task.level);
    }
    return text;
}

// Plays "+name" (append), "name@row" (insert), ">row" (indent), "<row" (outdent); false on a refusal.
bool Play(ProjectModel& project, const std::vector<std::wstring>& steps)
{
    // Play stops at the first refusal and keeps what earlier steps did. That is why refused cases
    // have an outline too: "+a", "+b", ">2", ">2" ends with false and "a:1 b:2".
    for (const std::wstring& step : steps) {
        std::wstring why;
        if (step[0] == L'+') {
            // AddTask returns the row it used, and 0 when it refuses, which no valid row can be.
            if (project.AddTask(step.substr(1), project.Count() + 1) == 0)
                return false;
        } else if (step[0] == L'>' || step[0] == L'<') {
            const long row = std::stol(step.substr(1));
            if (!(step[0] == L'>' ? project.Indent(row, why) : project.Outdent(row, why)))
                return false;
        } else {
            // For "x@3" the sign is at index 1, so the name is "x" and the row is 3.
            const std::size_t at = step.find(L'@');
            if (project.AddTask(step.substr(0, at), std::stol(step.substr(at + 1))) == 0)
                return false;
        }
    }
    return true;
}

TEST(ProjectModel, OutlineRules)
{
    struct Case {
        const char* what;
        std::vector<std::wstring> steps;
        bool accepted;
        const char* outline;
    };
    // In the case that goes back to the top, d first copies level 3 from c, so it takes two
    // outdents to reach level 1.
    const Case cases[] = {
        {"a new row takes the level of the row above it", {L"+a", L"+b", L">2", L"+c"}, true, "a:1 b:2 c:2"},
        {"an inserted row takes the level of the row above it", {L"+a", L"+b", L">2", L"x@3"}, true, "a:1 b:2 x:2"},
        {"a row inserted first is at the top", {L"+a", L"+b", L">2", L"x@1"}, true, "x:1 a:1 b:2"},
        {"two levels down then back to the top",
         {L"+a", L"+b", L">2", L"+c", L">3", L"+d", L"<4", L"<4"},
         true,
         "a:1 b:2 c:3 d:1"},
        {"indent takes the subtasks along", {L"+a", L"+b", L"+c", L">3", L">2"}, true, "a:1 b:2 c:3"},
        {"outdent takes the subtasks along", {L"+a", L"+b", L">2", L"+c", L">3", L"<2"}, true, "a:1 b:1 c:2"},
        {"the first row cannot be indented", {L"+a", L">1"}, false, "a:1"},
        {"no row goes two levels below the row above", {L"+a", L"+b", L">2", L">2"}, false, "a:1 b:2"},
        {"a top-level row cannot be outdented", {L"+a", L"<1"}, false, "a:1"},
        {"rows out of range are refused", {L"+a", L"x@3"}, false, "a:1"},
        {"row 0 is refused", {L"x@0"}, false, ""},
    };
    for (const Case& c : cases) {
        // A new project for each case, so that no rows carry over from the case before.
        ProjectModel project(L"P");
        EXPECT_EQ(Play(project, c.steps), c.accepted) << c.what;
        EXPECT_EQ(Outline(project), c.outline) << c.what;
    }
}

TEST(ProjectModel, OutlineNumbersFollowTheLevels)
{
    ProjectModel project(L"P");
    // Each added row starts at the level of the one above: d goes from 3 to 2, e from 2 to 1 and f
    // from 1 to 2. Counting restarts below each new parent, so f is 2.1 although the first branch
    // already had 1.1 and 1.2.
    ASSERT_TRUE(Play(project, {L"+a", L"+b", L">2", L"+c", L">3", L"+d", L"<4", L"+e", L"<5", L"+f", L">6"}));
    EXPECT_EQ(project.OutlineNumbers(), (std::vector<std::wstring>{L"1", L"1.1", L"1.1.1", L"1.2", L"2", L"2.1"}));
}

TEST(ProjectModel, LinksFollowTheirTasksWhenRowsMove)
{
    ProjectModel project(L"P");
    ASSERT_TRUE(Play(project, {L"+a", L"+b", L"+c"}));
    std::wstring why;
    ASSERT_TRUE(project.Link(1, 3, LinkType::FinishToStart, 0, why));
    ASSERT_TRUE(project.Link(2, 3, LinkType::StartToStart, 0, why));
    EXPECT_EQ(project.PredecessorRows(3), L"1;2");
    // The new first row pushes the others down by one. Links hold on to tasks rather than rows, so
    // the successor is now in row 4 and its predecessors "1;2" read "2;3".
    ASSERT_EQ(project.AddTask(L"x", 1), 1);
    EXPECT_EQ(project.PredecessorRows(4), L"2;3");
    EXPECT_EQ(project.RowOf(project.TaskAt(4)->uid), 4);

    // Refusals name their cause.
    EXPECT_FALSE(project.Link(0, 2, LinkType::FinishToStart, 0, why));
    EXPECT_EQ(why, L"There is no task in row 0.");
    // A task cannot be linked to itself.
    EXPECT_FALSE(project.Link(2, 2, LinkType::FinishToStart, 0, why));
    // Rows 2 and 4 are the pair linked as 1 and 3 before the insertion. Asking for another type
    // does not make it a new link.
    EXPECT_FALSE(project.Link(2, 4, LinkType::FinishToFinish, 0, why));
    EXPECT_EQ(why, L"The tasks in rows 2 and 4 are already linked.");
    ASSERT_TRUE(project.Unlink(2, 4, why));
    EXPECT_EQ(project.PredecessorRows(4), L"3");
    // The link is gone after the first Unlink, so a second one is refused instead of passing
    // quietly.
    EXPECT_FALSE(project.Unlink(2, 4, why));
}

TEST(ProjectModel, ResourceNamesAreSplitAndKeptOnceInFirstOrder)
{
    EXPECT_EQ(SplitResourceNames(L"A;B"), (std::vector<std::wstring>{L"A", L"B"}));
    // Empty pieces at the start, in the middle and at the end are dropped.
    EXPECT_EQ(SplitResourceNames(L";A;;B;"), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_TRUE(SplitResourceNames(L"").empty());
    ProjectModel project(L"P");
    ASSERT_TRUE(Play(project, {L"+a", L"+b"}));
    project.TaskAt(1)->resourceNames = L"Ben;Anna";
    project.TaskAt(2)->resourceNames = L"Anna;Cleo";
    // Rows are read in order and a name counts where it first appears: Ben and Anna come from row
    // 1, and row 2 adds only Cleo.
    EXPECT_EQ(project.ResourceNames(), (std::vector<std::wstring>{L"Ben", L"Anna", L"Cleo"}));
}

} // namespace
