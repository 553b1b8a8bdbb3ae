#pragma once
// The text side of the task note pane: two tool bars over the hosted
// rich-text control, or over an empty placeholder while no single task is
// selected. It loads a note into the control and reads it back in the form
// task notes hold, runs the control's commands from its tool bars and menus,
// inserts links through the hyperlink dialog and opens the links of a note
// through the desktop (a program only after the user agreed).
//
// An edit in the control (what the control reports as a change, a file opened
// into it, a picture, a colour chosen) marks the note modified through the
// callback the pane gives; clicks and keys that only move the caret do not.

#include "app/taskui/notes/RichTextCalls.h"

#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QStackedWidget;
class QToolBar;

namespace rux::frame {
class ColorButton;
}

namespace rux::notes {

class FacePanel;
class RichTextEvents;

// What the control reports, as the editor hears it.
class IRichTextHostSink {
public:
    virtual void OnTextChanged() = 0;
    virtual void OnTextClick() = 0;
    virtual void OnTextDblClick() = 0;
    virtual void OnTextKeyUp(int key, int shift) = 0;
    virtual void OnHyperlinkClick(const std::wstring& target, const std::wstring& second) = 0;

protected:
    ~IRichTextHostSink() = default;
};

class RichTextNoteEditor : public QWidget, public IRichTextHostSink {
public:
    // A note of this many characters or more keeps its rich text even without characters in it (a picture).
    static constexpr std::size_t kFormattingOnlyLimit = 2000;

    explicit RichTextNoteEditor(QWidget* parent = nullptr);
    ~RichTextNoteEditor() override;

    // Makes the control by its class id; false when it is not available.
    bool CreateControl();
    // Puts a control that is made already into the editor (its widget and its dispatch).
    void AttachControl(QWidget* widget, IDispatch* control);
    RichTextCalls& Calls() { return calls_; }

    void SetModifiedCallback(std::function<void()> callback) { modified_ = std::move(callback); }

    // Loads a note; an empty one as the empty rich text.
    void SetNoteText(const std::wstring& text);
    // The note as task notes hold it: empty when the control holds no text and
    // its rich text is shorter than kFormattingOnlyLimit.
    std::wstring GetNoteText();

    void ShowEditor();
    void ShowPlaceholder();
    bool ShowsPlaceholder() const;

    // Refreshes the tool bars from the caret's font and the commands' states.
    void UpdateFormatState();

    // Commands by id (tool bars and menus).
    void RunCommand(int id);
    // The hyperlink dialog over the link at the caret and the selected text.
    void OnHyperlink();
    // Applies the font name and size boxes to the selection.
    void OnFontChange();
    // Opens the link at the caret; tells the user when nothing opens it.
    void OpenLinkAtCaret();

    QComboBox* FontNames() const { return fontNames_; }
    QComboBox* FontSizes() const { return fontSizes_; }

    // IRichTextHostSink
    void OnTextChanged() override;
    void OnTextClick() override;
    void OnTextDblClick() override;
    void OnTextKeyUp(int key, int shift) override;
    void OnHyperlinkClick(const std::wstring& target, const std::wstring& second) override;

protected:
    // Focus given to the editor (a click on a tool bar, the pane's own focus) goes to the control.
    void focusInEvent(QFocusEvent* event) override;

private:
    void FocusControl();
    void BuildToolBars();
    void ConnectEvents();
    void DisconnectEvents();
    void MarkModified();
    void ShowMenu(int menuId, const QPoint& at);

    std::function<void()> modified_;
    RichTextCalls calls_;
    QToolBar* mainBar_ = nullptr;
    QToolBar* formatBar_ = nullptr;
    QComboBox* fontNames_ = nullptr;
    QComboBox* fontSizes_ = nullptr;
    frame::ColorButton* backColor_ = nullptr;
    frame::ColorButton* textColor_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    FacePanel* placeholder_ = nullptr;
    QWidget* controlWidget_ = nullptr;
    RichTextEvents* events_ = nullptr;
    IUnknown* eventPoint_ = nullptr;
    unsigned long cookie_ = 0;
    bool created_ = false;
};

} // namespace rux::notes
