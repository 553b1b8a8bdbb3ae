/*
 * Builds two tool bars above a stack that shows either a placeholder or a hosted rich-text
 * control, and carries commands and events between them. Static tables tie a command id to its
 * text key and control code; tool bar clicks and menu choices both end in RunCommand, which looks
 * the id up there. Control events come back through RichTextEvents: changes mark the note
 * modified, and changes, clicks and key releases bring the tool bars back in step through
 * UpdateFormatState. The calls object gets its control in AttachControl, so a note is loaded or
 * read after that.
 */
#include "app/taskui/notes/RichTextNoteEditor.h"

#include "app/taskui/notes/FacePanel.h"
#include "app/taskui/notes/HyperlinkDialog.h"
#include "app/taskui/notes/RichTextEvents.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/frame/ColorButton.h"
#include "platform/host/HostedControlWidget.h"
#include "platform/menus/PopupMenu.h"
#include "platform/richedit/RichTextModule.h"
#include "platform/shell/ShellExecute.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/services/DialogServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <span>

namespace rux::notes {

namespace {

// How a command reaches the control: by its command code (run, enabled,
// checked), or by the editor itself.
struct NoteCommand {
    // Serves as menu item id, as the object name of the tool bar action and as the search key of
    // FindCommand, so one id must mean the same command in every table.
    int id;
    // Null for separators, so the fill loops test the id before they translate the key.
    const wchar_t* key;
    int code; // 0: the editor's own
};

// The main tool bar's commands in order; id 0 is a separator. Open, save and
// numbering are the control module's own functions, reached by their codes.
constexpr std::array<NoteCommand, 23> kMainBar = {{{386, L"sRtfOpen", 12103},
                                                   {387, L"sRtfSave", 12101},
                                                   {0, nullptr, 0},
                                                   {388, L"sRtfCut", 628},
                                                   {389, L"sRtfCopy", 629},
                                                   {390, L"sRtfPaste", 630},
                                                   {0, nullptr, 0},
                                                   {391, L"sRtfUndo", 638},
                                                   {392, L"sRtfRedo", 747},
                                                   {0, nullptr, 0},
                                                   {393, L"sRtfFind", 633},
                                                   {0, nullptr, 0},
                                                   {394, L"sRtfInsDateTime", 770},
                                                   {395, L"sRtfInsPageNum", 719},
                                                   {396, L"sRtfInsPageCount", 752},
                                                   {397, L"sRtfMarkers", 692},
                                                   {0, nullptr, 0},
                                                   {398, L"sRtfHelp", 637},
                                                   {0, nullptr, 0},
                                                   {399, L"sRtfTable", 0},
                                                   {0, nullptr, 0},
                                                   {400, L"sRtfInsPicture", 632},
                                                   {401, L"sRtfHyperlink", 0}}};

// The formatting tool bar's buttons after the font boxes and colour buttons.
constexpr std::array<NoteCommand, 13> kFormatBar = {{{406, L"sRtfBold", 648},
                                                     {407, L"sRtfItalic", 650},
                                                     {408, L"sRtfUnderline", 649},
                                                     {0, nullptr, 0},
                                                     {409, L"sRtfLeft", 772},
                                                     {410, L"sRtfCenter", 657},
                                                     {411, L"sRtfRight", 658},
                                                     {412, L"sRtfJustify", 663},
                                                     {0, nullptr, 0},
                                                     {413, L"sRtfNumber", 12136},
                                                     {415, L"sRtfBullets", 729},
                                                     {416, L"sRtfIncrease", 659},
                                                     {417, L"sRtfDecrease", 785}}};

// The table menu's commands and the context menu's.
constexpr std::array<NoteCommand, 4> kTableMenu = {
    {{488, L"miInsertTable", 694}, {489, L"miInsertRow", 695}, {490, L"miInsertCol", 704}, {491, L"miDelCells", 698}}};
// Reuses ids of the main bar with captions of its own, so a choice here runs the same command as
// the button.
constexpr std::array<NoteCommand, 5> kContextMenu = {{{388, L"miCut", 628},
                                                      {389, L"miCopy", 629},
                                                      {390, L"miPaste", 630},
                                                      {0, nullptr, 0},
                                                      {401, L"miRTFHyperlink", 0}}};

// Open, save and numbering are functions of the control's module.
bool IsModuleCommand(int code)
{
    // These codes go to the richedit module functions with the raw control instead of through
    // calls_. RunCommand and UpdateFormatState both ask here, so a further module command needs
    // its code in this test to be run and shown correctly.
    return code == 12101 || code == 12103 || code == 12136;
}

// Tells ShowMenu which menu to fill; it is no command and stands in no table.
constexpr int kTableMenuId = 487;
// This id and the next three repeat entries of kMainBar, and RunCommand singles them out; a
// changed id must be changed in both places.
constexpr int kOpenId = 386;
constexpr int kTableId = 399;
constexpr int kPictureId = 400;
constexpr int kHyperlinkId = 401;
// The colour buttons are wired by their own signals, so their ids are missing from the command
// tables and FindCommand returns null for them.
constexpr int kBackColorId = 404;
constexpr int kTextColorId = 405;

// Id 0 does not give null: it finds the first separator of kMainBar. Callers therefore test for
// code 0 as well as for null.
const NoteCommand* FindCommand(int id)
{
    // The context menu needs no search of its own, because its ids 388, 389, 390 and 401 are all
    // in kMainBar.
    for (std::span<const NoteCommand> list :
         {std::span<const NoteCommand>(kMainBar), std::span<const NoteCommand>(kFormatBar),
          std::span<const NoteCommand>(kTableMenu)})
        for (const NoteCommand& command : list)
            if (command.id == id)
                return &command;
    return nullptr;
}

QString Tr(const std::wstring& key)
{
    return QString::fromStdWString(dialogs::TranslateText(key));
}

// A command's text is its tool tip, a line break and its caption.
std::pair<QString, QString> CaptionAndTip(const wchar_t* key)
{
    // The pair comes back as caption first, the reverse of the order in the text. For "Make
    // bold\nBold" the break is at 9, so mid(10) gives the caption "Bold" and left(9) the tip "Make
    // bold". Without a break the whole text serves as both.
    const QString text = Tr(key);
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
    return {lineBreak < 0 ? text : text.mid(lineBreak + 1), lineBreak < 0 ? text : text.left(lineBreak)};
}

template <typename Item>
void SetCommandTexts(Item* item, const wchar_t* key)
{
    const auto [caption, tip] = CaptionAndTip(key);
    item->setText(caption);
    item->setToolTip(tip);
}

// Opens a link's target through the desktop; false when nothing opened it.
// A program or a file that would run opens only after the user agreed.
bool OpenTarget(const std::wstring& target, bool* declined = nullptr)
{
    SHELLEXECUTEINFOW info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = target.c_str();
    const BOOL opened = ShellExecuteExW(&info);
    // Keeps a refused start apart from a failed one, so that a caller can stay silent when the
    // user said no.
    if (declined)
        *declined = reinterpret_cast<intptr_t>(info.hInstApp) == SE_ERR_ACCESSDENIED;
    return opened != FALSE;
}

} // namespace

RichTextNoteEditor::RichTextNoteEditor(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Creates the bars that the next lines put into the layout, so it has to run first.
    BuildToolBars();
    layout->addWidget(mainBar_);
    layout->addWidget(formatBar_);
    stack_ = new QStackedWidget(this);
    placeholder_ = new FacePanel(stack_);
    placeholder_->setFrameShape(QFrame::Box);
    // The first page of a QStackedWidget becomes the current one, so the placeholder shows until
    // AttachControl brings in a control.
    stack_->addWidget(placeholder_);
    layout->addWidget(stack_, 1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowMenu(0, mapToGlobal(at)); });
}

