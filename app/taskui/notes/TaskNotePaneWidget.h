#pragma once
// The task note pane: on the left a strip of two tabs (the ink note above, the
// text note below), beside it either the rich-text note editor or the ink
// surface. Without an ink surface it holds the editor alone. The task panes'
// controller loads the selected task's note into it and writes back what the
// user wrote; with no single task selected it is disabled and shows the
// editor's placeholder.
//
// Which tab a loaded note opens on follows the pen mode (ChooseNoteTab).
// Recognised ink replaces the whole text note and is written to the task at once.

#include "app/taskui/notes/NoteInkSurface.h"
#include "app/taskui/notes/NoteTabChoice.h"
#include "app/taskui/pane/TaskNotePane.h"

#include "controls/tabstrip/CSimpleTabControl.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace rux::pane {
class TaskPanesController;
}

namespace rux::notes {

class RichTextNoteEditor;

class TaskNotePaneWidget : public QWidget, public pane::ITaskNotePane, private tabstrip::TabChangeListener {
public:
    // ink may be null: no ink platform, the editor alone.
    TaskNotePaneWidget(pane::TaskPanesController& controller, std::function<bool()> penMode,
                       std::unique_ptr<INoteInkSurface> ink, QWidget* parent = nullptr);
    ~TaskNotePaneWidget() override;

    RichTextNoteEditor& Editor() { return *editor_; }
    INoteInkSurface* Ink() { return ink_.get(); }
    tabstrip::CSimpleTabControl* TabStrip() { return strip_; }
    NoteTab ActiveTab() const;

    void SetNoteText(const std::wstring& text);
    std::wstring GetNoteText();
    void SetInkNote(const pane::NoteInk& ink);
    void ShowNoteEditor();
    void ShowNotePlaceholder();
    void SetBackgroundFile(const std::wstring& path);
    // Text accepted from recognition: the text tab, the whole text note
    // replaced, and the note written to the task at once (its ink untouched).
    void OnInkRecognized(const std::wstring& text);
    void SelectNoteTab();

    // pane::ITaskNotePane
    void EnableNote(bool enable) override;
    void ShowNote(const std::wstring& text) override;
    void ShowInk(const pane::NoteInk& ink) override;
    bool ReadNote(std::wstring& text) override;
    bool InkChanged() const override;
    pane::NoteInk Ink() const override;

    // Room for the tool bars and a few lines of the note.
    QSize sizeHint() const override { return {480, 240}; }
    QSize minimumSizeHint() const override { return {240, 160}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void OnActiveTabChanged() override { LayoutNoteTabs(); }
    void LayoutNoteTabs();
    // What the ink surface holds now: its ink, colours and pen width.
    pane::NoteInk CurrentInk() const;

    pane::TaskPanesController& controller_;
    std::function<bool()> penMode_;
    std::unique_ptr<INoteInkSurface> ink_;
    RichTextNoteEditor* editor_ = nullptr;
    tabstrip::CSimpleTabControl* strip_ = nullptr;
    // The ink as the task holds it: loaded, or handed out to be written.
    mutable pane::NoteInk writtenInk_;
};

} // namespace rux::notes
