/*
 * Shows the selected tasks' values in a pane and writes the user's changes back to them. Values
 * come in through ShowSelection, which reads them with ReadShownValues and fills the controls
 * while loading_ is set, so that the change handlers ignore what the filling itself sets off.
 * Changes go out through the Commit, Choose, Toggle and ChangeColor methods, which build a
 * TaskEdits for the selection of that moment. Typed name and duration text waits behind nameTyped_
 * and durationTyped_ until it is applied or dropped. OnInitDialog makes the extra boxes, date
 * fields and grid that the other methods work on.
 */
#include "app/taskui/pane/TaskInfoPane.h"

#include "app/taskui/pane/ResourceGrid.h"
#include "app/taskui/pane/TaskEdits.h"
#include "app/taskui/pane/TaskPanesController.h"

#include "common/text/PercentChoices.h"
#include "controls/combobox/ColorSwatch.h"
#include "controls/combobox/MultiColumnComboBox.h"
#include "controls/datetimefield/RuxDateTimeCtrl.h"
#include "platform/choosers/ChooserServices.h"
#include "platform/controls/ImageList.h"
#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/ArtResources.h"
#include "platform/win/services/LocalClock.h"
#include "platform/win/windows/MessageText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <cwctype>
#include <utility>

using rux::common::kPercentChoiceCount;
using rux::common::PercentChoiceText;
using rux::common::PercentChoiceToValue;
using rux::common::PercentValueToChoice;

namespace rux::pane {

namespace {

constexpr int kPercentPictures = 5056;
constexpr int kPriorityPictures = 5057;
// Magenta pixels of the picture strips become transparent in the image lists.
constexpr COLORREF kPictureMask = 0xFF00FF;

// Positions are dialog units, turned into pixels by the dialog. The hidden labels carry the ids
// kPriority and kPercent, so ItemRect of those ids gives the places where the picture boxes go.
dialogs::DialogTemplate PaneTemplate()
{
    using namespace dialogs;
    using P = TaskInfoPane;
    DialogTemplate pane;
    pane.id = P::kTemplateId;
    pane.width = 125;
    pane.height = 392;
    pane.child = true;
    pane.resizable = true;
    auto wide = [](ControlTemplate control) {
        control.anchor = Anchor::FillWidth();
        return control;
    };
    // The two picture boxes are made when the pane opens; their places are kept by hidden labels.
    auto place = [&](int id, DialogRect rect) {
        ControlTemplate control = wide(StaticText(id, L"", rect));
        control.hidden = true;
        return control;
    };
    pane.controls = {
        StaticText(-1, L"diName", {7, 7, 111, 8}),
        wide(EditBox(P::kName, {7, 17, 111, 13}, ES_AUTOHSCROLL | WS_TABSTOP)),
        StaticText(-1, L"diPriority", {7, 35, 111, 8}),
        place(P::kPriority, {7, 45, 111, 14}),
        StaticText(-1, L"diStartDate", {7, 64, 111, 8}),
        wide(Control(ControlKind::DateTime, P::kStart, {7, 74, 111, 14}, DTS_SHORTDATEFORMAT | WS_TABSTOP)),
        StaticText(-1, L"diDueDate", {7, 93, 111, 8}),
        wide(Control(ControlKind::DateTime, P::kFinish, {7, 103, 111, 14}, DTS_SHORTDATEFORMAT | WS_TABSTOP)),
        StaticText(-1, L"diComplete", {7, 122, 111, 8}),
        place(P::kPercent, {7, 132, 111, 14}),
        StaticText(-1, L"diDuration", {7, 151, 111, 8}),
        wide(EditBox(P::kDuration, {7, 161, 111, 13}, ES_AUTOHSCROLL | WS_TABSTOP)),
        CheckBox(P::kMilestone, L"digMilestone", {7, 180, 111, 10}, BS_AUTOCHECKBOX | WS_TABSTOP),
        StaticText(-1, L"ditbResources", {7, 196, 111, 8}),
        Control(ControlKind::Hosted, P::kResources, {7, 206, 111, 105}, WS_TABSTOP,
                L"{71146838-020D-4D16-80FD-6ACE384B66DF}"),
        CheckBox(P::kAutomatic, L"digAutomatic", {7, 320, 111, 10}, BS_AUTOCHECKBOX | WS_TABSTOP),
        StaticText(-1, L"digColor", {7, 355, 60, 8}),
        Button(P::kChange, L"digChange", {7, 372, 60, 14}, WS_TABSTOP),
    };
    return pane;
}

// The caller owns the list and must destroy it. If the bitmap cannot be loaded, the list comes
// back without pictures. ImageList_AddMasked copies the pixels, cutting the strip into 16-pixel
// pictures, so the bitmap can be deleted at once.
HIMAGELIST PictureList(int id)
{
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 10, 0);
    if (HBITMAP strip = gdi::LoadBitmapResource("app", id)) {
        ImageList_AddMasked(list, strip, kPictureMask);
        DeleteObject(strip);
    }
    return list;
}

// The focus leaves for a menu of the same window (the menu bar, a popup menu): the command chosen there
// decides what becomes of a typed text (undo and redo drop it, any other command applies it first), and
// closing the menu without a command gives the focus back to the box with the text still typed.
bool LeavesForMenu(const QFocusEvent& event)
{
    return event.reason() == Qt::PopupFocusReason || event.reason() == Qt::MenuBarFocusReason;
}

// A box's label as the pane shows it, without its colon.
std::wstring BoxName(const wchar_t* labelKey)
{
    std::wstring name = dialogs::TranslateText(labelKey);
    // Trailing colons and spaces go in whatever order they stand: "Name : " loses the space, the
    // colon and the other space and becomes "Name".
    while (!name.empty() && (name.back() == L':' || std::iswspace(name.back())))
        name.pop_back();
    return name;
}

} // namespace

