// mm5_bench [N...]: the version-5 map add-in's Hide from Gantt on a map of our
// map program, through its object model as the add-in runs in the program.
//   hide_toggle  one click on a topic with N descendants (ten sub-topics to a
//                topic), which marks the topic and every descendant
//   hide_state   the command's state for that topic (median of 101 questions)

#include "bench/support/BenchTiming.h"
#include "peers/mindmanager/driver/MapDriver.h"
#include "peers/mindmanager/map/MapDocument.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "peers/mm5addin/HideFromGantt.h"

#include <cstdio>
#include <deque>

using rux::mindmap::MapDocument;
using rux::mindmap::MapDriver;
using rux::mindmap::MindMapApplication;

namespace {

// A topic below the central one with count descendants, ten to a topic, breadth first.
void BuildTopic(MapDocument& map, long count)
{
    auto top = map.AddSubTopic(map.CentralTopic(), L"Hidden from Gantt");
    std::deque<decltype(top)> parents{top};
    for (long made = 0; made < count;) {
        auto parent = parents.front();
        parents.pop_front();
        for (int child = 0; child < 10 && made < count; ++child, ++made)
            parents.push_back(map.AddSubTopic(parent, L"Topic"));
    }
}

void Run(long size)
{
    CComPtr<MindMapApplication> application = MakeComObject<MindMapApplication>();
    MapDriver user(application->Session());
    user.NewMap();
    MapDocument& map = *user.Map();
    BuildTopic(map, size);
    user.Select(map.Guid(map.SubTopics(map.CentralTopic(), true).front()));
    IMindMapApplication5* five = application;

    TimeStep("hide_toggle", size, 1, [&] { rux::mm5addin::ToggleHideFromGantt(five); });
    const double state = MedianMilliseconds(101, [&](int) {
        VARIANT_BOOL enabled = VARIANT_FALSE, checked = VARIANT_FALSE;
        rux::mm5addin::GetHideFromGanttState(five, &enabled, &checked);
        if (checked != VARIANT_TRUE)
            std::fprintf(stderr, "mm5_bench: the topic does not read hidden\n");
    });
    PrintStep("hide_state", size, state, 4);
}

} // namespace

int main(int argc, char** argv)
{
    for (long size : BenchSizes(argc, argv, {1000, 10000}))
        Run(size);
    return 0;
}