RichTextNoteEditor::~RichTextNoteEditor()
{
    // The control's widget is a child and is destroyed later, by the QWidget base. Cutting the
    // events first keeps the control from calling into an editor that is half gone.
    DisconnectEvents();
}

void RichTextNoteEditor::BuildToolBars()
{
    auto addCommands = [this](QToolBar* bar, const auto& commands) {
        for (const NoteCommand& command : commands) {
            if (command.id == 0) {
                bar->addSeparator();
                continue;
            }
            QAction* action = bar->addAction(QString());
            SetCommandTexts(action, command.key);
            // UpdateFormatState finds the command of an action through this name. Separators and
            // embedded widgets get no name, which reads as id 0 there and is skipped.
            action->setObjectName(QString::number(command.id));
            const int id = command.id;
            connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        }
    };
    mainBar_ = new QToolBar(Tr(L"sRtfMainToolbar"), this);
    addCommands(mainBar_, kMainBar);
    formatBar_ = new QToolBar(Tr(L"sRtfFormatingToolbar"), this);
    fontNames_ = new QComboBox(formatBar_);
    fontNames_->setFixedWidth(200);
    fontNames_->setToolTip(CaptionAndTip(L"sRtfFont").second);
    // Each family the screen offers, once, sorted.
    QStringList families = QFontDatabase::families();
    // The sorted order matters beyond looks: UpdateFormatState takes the first family that begins
    // with the caret's font name, and sorting puts "Arial" ahead of "Arial Black".
    families.removeDuplicates();
    families.sort(Qt::CaseInsensitive);
    fontNames_->addItems(families);
    fontSizes_ = new QComboBox(formatBar_);
    fontSizes_->setFixedWidth(50);
    fontSizes_->setToolTip(CaptionAndTip(L"sRtfFontSize").second);
    for (int size = 6; size <= 63; ++size)
        fontSizes_->addItem(QString::number(size));
    formatBar_->addWidget(fontNames_);
    formatBar_->addSeparator();
    formatBar_->addWidget(fontSizes_);
    formatBar_->addSeparator();
    // QComboBox emits activated for a user's choice only, not for setCurrentIndex.
    // UpdateFormatState can therefore set both boxes without applying a font to the text.
    connect(fontNames_, &QComboBox::activated, this, [this] { OnFontChange(); });
    connect(fontSizes_, &QComboBox::activated, this, [this] { OnFontChange(); });
    backColor_ = new frame::ColorButton(kBackColorId, QIcon(), formatBar_);
    SetCommandTexts(backColor_, L"sRtfBackColor");
    textColor_ = new frame::ColorButton(kTextColorId, QIcon(), formatBar_);
    SetCommandTexts(textColor_, L"sRtfFontColor");
    formatBar_->addWidget(backColor_);
    formatBar_->addWidget(textColor_);
    formatBar_->addSeparator();
    connect(backColor_, &frame::ColorButton::ColorChangedFinally, this, [this](long color, UINT) {
        calls_.SetBackColor(static_cast<COLORREF>(color));
        MarkModified();
    });
    connect(textColor_, &frame::ColorButton::ColorChangedFinally, this, [this](long color, UINT) {
        calls_.SetTextColor(static_cast<COLORREF>(color));
        MarkModified();
    });
    // Has to come before the loop below, which reaches only buttons that exist by then. The font
    // boxes are no buttons and keep their focus policy, which is why OnFontChange hands the focus
    // back itself.
    addCommands(formatBar_, kFormatBar);
    // A click on a button leaves the keys with the text: a typed space must not press the button again.
    for (QToolBar* bar : {mainBar_, formatBar_})
        for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
            button->setFocusPolicy(Qt::NoFocus);
}

