#pragma once
// The docked task information pane: the selected task's name, priority,
// dates, progress, duration, milestone flag, resources and colour, or the
// values several selected tasks share (blank where they differ). Every edit
// goes at once to all selected tasks as one undo step. A thin window over
// the controller's selection, the values it reads and the edits it makes.

#include "app/taskui/durationtext/DurationText.h"
#include "app/taskui/pane/ShownTaskValues.h"
#include "app/taskui/pane/TaskInfoView.h"

#include "platform/dialogs/Dialog.h"

#include <memory>

namespace rux::combobox {
class ColorSwatch;
class MultiColumnComboBox;
} // namespace rux::combobox

namespace rux::datetimefield {
class RuxDateTimeCtrl;
} // namespace rux::datetimefield

namespace rux::pane {

class ResourceGrid;
class TaskEdits;
class TaskPanesController;

class TaskInfoPane : public dialogs::Dialog, public ITaskInfoView {
public:
    static constexpr int kTemplateId = 645;
    static constexpr int kName = 1138;
    static constexpr int kPriority = 1135;
    static constexpr int kStart = 649;
    static constexpr int kFinish = 650;
    static constexpr int kPercent = 647;
    static constexpr int kDuration = 1015;
    static constexpr int kMilestone = 1143;
    static constexpr int kResources = 1039;
    static constexpr int kSwatch = 654;
    static constexpr int kChange = 652;
    static constexpr int kAutomatic = 1034;
    static constexpr int kPriorityCount = 10;

    // Registers with the controller, which refreshes it from then on.
    explicit TaskInfoPane(TaskPanesController& controller);
    ~TaskInfoPane() override;

    HRESULT ShowSelection(LONG mask) override;
    void ShowNoTask() override;
    void ApplyTypedText() override;
    void DropTypedText() override;

    combobox::MultiColumnComboBox* PriorityBox() const { return priority_; }
    combobox::MultiColumnComboBox* PercentBox() const { return percent_; }
    combobox::ColorSwatch* Swatch() const { return swatch_; }
    ResourceGrid* Resources() const { return grid_.get(); }
    datetimefield::RuxDateTimeCtrl* StartField() const { return start_.get(); }
    datetimefield::RuxDateTimeCtrl* FinishField() const { return finish_.get(); }

    // What the user does, as the controls report it. A name or duration box the
    // user has not typed into since it was shown writes nothing: its text may be
    // older than the task's value, changed meanwhile in another view.
    void CommitName();
    void CommitDuration();
    void ChoosePriority(int index);
    void ChoosePercent(int index);
    void CommitStart();
    void CommitFinish();
    void ToggleMilestone();
    void ToggleAutomatic();
    void ChangeColor();

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, WORD code) override;
    LRESULT OnNotify(int id, NMHDR& header) override;
    void OnSize(int width, int height) override;
    void OnDestroy() override;

private:
    class EditKeys;

    TaskEdits Edits() const;
    IParametersMap* Parameters() const;
    void MakeImageBoxes();
    void EnableControls(bool enable);
    void ShowDate(bool finish, DATE date, bool differs);
    void ShowPriority(RuxPriority priority, bool differs);
    void ShowPercent(LONG percent, bool differs);
    void ShowColor(LONG color, LONG inherited, bool differs);
    void ShowDuration(const ShownTaskValues& values);
    bool DropBlankEntry(combobox::MultiColumnComboBox* box, int count);
    void PlaceImageBoxes();
    // Names a refused text in the window's message pane: the box by its label, the text as typed, the advice.
    void SayRefused(const wchar_t* labelKey, const std::wstring& typed, const std::wstring& advice) const;

    TaskPanesController& controller_;
    taskui::UnitLetters letters_;
    combobox::MultiColumnComboBox* priority_ = nullptr;
    combobox::MultiColumnComboBox* percent_ = nullptr;
    combobox::ColorSwatch* swatch_ = nullptr;
    std::unique_ptr<datetimefield::RuxDateTimeCtrl> start_;
    std::unique_ptr<datetimefield::RuxDateTimeCtrl> finish_;
    std::unique_ptr<ResourceGrid> grid_;
    std::unique_ptr<EditKeys> keys_;
    HIMAGELIST priorityImages_ = nullptr;
    HIMAGELIST percentImages_ = nullptr;
    double days_ = 0; // the duration shown, and its unit
    RuxDurationUnit unit_ = duDay;
    LONG color_ = kNeutralColor;
    LONG inherited_ = kNeutralColor;
    bool automatic_ = false;
    bool loading_ = false;
    // Text typed into the box and not applied yet; a refresh of the same tasks leaves it.
    bool nameTyped_ = false;
    bool durationTyped_ = false;
};

} // namespace rux::pane
