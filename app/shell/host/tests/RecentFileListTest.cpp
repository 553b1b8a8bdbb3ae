// The recent-file list shared by instances that run at the same time: what one
// adds or removes is kept when another changes the list later.

#include "app/shell/host/RecentFileList.h"

#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rux::shell {

namespace {

constexpr const wchar_t* kKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Recent File List Test";

using Files = std::vector<std::wstring>;

TEST(RecentFileListTest, InstancesMergeTheirChangesWithTheStoredList)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    RecentFileList first(kKey, 3), second(kKey, 3);
    first.Load();
    second.Load();
    struct Step {
        RecentFileList* instance;
        bool add;
        const wchar_t* path;
        Files stored;
    };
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
        RecentFileList later(kKey, 3);
        later.Load();
        EXPECT_EQ(later.Files(), step.stored) << "step " << number;
        EXPECT_EQ(step.instance->Files(), step.stored) << "step " << number;
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
}

} // namespace

} // namespace rux::shell
