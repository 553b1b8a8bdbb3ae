/*
 * Joins the text editor and an optional ink surface in one pane and reports their edits to the
 * task panes' controller. The controller loads a note through ShowNote and ShowInk, and each load
 * picks the tab anew from the pen mode and from what the two sides hold. A tab change comes back
 * through the listener to LayoutNoteTabs, which shows one side and hides the other. Without ink
 * there is no strip, and the code treats the text tab as active.
 */
#include "app/taskui/notes/TaskNotePaneWidget.h"

#include "app/taskui/notes/NoteInkSurface.h"
#include "app/taskui/notes/RichTextNoteEditor.h"
#include "app/taskui/pane/TaskPanesController.h"

#include <QPainter>

namespace rux::notes {

namespace {

// The strip's column, and where the active tab's window starts.
constexpr int kStripColumn = 28;
// Less than kStripColumn, so the shown window covers the last 3 pixels of the painted column.
constexpr int kContentLeft = 25;

} // namespace

TaskNotePaneWidget::TaskNotePaneWidget(pane::TaskPanesController& controller, std::function<bool()> penMode,
                                       std::unique_ptr<INoteInkSurface> ink, QWidget* parent)
    : QWidget(parent), controller_(controller), penMode_(std::move(penMode)), ink_(std::move(ink))
{
    setFocusPolicy(Qt::StrongFocus);
    editor_ = new RichTextNoteEditor(this);
    editor_->SetModifiedCallback([this] { controller_.MarkTaskNoteModified(); });
    if (ink_) {
        strip_ = new tabstrip::CSimpleTabControl(this);
        strip_->listener = this;
        ink_->Widget()->setParent(this);
        ink_->Widget()->hide();
        ink_->onRecognized = [this](const std::wstring& text) { OnInkRecognized(text); };
        ink_->onModified = [this] { controller_.MarkTaskNoteModified(); };
    }
    // Comes last, so the controller gets a pane whose editor and strip exist already.
    controller_.SetNotePane(this);
}

TaskNotePaneWidget::~TaskNotePaneWidget()
{
    // The strip is a child widget and outlives this destructor's body, so it must lose its pointer
    // to the pane here.
    if (strip_)
        strip_->listener = nullptr;
    controller_.SetNotePane(nullptr);
}

NoteTab TaskNotePaneWidget::ActiveTab() const
{
    return strip_ && strip_->ActiveTab() == 0 ? NoteTab::Ink : NoteTab::Text;
}

void TaskNotePaneWidget::SetNoteText(const std::wstring& text)
{
    editor_->SetNoteText(text);
    SelectNoteTab();
}

std::wstring TaskNotePaneWidget::GetNoteText()
{
    return editor_->GetNoteText();
}

void TaskNotePaneWidget::SetInkNote(const pane::NoteInk& ink)
{
    if (!ink_)
        return;
    // An ink text that cannot be read is tried once more, then left empty.
    if (!ink_->LoadInk(ink.data))
        ink_->LoadInk(ink.data);
    ink_->SetFillColor(ink.fillColor);
    ink_->SetInkColor(ink.textColor);
    ink_->SetPenWidth(ink.penWidth);
    // Read back from the surface instead of copied from the argument, so InkChanged compares two
    // values of the same origin; a form that differs only through loading does not count as an
    // edit.
    writtenInk_ = CurrentInk();
    ink_->Widget()->update();
    SelectNoteTab();
}

void TaskNotePaneWidget::SelectNoteTab()
{
    if (!strip_)
        return;
    const bool hasText = !editor_->GetNoteText().empty();
    const bool hasInk = !ink_->IsInkEmpty();
    // The enum value is used as the tab index, with ink at 0, so its order must match the strip's.
    // An unset pen mode callback counts as off.
    strip_->SetActiveTab(static_cast<int>(ChooseNoteTab(penMode_ && penMode_(), hasText, hasInk)));
}

void TaskNotePaneWidget::ShowNoteEditor()
{
    LayoutNoteTabs();
    editor_->ShowEditor();
}

void TaskNotePaneWidget::ShowNotePlaceholder()
{
    editor_->ShowPlaceholder();
}

void TaskNotePaneWidget::SetBackgroundFile(const std::wstring& path)
{
    if (ink_)
        ink_->SetBackgroundFile(path);
}

void TaskNotePaneWidget::OnInkRecognized(const std::wstring& text)
{
    if (strip_)
        strip_->SetActiveTab(static_cast<int>(NoteTab::Text));
    // Goes to the editor directly: this class's SetNoteText would choose the tab again and could
    // leave the text tab just selected.
    editor_->SetNoteText(text);
    controller_.MarkTaskNoteModified();
    controller_.CommitTaskNote();
}

void TaskNotePaneWidget::LayoutNoteTabs()
{
    // At a width of 480 the content gets 455; below 25 it gets 0 instead of a negative width.
    const QRect content(kContentLeft, 0, std::max(0, width() - kContentLeft), height());
    if (!strip_) {
        editor_->setGeometry(rect());
        return;
    }
    strip_->setGeometry(0, 0, tabstrip::CSimpleTabControl::StripWidth, height());
    const bool inkTab = strip_->ActiveTab() == 0;
    QWidget* shown = inkTab ? ink_->Widget() : static_cast<QWidget*>(editor_);
    QWidget* hidden = inkTab ? static_cast<QWidget*>(editor_) : ink_->Widget();
    shown->setGeometry(content);
    shown->show();
    hidden->hide();
    hidden->setGeometry(QRect());
    update();
}

void TaskNotePaneWidget::EnableNote(bool enable)
{
    setEnabled(enable);
    if (enable)
        ShowNoteEditor();
    else
        ShowNotePlaceholder();
}

void TaskNotePaneWidget::ShowNote(const std::wstring& text)
{
    SetNoteText(text);
}

void TaskNotePaneWidget::ShowInk(const pane::NoteInk& ink)
{
    SetInkNote(ink);
}

bool TaskNotePaneWidget::ReadNote(std::wstring& text)
{
    text = GetNoteText();
    return true;
}

bool TaskNotePaneWidget::InkChanged() const
{
    // Edited since it was loaded (strokes, colours or pen width), and not the
    // ink written to the task already.
    return ink_ && ink_->InkChanged() && CurrentInk() != writtenInk_;
}

pane::NoteInk TaskNotePaneWidget::Ink() const
{
    if (!ink_)
        return {};
    // Reading the ink has an effect despite the const: InkChanged is false afterwards until the
    // ink differs from this copy. Call it to write the ink, not merely to look at it.
    writtenInk_ = CurrentInk(); // handed out to be written to the task
    return writtenInk_;
}

pane::NoteInk TaskNotePaneWidget::CurrentInk() const
{
    // Needs an ink surface; Ink, InkChanged and SetInkNote test for one before they call this.
    pane::NoteInk ink;
    ink.data = ink_->InkText();
    ink.fillColor = ink_->FillColor();
    ink.textColor = ink_->InkColor();
    ink.penWidth = ink_->PenWidth();
    return ink;
}

void TaskNotePaneWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutNoteTabs();
}

void TaskNotePaneWidget::paintEvent(QPaintEvent*)
{
    if (!strip_)
        return;
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, kStripColumn, height()), palette().color(QPalette::Button));
}

void TaskNotePaneWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The ink tab can be active only with a strip, and a strip is made only with an ink surface,
    // so ink_ needs no test. The editor passes the focus on to its control.
    if (ActiveTab() == NoteTab::Ink)
        ink_->Widget()->setFocus();
    else
        editor_->setFocus();
}

} // namespace rux::notes