// Enter, F2 and leaving the name or duration box apply the text; leaving it for a menu does not.
class TaskInfoPane::EditKeys : public QObject {
public:
    explicit EditKeys(TaskInfoPane& pane) : pane_(pane) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter is installed on the name and duration boxes alone, so a watched object that
        // is not the name box is the duration box.
        const bool name = watched == pane_.Item(kName);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
                name ? pane_.CommitName() : pane_.CommitDuration();
                // Returning true keeps the key from the box, and so from what the dialog would
                // otherwise do with it.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && !LeavesForMenu(*static_cast<QFocusEvent*>(event))) {
            name ? pane_.CommitName() : pane_.CommitDuration();
            // After leaving the name box, the caret at 0 makes a name longer than the box show its
            // beginning. The event still goes on to the box below, which needs it to end its own
            // focus state.
            if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && name)
                edit->setCursorPosition(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TaskInfoPane& pane_;
};

TaskInfoPane::TaskInfoPane(TaskPanesController& controller)
    : Dialog(PaneTemplate()), controller_(controller), keys_(std::make_unique<EditKeys>(*this))
{
    controller_.SetInfoView(this);
}

TaskInfoPane::~TaskInfoPane()
{
    // The controller lets go of the pane first, so it cannot call into a pane that is being taken
    // down. The window goes next, while OnDestroy of this class can still be reached; in the base
    // destructor it could not. The image lists go last, because the boxes in the window hold their
    // bare handles.
    controller_.SetInfoView(nullptr);
    DestroyWindow();
    ImageList_Destroy(priorityImages_);
    ImageList_Destroy(percentImages_);
}

// Made anew for each change, so an edit goes to the tasks selected now and not to those selected
// when the pane was last filled.
TaskEdits TaskInfoPane::Edits() const
{
    return TaskEdits(controller_.Chart(), controller_.Selection());
}

