#pragma once
// What the project view does beyond showing the tasks: its context menu,
// export preparation, double clicks, dragging rows and its options page. The
// sheet half owns one and hands it the sheet's events it answers.

#include "addins/taskscope/commands/ContextMenu.h"
#include "addins/taskscope/commands/OptionsPane.h"
#include "addins/taskscope/commands/RowDrag.h"
#include "addins/taskscope/sheet/SheetCommands.h"

namespace rux::taskscope {

class ProjectCommands final : public SheetCommands {
public:
    explicit ProjectCommands(SheetContext& context)
        : context_(context), menu_(context), drag_(context), options_(context)
    {
    }

    // The sheet's events.
    HRESULT RightClick(VARIANT_BOOL* handled) override { return menu_.RightClick(handled); }
    HRESULT Export(VARIANT_BOOL before) override;
    HRESULT DblClick(LONG col, LONG row) override;
    HRESULT AddOptionsPage() override { return options_.Add(); }
    HRESULT Remove() override;
    HRESULT MouseDown(LONG x, LONG y) override { return context_.sheet ? drag_.MouseDown(x, y) : S_OK; }
    HRESULT MouseMove(LONG x, LONG y) override { return context_.sheet ? drag_.MouseMove(x, y) : S_OK; }
    HRESULT MouseUp(LONG x, LONG y) override { return context_.sheet ? drag_.MouseUp(x, y) : S_OK; }

    ContextMenu& Menu() { return menu_; }
    RowDrag& Drag() { return drag_; }
    OptionsPane& Options() { return options_; }

private:
    SheetContext& context_;
    ContextMenu menu_;
    RowDrag drag_;
    OptionsPane options_;
};

} // namespace rux::taskscope
