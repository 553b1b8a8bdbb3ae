// The interchange file: its whole text for a small project, the date and
// duration forms, texts XML cannot hold, and saving that leaves an old file
// whole when it fails.

#include "peers/msproject/model/ProjectXml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <unistd.h>

using rux::msproject::InterchangeDate;
using rux::msproject::InterchangeDuration;
using rux::msproject::LinkType;
using rux::msproject::ProjectModel;
using rux::msproject::ProjectXmlText;
using rux::msproject::SaveProjectXml;

namespace {

namespace fs = std::filesystem;

TEST(ProjectXml, DatesAndDurations)
{
    // Dates count days from 1899-12-30, with the time of day as the fraction. Before that day the
    // fraction still runs forward: -1.25 is day -1 at 06:00, not 30 hours before day 0. The last
    // value is less than a millisecond short of midnight, so rounding to seconds must carry into
    // the next day.
    const std::pair<double, const char*> dates[] = {
        {0, "1899-12-30T00:00:00"},       {39146, "2007-03-05T00:00:00"}, {39146 + 1.0 / 3, "2007-03-05T08:00:00"},
        {36585.5, "2000-02-29T12:00:00"}, {-1.25, "1899-12-29T06:00:00"}, {39146.99999999, "2007-03-06T00:00:00"},
    };
    for (const auto& [date, text] : dates)
        EXPECT_EQ(InterchangeDate(date), text) << date;
    // Fractions of a minute become seconds, so 90.5 is 1 h 30 min 30 s. Hours are not gathered
    // into days, and a negative duration is written as zero.
    const std::pair<double, const char*> durations[] = {
        {0, "PT0H0M0S"},
        {2880, "PT48H0M0S"},
        {90.5, "PT1H30M30S"},
        {-5, "PT0H0M0S"},
    };
    for (const auto& [minutes, text] : durations)
        EXPECT_EQ(InterchangeDuration(minutes), text) << minutes;
}

TEST(ProjectXml, SmallProjectText)
{
    ProjectModel project(L"Project1");
    project.AddTask(L"Move <desks> & \"chairs\"", 1);
    project.AddTask(L"Carry", 2);
    std::wstring why;
    ASSERT_TRUE(project.Indent(2, why));
    auto& first = *project.TaskAt(1);
    first.startDay = 39146;
    first.finishDay = 39147;
    // A start with a time wins over the start day: 39146 and a third gives 08:00, both for the
    // task and for the project's StartDate. The second task sets no such start, so its day is
    // written at midnight.
    first.start = 39146 + 1.0 / 3;
    first.durationMinutes = 2880;
    first.priority = 9;
    first.percentComplete = 40;
    // Work is the duration times the number of resources: 48 hours for two people gives PT96H0M0S.
    // Each name also becomes one resource and one assignment.
    first.resourceNames = L"Anna;Ben";
    auto& second = *project.TaskAt(2);
    // The duration stays 0 here, which is what makes the second task a milestone in the text.
    second.startDay = second.finishDay = 39148;
    // The link is written inside its successor, task 2, and names the predecessor by UID; start to
    // start is type 3.
    ASSERT_TRUE(project.Link(1, 2, LinkType::StartToStart, 0, why));
    // The whole text is compared, so the order of elements, the indentation and the final line
    // break all count.
    EXPECT_EQ(ProjectXmlText(project), R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Project xmlns="http://schemas.microsoft.com/project">
  <Name>Project1</Name>
  <Title>Project1</Title>
  <StartDate>2007-03-05T08:00:00</StartDate>
  <MinutesPerDay>1440</MinutesPerDay>
  <Tasks>
    <Task>
      <UID>1</UID>
      <ID>1</ID>
      <Name>Move &lt;desks&gt; &amp; &quot;chairs&quot;</Name>
      <Type>1</Type>
      <OutlineNumber>1</OutlineNumber>
      <OutlineLevel>1</OutlineLevel>
      <Priority>9</Priority>
      <Start>2007-03-05T08:00:00</Start>
      <Finish>2007-03-06T00:00:00</Finish>
      <Duration>PT48H0M0S</Duration>
      <Work>PT96H0M0S</Work>
      <Milestone>0</Milestone>
      <PercentComplete>40</PercentComplete>
      <ConstraintType>0</ConstraintType>
    </Task>
    <Task>
      <UID>2</UID>
      <ID>2</ID>
      <Name>Carry</Name>
      <Type>1</Type>
      <OutlineNumber>1.1</OutlineNumber>
      <OutlineLevel>2</OutlineLevel>
      <Priority>0</Priority>
      <Start>2007-03-07T00:00:00</Start>
      <Finish>2007-03-07T00:00:00</Finish>
      <Duration>PT0H0M0S</Duration>
      <Work>PT0H0M0S</Work>
      <Milestone>1</Milestone>
      <PercentComplete>0</PercentComplete>
      <ConstraintType>0</ConstraintType>
      <PredecessorLink>
        <PredecessorUID>1</PredecessorUID>
        <Type>3</Type>
        <LinkLag>0</LinkLag>
      </PredecessorLink>
    </Task>
  </Tasks>
  <Resources>
    <Resource>
      <UID>1</UID>
      <ID>1</ID>
      <Name>Anna</Name>
      <Type>1</Type>
      <MaxUnits>1</MaxUnits>
    </Resource>
    <Resource>
      <UID>2</UID>
      <ID>2</ID>
      <Name>Ben</Name>
      <Type>1</Type>
      <MaxUnits>1</MaxUnits>
    </Resource>
  </Resources>
  <Assignments>
    <Assignment>
      <UID>1</UID>
      <TaskUID>1</TaskUID>
      <ResourceUID>1</ResourceUID>
      <Units>1</Units>
    </Assignment>
    <Assignment>
      <UID>2</UID>
      <TaskUID>1</TaskUID>
      <ResourceUID>2</ResourceUID>
      <Units>1</Units>
    </Assignment>
  </Assignments>
</Project>
)");
}

TEST(ProjectXml, CharactersXmlCannotHoldBecomeReplacements)
{
    ProjectModel project(L"P");
    // The literal is split after \x01 because a hex escape takes every hex digit that follows, and
    // b is one. The cast values are a lone surrogate and a noncharacter, neither of which XML
    // allows. U+10348 is valid and fits in one wchar_t only where that has 32 bits, as on Linux.
    project.AddTask(std::wstring(L"a\x01"
                                 L"b") +
                        wchar_t(0xD800) + L"c\x10348" + wchar_t(0xFFFE),
                    1);
    const std::string text = ProjectXmlText(project);
    // EF BF BD is U+FFFD in UTF-8, once for each of the three characters refused. U+10348 must
    // survive as its four bytes.
    EXPECT_NE(text.find("<Name>a\xEF\xBF\xBD"
                        "b\xEF\xBF\xBD"
                        "c\xF0\x90\x8D\x88\xEF\xBF\xBD</Name>"),
              std::string::npos);
}

// A file is written piece by piece: one of several megabytes must hold the
// same text, tasks, resources and assignments across the pieces' seams.
TEST(ProjectXml, LargeProjectSavesItsWholeText)
{
    // mkdtemp overwrites the X's in place, so it needs a writable buffer, and the folder's real
    // name is known only after the call.
    std::string pattern = (fs::temp_directory_path() / "rux-msproject-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    ProjectModel project(L"Large");
    std::wstring why;
    for (long row = 1; row <= 6000; ++row) {
        project.AddTask(L"Task " + std::to_wstring(row), row);
        // The remainder gives 700 different names, R0 to R699, so resources are shared between
        // tasks and there are far more assignments than resources.
        project.TaskAt(row)->resourceNames = L"R" + std::to_wstring(row % 700);
        if (row > 1) {
            ASSERT_TRUE(project.Link(row - 1, row, LinkType::FinishToStart, 0, why));
        }
    }
    const std::string text = ProjectXmlText(project);
    // Makes sure the text is larger than 4 MiB (4,194,304 bytes); a smaller one might not cross
    // any seam between pieces.
    ASSERT_GT(text.size(), 4u << 20);
    std::string error;
    const fs::path file = folder / "large.xml";
    ASSERT_TRUE(SaveProjectXml(project, file, error)) << error;
    std::ifstream in(file, std::ios::binary);
    // Compared inside EXPECT_TRUE, so that a mismatch does not print megabytes of text.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == text);
    fs::remove_all(folder);
}

TEST(ProjectXml, SaveReplacesWholeOrLeavesTheOldFile)
{
    std::string pattern = (fs::temp_directory_path() / "rux-msproject-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    ProjectModel project(L"P");
    project.AddTask(L"a", 1);
    std::string error;
    const fs::path file = folder / "plan.xml";
    // The temporary stream closes at the end of this statement, so the old content is in the file
    // before the save begins.
    std::ofstream(file) << "old";
    ASSERT_TRUE(SaveProjectXml(project, file, error)) << error;
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), ProjectXmlText(project));

    // The parent folder does not exist and is not created: the save fails and gives a reason.
    EXPECT_FALSE(SaveProjectXml(project, folder / "missing" / "plan.xml", error));
    EXPECT_FALSE(error.empty());

    // A name taken by a folder cannot be replaced: the reason comes back and the folder stays as it was.
    const fs::path taken = folder / "taken.xml";
    fs::create_directory(taken);
    // The file inside lets the test see that the folder was not emptied or replaced.
    std::ofstream(taken / "inside") << "old";
    EXPECT_FALSE(SaveProjectXml(project, taken, error));
    EXPECT_FALSE(error.empty());
    std::ifstream old(taken / "inside");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
    // Only plan.xml and taken.xml may remain; a temporary file left by a save would make it three.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2); // no leftovers
    fs::remove_all(folder);
}

} // namespace
