// The recent-file list shared by instances that run at the same time: what one
// adds or removes is kept when another changes the list later.

#include "app/shell/host/RecentFileList.h"

#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rux::shell {

namespace {

// A key of the test's own, so that clearing it before and after leaves other lists alone.
constexpr const wchar_t* kKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Recent File List Test";

using Files = std::vector<std::wstring>;

// The list as the user's hive file holds it, read as another program would.
Files FilesInHiveFile()
{
    // RUX_REGISTRY_DIR has to be set, as getenv gives null otherwise and no path can be built from
    // that.
    std::ifstream in(std::filesystem::path(std::getenv("RUX_REGISTRY_DIR")) / "user.reg");
    Files files;
    for (std::string line; std::getline(in, line);) {
        // The number sought follows the entries found so far: after two files only a "File3" line
        // matches, so a gap in the numbering ends the list.
        const std::string prefix = "\"File" + std::to_string(files.size() + 1) + "\"=sz:\"";
        // One character more than the prefix is just the closing quote, so an empty value is
        // passed over.
        if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() + 1)
            files.emplace_back(line.begin() + prefix.size(), line.end() - 1);
    }
    return files;
}

TEST(RecentFileListTest, InstancesMergeTheirChangesWithTheStoredList)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    // Both load the empty key before any change, so from the second step on each instance works
    // against changes it did not load.
    RecentFileList first(kKey, 3), second(kKey, 3);
    first.Load();
    second.Load();
    struct Step {
        RecentFileList* instance;
        bool add;
        const wchar_t* path;
        Files stored;
    };
    // Newest first, at most three. Step 4 moves a to the front instead of listing it twice, step 5
    // pushes b out, and step 6 lets second remove what first added.
    const Step steps[] = {
        {&first, true, L"/plans/a.rux3", {L"/plans/a.rux3"}},
        {&second, true, L"/plans/b.rux3", {L"/plans/b.rux3", L"/plans/a.rux3"}},
        {&first, true, L"/plans/c.rux3", {L"/plans/c.rux3", L"/plans/b.rux3", L"/plans/a.rux3"}},
        {&second, true, L"/plans/a.rux3", {L"/plans/a.rux3", L"/plans/c.rux3", L"/plans/b.rux3"}},
        {&first, true, L"/plans/d.rux3", {L"/plans/d.rux3", L"/plans/a.rux3", L"/plans/c.rux3"}},
        {&second, false, L"/plans/c.rux3", {L"/plans/d.rux3", L"/plans/a.rux3"}},
        {&first, false, L"/plans/missing.rux3", {L"/plans/d.rux3", L"/plans/a.rux3"}},
    };
    int number = 0;
    for (const Step& step : steps) {
        ++number;
        if (step.add)
            step.instance->Add(step.path);
        else
            step.instance->Remove(step.path);
        // A fresh instance knows only what is stored.
        RecentFileList later(kKey, 3);
        later.Load();
        EXPECT_EQ(later.Files(), step.stored) << "step " << number;
        EXPECT_EQ(FilesInHiveFile(), step.stored)
            << "step " << number << ": the file holds the list when the change returns";
        EXPECT_EQ(step.instance->Files(), step.stored) << "step " << number;
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
}

} // namespace

} // namespace rux::shell