bool TaskInfoPane::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    // Needed before a duration is shown or parsed, since both use these letters.
    letters_ = taskui::TranslatedUnitLetters();
    MakeImageBoxes();
    // A child of the window, so Qt deletes it along with the window. It is not part of the
    // template, which is why its place is mapped from dialog units by hand and EnableControls
    // names it separately.
    swatch_ = new combobox::ColorSwatch(Window());
    swatch_->setGeometry(MapDialogRect({70, 352, 35, 15}, BaseUnits()));
    swatch_->show();
    for (int id : {kName, kDuration})
        if (auto* edit = ItemAs<QLineEdit>(id)) {
            edit->installEventFilter(keys_.get());
            // A text typed, pasted or cut marks the document changed before it is applied; a key that
            // changes no text (a modifier, an arrow, the one closing the program) marks nothing.
            QObject::connect(edit, &QLineEdit::textEdited, Window(), [this, id] {
                (id == kName ? nameTyped_ : durationTyped_) = true;
                // Qt sends textEdited for the user's own changes and not for setText, so text put
                // in by the program through setText sets no typed flag.
                if (IDocumentData* document = controller_.Document())
                    document->put_IsModified(VARIANT_TRUE);
            });
        }
    start_ = std::make_unique<datetimefield::RuxDateTimeCtrl>();
    finish_ = std::make_unique<datetimefield::RuxDateTimeCtrl>();
    start_->Attach(ItemAs<dialogs::DateTimeControl>(kStart));
    finish_->Attach(ItemAs<dialogs::DateTimeControl>(kFinish));
    // A date typed that is no whole date in the field's form is named as it is refused: the pane has no OK.
    for (const auto& [id, label] : {std::pair{kStart, L"diStartDate"}, std::pair{kFinish, L"diDueDate"}})
        if (auto* picker = ItemAs<dialogs::DateTimeControl>(id))
            picker->refused = [this, picker, label](const QString& typed) {
                // The field's own format in capitals becomes the example: dd.MM.yyyy is shown as
                // DD.MM.YYYY.
                const QString advice = QString::fromStdWString(dialogs::TranslateText(L"sTypeDateAs"))
                                           .arg(picker->displayFormat().toUpper());
                SayRefused(label, typed.toStdWString(), advice.toStdWString());
            };
    grid_ = std::make_unique<ResourceGrid>(Item(kResources), controller_.Resources());
    Window()->setContextMenuPolicy(Qt::PreventContextMenu);
    // Nothing can be edited until ShowSelection has filled the pane for a selection.
    EnableControls(false);
    return result;
}

void TaskInfoPane::OnDestroy()
{
    // The grid and the date fields work on controls of this window, so they are released before
    // the base class does its part. OnSize and ShowSelection test grid_ for null.
    grid_.reset();
    start_.reset();
    finish_.reset();
    Dialog::OnDestroy();
}

void TaskInfoPane::MakeImageBoxes()
{
    priorityImages_ = PictureList(kPriorityPictures);
    percentImages_ = PictureList(kPercentPictures);
    // Makes one box outside the template. The image list is only lent to the box; the pane keeps
    // the handle and destroys it in its destructor.
    auto make = [this](int id, HIMAGELIST images, int count, auto text) {
        auto* box = new combobox::MultiColumnComboBox(Window());
        box->imageList = images;
        box->SetColumnCount(1);
        // Entry 0 has no picture, so the pictures run one behind the entries: entry 3 shows
        // picture 2.
        for (int index = 0; index < count; ++index) {
            box->addItem(QString::fromStdWString(text(index)));
            if (index > 0)
                box->SetItemImage(index, index - 1);
        }
        box->setFont(Window()->font());
        box->show();
        // Qt sends activated only when the user picks an entry, also when it is the one already
        // current. Calls of setCurrentIndex in this class therefore do not come back here.
        QObject::connect(box, &QComboBox::activated, Window(),
                         [this, id](int index) { id == kPriority ? ChoosePriority(index) : ChoosePercent(index); });
        return box;
    };
    // Entry 0 is the text for no priority; entry 2, for example, takes the text under the key
    // "sPriority2".
    priority_ = make(kPriority, priorityImages_, kPriorityCount, [](int index) {
        return index == 0 ? dialogs::TranslateText(L"sNone")
                          : dialogs::TranslateText(L"sPriority" + std::to_wstring(index));
    });
    percent_ = make(kPercent, percentImages_, kPercentChoiceCount,
                    [](int index) { return std::wstring(PercentChoiceText(index)); });
    // Tab order: name, priority, start ... percent, duration.
    QWidget::setTabOrder(Item(kName), priority_);
    // The two boxes are made after the template's controls and would otherwise come last in the
    // tab order. Each call links one pair, so finish keeps the place after start that the template
    // gives it.
    QWidget::setTabOrder(priority_, Item(kStart));
    QWidget::setTabOrder(Item(kFinish), percent_);
    QWidget::setTabOrder(percent_, Item(kDuration));
    PlaceImageBoxes();
}