bool RichTextNoteEditor::CreateControl()
{
    QWidget* widget = host::MakeHostedControlWidget(kRichTextClassId, {}, stack_);
    if (!widget)
        return false;
    CComPtr<IDispatch> control;
    if (IUnknown* unknown = host::HostedControlOfWidget(widget))
        unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&control));
    // A widget whose control offers no IDispatch is of no use here; it is deleted and the editor
    // keeps whatever it showed before.
    if (!control) {
        delete widget;
        return false;
    }
    AttachControl(widget, control);
    return true;
}

void RichTextNoteEditor::AttachControl(QWidget* widget, IDispatch* control)
{
    // The old control's events are cut before its widget is deleted. Passing the same widget again
    // keeps the widget and only renews the connection.
    DisconnectEvents();
    if (controlWidget_ && controlWidget_ != widget)
        delete controlWidget_;
    controlWidget_ = widget;
    widget->setParent(stack_);
    stack_->addWidget(widget);
    calls_.Attach(control);
    calls_.SetCreated(true);
    ConnectEvents();
    ShowEditor();
    // Set after the events are connected, so a change reported during the attaching does not
    // refresh the tool bars; the call below does that once at the end.
    created_ = true;
    UpdateFormatState();
}

void RichTextNoteEditor::ConnectEvents()
{
    // The sink starts with a reference count of 1, which belongs to the editor and is given back
    // by Release in DisconnectEvents.
    events_ = new RichTextEvents(*this);
    events_->Connect(calls_.Control());
}

