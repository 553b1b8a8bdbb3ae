#pragma once
// A small main frame as the program builds one: a menu with a sub-menu, two
// tool bars, indicator panes and two panes, answering commands through a
// target whose states a test sets per command.

#include "platform/frame/CommandTarget.h"
#include "platform/frame/MainFrame.h"

#include <map>
#include <memory>
#include <vector>

namespace rux::frame::testing {

struct StateRule {
    bool answered = true;
    bool enabled = true;
    int check = kUnchecked;
    bool hasHandler = true;
};

class ScriptedTarget : public ICommandTarget {
public:
    bool OnCommand(UINT id) override;
    bool OnUpdateCommand(UINT id, CommandUpdate& state) override;
    bool HasHandler(UINT id) override;

    std::map<UINT, StateRule> rules;
    std::vector<UINT> ran;
};

// Commands of the sample frame.
inline constexpr UINT kNew = 57600, kOpen = 57601, kSave = 57603, kUndo = 57643, kRedo = 57644, kCut = 57635,
                      kBold = 40030, kItalic = 40032, kFill = 484, kText = 485, kRefresh = 130, kIndent = 40016,
                      kTaskInfo = 40054, kTaskNote = 40055, kStandardBar = 59392, kFormatBar = 502;

struct SampleFrame {
    SampleFrame();
    ~SampleFrame();
    std::unique_ptr<MainFrame> frame;
    ScriptedTarget target;
    HMENU menu = nullptr;
};

} // namespace rux::frame::testing