// Copies the places of the hidden labels. The null tests allow a size change to arrive before the
// boxes are made.
void TaskInfoPane::PlaceImageBoxes()
{
    if (priority_)
        priority_->setGeometry(ItemRect(kPriority));
    if (percent_)
        percent_->setGeometry(ItemRect(kPercent));
}

void TaskInfoPane::OnSize(int width, int height)
{
    // The base class goes first, so that the labels' places are up to date when the boxes copy
    // them.
    Dialog::OnSize(width, height);
    PlaceImageBoxes();
    if (grid_)
        grid_->FitTo(width);
}

void TaskInfoPane::EnableControls(bool enable)
{
    for (int id : {kName, kStart, kFinish, kDuration, kMilestone, kResources, kChange, kAutomatic})
        EnableItem(id, enable);
    // These three are not template items. EnableItem with kPriority or kPercent would reach only
    // the hidden label.
    for (QWidget* widget :
         {static_cast<QWidget*>(priority_), static_cast<QWidget*>(percent_), static_cast<QWidget*>(swatch_)})
        if (widget)
            widget->setEnabled(enable);
}

void TaskInfoPane::ShowNoTask()
{
    // Without this, text typed for the former selection could be applied to the next one.
    DropTypedText();
    EnableControls(false);
}

// Each box is committed only if text was typed in it. Text that is refused keeps its flag, so it
// is still waiting after this call.
void TaskInfoPane::ApplyTypedText()
{
    if (nameTyped_)
        CommitName();
    if (durationTyped_)
        CommitDuration();
}

// Clears the flags and leaves the boxes as they are; the next ShowSelection whose mask covers the
// field replaces the text.
void TaskInfoPane::DropTypedText()
{
    nameTyped_ = false;
    durationTyped_ = false;
}

// Refreshes only the fields the mask names, though the enabled state and the milestone box are set
// on each call. Returns S_FALSE while there is no window to fill.
HRESULT TaskInfoPane::ShowSelection(LONG mask)
{
    if (!HasWindow())
        return S_FALSE;
    ShownTaskValues values;
    HRESULT hr = ReadShownValues(controller_.Selection(), mask, values);
    // Returned before a control is touched, so a failed read leaves the pane showing what it
    // showed.
    if (FAILED(hr))
        return hr;
    // Stays set until the filling is done. A return added between here and the reset would leave
    // the pane ignoring the user's changes from then on.
    loading_ = true;
    EnableControls(true);
    // One summary task in the selection is enough to turn these off, along with the percent box.
    // Name, priority and colour stay open. This must follow EnableControls, which has just turned
    // everything on.
    for (int id : {kMilestone, kResources, kStart, kFinish, kDuration})
        EnableItem(id, !values.summary);
    percent_->setEnabled(!values.summary);
    if (mask & tpStartDate)
        ShowDate(false, values.start, values.startDiffers);
    if (mask & tpEndDate)
        ShowDate(true, values.end, values.endDiffers);
    // A text the user is typing stays: Enter or leaving the box applies it to these tasks.
    if ((mask & (tpDuration | tpDurationUnit)) && !durationTyped_)
        ShowDuration(values);
    if (mask & tpPriority)
        ShowPriority(values.priority, values.priorityDiffers);
    if (mask & tpPercentComplete)
        ShowPercent(values.percent, values.percentDiffers);
    if ((mask & tpName) && !nameTyped_)
        SetItemText(kName, values.nameDiffers ? std::wstring() : values.name);
    if (mask & tpAppearance)
        ShowColor(values.color, values.inheritedColor, values.colorDiffers);
    if ((mask & tpResources) && grid_)
        grid_->Reload();
    CheckButton(kMilestone, values.milestone ? 1 : 0);
    loading_ = false;
    return S_OK;
}