void RichTextNoteEditor::DisconnectEvents()
{
    if (!events_)
        return;
    // The order matters: Disconnect ends the subscription, Detach clears the pointer to the editor
    // in case something else still holds the sink, and Release drops the editor's own reference,
    // after which the sink may be gone. Clearing events_ makes a second call harmless.
    events_->Disconnect();
    events_->Detach();
    events_->Release();
    events_ = nullptr;
}

void RichTextNoteEditor::SetNoteText(const std::wstring& text)
{
    calls_.SetText(text.empty() ? std::wstring(kEmptyRichText) : text);
    calls_.Run(rtf::kRefresh);
}

std::wstring RichTextNoteEditor::GetNoteText()
{
    calls_.SelectFormat(3);
    std::wstring text = calls_.Text();
    // Rich text has markup even when nobody typed anything, so its length alone does not show an
    // empty note. With no text in the control, 300 characters of markup give an empty note, while
    // 2000 or more are kept, as for a lone picture.
    if (!calls_.HoldsText() && text.size() < kFormattingOnlyLimit)
        return {};
    return text;
}

void RichTextNoteEditor::ShowEditor()
{
    // Without a control the placeholder stays the current page.
    if (controlWidget_)
        stack_->setCurrentWidget(controlWidget_);
}

void RichTextNoteEditor::ShowPlaceholder()
{
    stack_->setCurrentWidget(placeholder_);
}

bool RichTextNoteEditor::ShowsPlaceholder() const
{
    return stack_->currentWidget() == placeholder_;
}

void RichTextNoteEditor::UpdateFormatState()
{
    if (!calls_)
        return;
    long line = 0;
    long column = 0;
    if (calls_.Caret(line, column)) {
        // Keeps the column handed to Position from going below zero: columns 0 and 1 both ask for
        // 0, and column 5 asks for 4.
        if (column == 0)
            column = 1;
        const long position = calls_.Position(line, column - 1);
        const TextFont font = calls_.FontAt(position);
        COLORREF text = 0;
        COLORREF background = 0;
        if (richedit::ColorsAt(calls_.Control(), position, &text, &background)) {
            textColor_->SetColor(static_cast<long>(text));
            backColor_->SetColor(static_cast<long>(background));
        }
        // A prefix match, so "Arial" would also select "Arial Black" if no plain "Arial" came
        // first. An empty or unknown name leaves -1, which clears the box rather than showing a
        // wrong font; a size outside the list does the same through findText.
        int name = -1;
        for (int index = 0; !font.name.empty() && index < fontNames_->count() && name < 0; ++index)
            if (fontNames_->itemText(index).startsWith(QString::fromStdWString(font.name), Qt::CaseInsensitive))
                name = index;
        fontNames_->setCurrentIndex(name);
        fontSizes_->setCurrentIndex(fontSizes_->findText(QString::number(font.size)));
    }
    for (QToolBar* bar : {mainBar_, formatBar_})
        for (QAction* action : bar->actions()) {
            const NoteCommand* command = FindCommand(action->objectName().toInt());
            if (!command || command->code == 0)
                continue;
            IUnknown* control = calls_.Control();
            const bool module = IsModuleCommand(command->code);
            const bool checked = module ? richedit::ModuleCommandChecked(control, command->code)
                                        : calls_.Checked(command->code);
            action->setEnabled(module ? richedit::ModuleCommandEnabled(control, command->code)
                                      : calls_.Enabled(command->code));
            // Comes before setChecked because Qt shows a check only on a checkable action. When
            // bold ends, the action is still checked and so stays checkable for this pass, which
            // clears it; the next pass makes it a plain button again.
            action->setCheckable(checked || action->isChecked());
            action->setChecked(checked);
        }
}

void RichTextNoteEditor::RunCommand(int id)
{
    if (id == kTableId) {
        // The choice comes back into RunCommand with an id from 488 to 491, which passes the
        // special cases and runs by its code.
        ShowMenu(kTableMenuId, mapToGlobal(QPoint(304, 0)));
        return;
    }
    if (id == kHyperlinkId) {
        OnHyperlink();
        return;
    }
    const NoteCommand* command = FindCommand(id);
    if (!command || command->code == 0)
        return;
    if (IsModuleCommand(command->code))
        richedit::RunModuleCommand(calls_.Control(), command->code);
    else
        calls_.Run(command->code);
    // These two mark the note here; for other commands the mark comes with the change event
    // through OnTextChanged.
    if (id == kOpenId || id == kPictureId) {
        MarkModified();
        UpdateFormatState();
    }
}

