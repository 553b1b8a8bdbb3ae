/*
 * Stands in for the model's surroundings so that tests can run it without a window. The model
 * calls the owner, surface and box through their interfaces; these record what arrives, and tests
 * read the plain fields afterwards. TreeFixture wires them to a model, adds the columns and offers
 * short ways to add rows and to print their state as text.
 */
#pragma once
// Doubles of what the task tree window talks to: a recording owner and
// clipboard, a surface that remembers its scroll bars and an edit box.

#include "chart/control/tasktree/TaskTreeModel.h"

#include <string>

namespace rux::control::tests {

// Upper case letters mark owner calls and lower case ones clipboard calls, so Copy and
// CollapseChanged stay apart as c and C.
struct RecordingOwner : ITaskTreeOwner, ITaskTreeClipboard {
    std::string log; // one letter per call, in order
    int selectionChanges = 0;
    std::wstring editedName;

    // The column number follows the letter: a name edit and then column 1 read NA1.
    void ColumnActivated(TaskTreeItem*, int column) override { log += "A" + std::to_string(column); }
    // Counted apart from the log, so log comparisons don't depend on how often the selection
    // changes.
    void SelectionChanged() override { ++selectionChanges; }
    void KeyDown(UINT, bool&) override { log += "K"; }
    void ContextMenu(int, int) override { log += "M"; }
    void HeaderContextMenu(int, int) override { log += "H"; }
    void Scrolled() override { log += "S"; }
    void NameEdited(TaskTreeItem& item) override
    {
        log += "N";
        editedName = item.Name();
    }
    void EditTask(TaskTreeItem&) override { log += "E"; }
    void CollapseChanged(TaskTreeItem&) override { log += "C"; }
    void Copy() override { log += "c"; }
    void Cut() override { log += "x"; }
    void Paste() override { log += "v"; }
};

struct RecordingSurface : ITaskTreeSurface {
    int verticalPosition = 0, verticalMaximum = 0, horizontalPosition = 0, horizontalMaximum = 0;
    int repaints = 0;
    // Ignored, so repaints counts immediate repaints and not deferred ones.
    void Invalidate() override {}
    void RepaintNow() override { ++repaints; }
    void SetVerticalScroll(int position, int maximum) override
    {
        verticalPosition = position;
        verticalMaximum = maximum;
    }
    void SetHorizontalScroll(int position, int maximum) override
    {
        horizontalPosition = position;
        horizontalMaximum = maximum;
    }
};

struct FakeRenameBox : IRenameBox {
    bool shown = false;
    // Tests type by assigning to this; the model reads it back through Text() when it commits.
    std::wstring text;
    RECT rect{};
    void Show(const RECT& at, const std::wstring& initial) override
    {
        shown = true;
        rect = at;
        text = initial;
    }
    void Move(const RECT& at) override { rect = at; }
    void Hide() override { shown = false; }
    bool IsShown() const override { return shown; }
    std::wstring Text() const override { return text; }
};

// A tree with the control's five columns in a 300 x 200 client area.
struct TreeFixture {
    RecordingOwner owner;
    RecordingSurface surface;
    FakeRenameBox box;
    // Declared after the objects it is given, so it is built last and destroyed first.
    TaskTreeModel tree{owner, owner, surface};

    TreeFixture()
    {
        tree.SetClientSize(300, 200);
        tree.Columns().Add(L"sPrior", 30, false, 0xF0F0F0, nullptr);
        tree.Columns().Add(L"sLink", 30, false, 0xFFFFFF, nullptr);
        tree.Columns().Add(L"sNotes", 35, false, 0xFFFFFF, nullptr);
        tree.Columns().Add(L"sAttach", 35, false, 0xFFFFFF, nullptr);
        tree.Columns().Add(L"sTree", 1000, true, 0xFFFFFF, nullptr);
        tree.Rename().SetBox(&box);
    }

    TaskTreeItem& Add(const wchar_t* name, TaskTreeItem* parent = nullptr)
    {
        return (parent != nullptr ? parent->Children() : tree.Roots()).AddItem(name);
    }

    // Names of the rows in display order, with '*' after selected ones and '!' after the focus.
    std::wstring Rows()
    {
        std::wstring rows;
        for (int index = 0; index < tree.RowCount(); ++index) {
            TaskTreeItem& row = tree.Row(index);
            rows += row.Name();
            if (row.IsSelected())
                rows += L"*";
            // Compared by address, because several rows may carry the same name.
            if (&row == tree.CurrentFocus())
                rows += L"!";
            rows += L" ";
        }
        return rows;
    }
};

} // namespace rux::control::tests