void TaskInfoPane::ShowDate(bool finish, DATE date, bool differs)
{
    // A fresh field each time: a field once blank would otherwise stay blank.
    auto& field = finish ? finish_ : start_;
    field = std::make_unique<datetimefield::RuxDateTimeCtrl>();
    field->Attach(ItemAs<dialogs::DateTimeControl>(finish ? kFinish : kStart));
    LONG format = 0;
    // Without a chart the format stays 0.
    if (IGanttChartControl* chart = controller_.Chart())
        chart->get_DefaultDateFormat(&format);
    field->dateFormat = static_cast<int>(format);
    field->SetDateShown();
    // A blank field stands for differing dates. CommitStart and CommitFinish test for it with
    // EmptyShown, so a blank is never written to the tasks.
    if (differs) {
        field->SetEmpty();
        return;
    }
    // A task without a date shows today.
    if (date != 0)
        field->LoadDate({date});
    else if (dialogs::DateTimeControl* picker = field->Control())
        picker->SetValue(QDateTime(win::LocalDateTimeNow().date(), QTime(0, 0)));
}

void TaskInfoPane::ShowDuration(const ShownTaskValues& values)
{
    // The first task's duration is kept even when the box stays blank because the tasks differ.
    days_ = values.duration;
    unit_ = values.unit;
    SetItemText(kDuration, values.durationDiffers ? std::wstring()
                                                  : taskui::FormatDurationText({days_, unit_}, letters_, Parameters()));
}

IParametersMap* TaskInfoPane::Parameters() const
{
    CComPtr<IParametersMap> parameters;
    if (IDocumentData* document = controller_.Document())
        document->get_ParametersMap(&parameters);
    // The document keeps its map; the pane only borrows it.
    return parameters;
}

// The blank entry that stands for differing values is the one extra item at index 0, so the count
// alone tells whether it is there. Removing it moves the other entries down by one, back to their
// normal indexes.
bool TaskInfoPane::DropBlankEntry(combobox::MultiColumnComboBox* box, int count)
{
    if (box->count() != count + 1)
        return false;
    box->removeItem(0);
    return true;
}

void TaskInfoPane::ShowPriority(RuxPriority priority, bool differs)
{
    // Dropped before each fill, so two blanks never pile up and the priority's number is again the
    // index of its entry.
    DropBlankEntry(priority_, kPriorityCount);
    if (differs) {
        priority_->insertItem(0, QString());
        priority_->setCurrentIndex(0);
        return;
    }
    priority_->setCurrentIndex(static_cast<int>(priority));
}

void TaskInfoPane::ShowPercent(LONG percent, bool differs)
{
    // Same scheme as the priority box, except that the entry's index comes from
    // PercentValueToChoice and not from the value itself.
    DropBlankEntry(percent_, kPercentChoiceCount);
    if (differs) {
        percent_->insertItem(0, QString());
        percent_->setCurrentIndex(0);
        return;
    }
    percent_->setCurrentIndex(PercentValueToChoice(percent));
}