void RichTextNoteEditor::ShowMenu(int menuId, const QPoint& at)
{
    // The menu items carry the command ids, and TrackPopup's 0 stands for no choice, which is free
    // because id 0 is used for separators alone. Any menuId other than kTableMenuId gives the
    // context menu.
    HMENU menu = CreatePopupMenu();
    auto fill = [menu](const auto& commands) {
        for (const NoteCommand& command : commands) {
            if (command.id == 0)
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            else
                AppendMenuW(menu, MF_STRING, UINT(command.id), CaptionAndTip(command.key).first.toStdWString().c_str());
        }
    };
    if (menuId == kTableMenuId)
        fill(kTableMenu);
    else
        fill(kContextMenu);
    menus::PopupRequest request;
    request.menu = menu;
    request.at = at;
    request.parent = this;
    const UINT chosen = menus::TrackPopup(request);
    // The chosen id is all that is still needed, so the menu is freed before the command runs; a
    // command may open a dialog and stay there for long.
    DestroyMenu(menu);
    if (chosen != 0)
        RunCommand(int(chosen));
}

void RichTextNoteEditor::OnHyperlink()
{
    std::wstring text;
    std::wstring target;
    calls_.LinkAtCaret(1, text, target);
    HyperlinkDialog dialog;
    // The dialog starts with the selected text as the link's name and the target found at the
    // caret; the text that LinkAtCaret returns is not used.
    dialog.linkName = calls_.SelectedText();
    dialog.hyperlink = target;
    if (dialog.DoModal(window()) != IDOK)
        return;
    calls_.InsertLink(dialog.linkName, dialog.hyperlink);
}

void RichTextNoteEditor::OnFontChange()
{
    const std::wstring name = fontNames_->currentText().toStdWString();
    bool readable = false;
    int size = fontSizes_->currentText().toInt(&readable);
    // An empty size box, as UpdateFormatState leaves it for a size outside 6 to 63, counts as 8.
    if (fontSizes_->currentText().isEmpty() || !readable)
        size = 8;
    calls_.SetFont(name, size);
    FocusControl();
}

void RichTextNoteEditor::FocusControl()
{
    if (!controlWidget_ || ShowsPlaceholder())
        return;
    // The control's own window takes the focus and gives it to its text.
    if (HWND window = host::HostedControlWindowOfWidget(controlWidget_))
        SetFocus(window);
    else
        controlWidget_->setFocus();
}

void RichTextNoteEditor::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    FocusControl();
}

void RichTextNoteEditor::OpenLinkAtCaret()
{
    const long position = calls_.CaretPosition();
    calls_.MoveCaret(position - 1);
    // The link is looked up with the word before the old caret position selected, and that
    // selection remains afterwards, also when there is no link.
    calls_.Run(rtf::kSelectWord);
    std::wstring text;
    std::wstring target;
    calls_.LinkAtCaret(0, text, target);
    if (target.empty())
        return;
    bool declined = false;
    if (!OpenTarget(target, &declined) && !declined)
        MessageBoxW(nullptr, dialogs::TranslateText(L"sCannotExecuteFile").c_str(),
                    dialogs::TranslateText(L"sGanttChart").c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void RichTextNoteEditor::MarkModified()
{
    if (modified_)
        modified_();
}

void RichTextNoteEditor::OnTextChanged()
{
    MarkModified();
    // False until AttachControl has finished; the modified mark above does not wait for it.
    if (created_)
        UpdateFormatState();
}

// A click or a key that only moves the caret or selects changes nothing; every
// edit, typing and formatting included, comes as the control's change event.
void RichTextNoteEditor::OnTextClick()
{
    UpdateFormatState();
}

void RichTextNoteEditor::OnTextDblClick()
{
    OpenLinkAtCaret();
}

void RichTextNoteEditor::OnTextKeyUp(int, int)
{
    UpdateFormatState();
}

void RichTextNoteEditor::OnHyperlinkClick(const std::wstring& target, const std::wstring&)
{
    // Nothing is said when it does not open.
    if (!target.empty())
        OpenTarget(target);
}

} // namespace rux::notes