// Automatic means that all the selected tasks have kDefaultColor. The swatch then shows the
// inherited colour, as kDefaultColor is a marker and no colour to paint. inherited_ is kept for
// ToggleAutomatic and ChangeColor.
void TaskInfoPane::ShowColor(LONG color, LONG inherited, bool differs)
{
    color_ = differs ? kNeutralColor : color;
    inherited_ = inherited;
    automatic_ = !differs && color == kDefaultColor;
    CheckButton(kAutomatic, automatic_ ? 1 : 0);
    swatch_->SetColor(static_cast<COLORREF>(automatic_ ? inherited_ : color_));
}

// Enter and then leaving the box both end up here. The first call takes the typed flag, so the
// second finds it cleared and writes nothing.
void TaskInfoPane::CommitName()
{
    if (loading_ || controller_.Selection().empty())
        return;
    // Cleared first: the edit's own events may ask for the typed text again.
    if (!std::exchange(nameTyped_, false))
        return;
    const std::wstring name = ItemText(kName);
    if (name.empty()) {
        // A task keeps a name: an emptied box is refused with a word and stays as the user left it.
        nameTyped_ = true;
        SayRefused(L"diName", name, dialogs::TranslateText(L"sNameEmpty"));
        return;
    }
    Edits().SetName(name);
}

// Leaving the box without typing writes nothing and only shows the duration afresh. That matters
// when the box is blank for differing tasks: the blank is not parsed as a duration.
void TaskInfoPane::CommitDuration()
{
    if (loading_ || controller_.Selection().empty())
        return;
    if (std::exchange(durationTyped_, false)) {
        const std::wstring text = ItemText(kDuration);
        const auto typed = taskui::ParseDurationText(text, letters_, duDay, Parameters());
        if (!typed) {
            // Refused with a word; the box keeps the text for the user to mend, and it stays typed.
            durationTyped_ = true;
            SayRefused(L"diDuration", text, dialogs::TranslateText(L"sDurationNotRead"));
            return;
        }
        days_ = typed->days;
        unit_ = typed->unit;
        Edits().SetDuration(days_, unit_);
    }
    // The first task's duration, as it is now.
    ShowSelection(tpDuration | tpDurationUnit);
}

void TaskInfoPane::SayRefused(const wchar_t* labelKey, const std::wstring& typed, const std::wstring& advice) const
{
    win::ShowMessageText(Window(), win::RefusedValueText(BoxName(labelKey), typed, advice));
}

// With the blank entry present, the indexes are one too high. Picking index 3 drops the blank,
// makes 2 the current entry and writes priority 2. Picking the blank itself writes nothing and
// leaves it in the list.
void TaskInfoPane::ChoosePriority(int index)
{
    if (loading_)
        return;
    if (priority_->count() == kPriorityCount + 1) {
        if (index == 0)
            return; // the blank entry leaves every task's priority as it is
        DropBlankEntry(priority_, kPriorityCount);
        priority_->setCurrentIndex(--index);
    }
    Edits().SetPriority(static_cast<RuxPriority>(index));
}

void TaskInfoPane::ChoosePercent(int index)
{
    if (loading_)
        return;
    // The same shift as in ChoosePriority, done before the index is turned into a percentage,
    // because PercentChoiceToValue counts without the blank entry.
    if (percent_->count() == kPercentChoiceCount + 1) {
        if (index == 0)
            return;
        DropBlankEntry(percent_, kPercentChoiceCount);
        percent_->setCurrentIndex(--index);
    }
    Edits().SetPercentComplete(PercentChoiceToValue(index));
}

// A date that is not valid is not written. In both cases the field is then filled from the tasks
// again, which also shows a start that the tasks did not take as given.
void TaskInfoPane::CommitStart()
{
    if (loading_ || start_->EmptyShown())
        return;
    const datetimefield::DateWithStatus start = start_->SaveDate();
    if (start.status == datetimefield::DateStatus::Valid)
        Edits().SetStartDate(start.value);
    // ShowDate puts a new object into start_, so the old field must not be used after this call.
    ShowSelection(tpStartDate);
}

void TaskInfoPane::CommitFinish()
{
    if (loading_ || finish_->EmptyShown())
        return;
    datetimefield::DateWithStatus finish = finish_->SaveDate();
    // The start is read from its field and not from the tasks. A blank or invalid start sets no
    // lower limit for the finish.
    const datetimefield::DateWithStatus start = start_->SaveDate();
    if (finish.status != datetimefield::DateStatus::Valid)
        return;
    // A finish before the start is taken as the start.
    if (!start_->EmptyShown() && start.status == datetimefield::DateStatus::Valid && finish.value < start.value)
        finish.value = start.value;
    // The milestone box is checked only when all selected tasks are milestones, or when the user
    // has just checked it; SetEndDate then moves the starts.
    Edits().SetEndDate(finish.value, IsButtonChecked(kMilestone) != 0);
    ShowSelection(tpEndDate);
}

void TaskInfoPane::ToggleMilestone()
{
    if (!loading_)
        Edits().SetMilestone(IsButtonChecked(kMilestone) != 0);
}

// Checking the box writes kDefaultColor, which hands the tasks back to their parents' colour.
// Unchecking it gives them the neutral colour as their own until another is chosen.
void TaskInfoPane::ToggleAutomatic()
{
    if (loading_)
        return;
    automatic_ = IsButtonChecked(kAutomatic) != 0;
    color_ = automatic_ ? kDefaultColor : kNeutralColor;
    swatch_->SetColor(static_cast<COLORREF>(automatic_ ? inherited_ : color_));
    Edits().SetColor(color_);
}

// The chooser opens with the colour the swatch shows, so for an automatic task it starts from the
// inherited one. Cancelling it changes nothing.
void TaskInfoPane::ChangeColor()
{
    choosers::ColorRequest request;
    request.owner = Window();
    request.color = static_cast<COLORREF>(automatic_ ? inherited_ : color_);
    request.fullOpen = true;
    const choosers::ColorAnswer answer = choosers::ChooseColor(request);
    if (!answer.accepted)
        return;
    // Skipped for a single task only: with several, color_ may be the neutral colour standing for
    // different ones, and picking that very colour must still be written. An automatic task has
    // kDefaultColor here, so choosing its inherited colour makes that colour its own.
    if (controller_.Selection().size() == 1 && static_cast<LONG>(answer.color) == color_)
        return;
    automatic_ = false;
    CheckButton(kAutomatic, 0);
    color_ = static_cast<LONG>(answer.color);
    swatch_->SetColor(answer.color);
    Edits().SetColor(color_);
}

bool TaskInfoPane::OnCommand(int id, WORD code)
{
    // Only clicks are handled here; other notifications go to the base class.
    if (code != BN_CLICKED)
        return Dialog::OnCommand(id, code);
    switch (id) {
    case kMilestone: ToggleMilestone(); return true;
    case kAutomatic: ToggleAutomatic(); return true;
    case kChange: ChangeColor(); return true;
    // The pane has no OK or Cancel: Enter and Escape close nothing.
    case IDOK:
    case IDCANCEL: return true;
    default: return Dialog::OnCommand(id, code);
    }
}

LRESULT TaskInfoPane::OnNotify(int id, NMHDR& header)
{
    // Both a changed date and a closed calendar commit the field. Notifications that come while
    // ShowSelection fills the pane end at the loading_ test in CommitStart and CommitFinish.
    if (header.code == DTN_DATETIMECHANGE || header.code == DTN_CLOSEUP) {
        if (id == kStart)
            CommitStart();
        else if (id == kFinish)
            CommitFinish();
        return 0;
    }
    return Dialog::OnNotify(id, header);
}

} // namespace rux::pane
