#pragma once
// The undo and the redo buttons of a tool bar: clicking one runs its command;
// its arrow drops down the list of steps, newest first, from which the user
// picks how many to take back (or do again) at once. Pointing at a row selects
// it and every row above it; a caption under the list tells how many.

#include "platform/base/WinTypes.h"

#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;

namespace rux::frame {

class UndoRedoButton : public QToolButton {
    Q_OBJECT
public:
    enum class Kind { Undo, Redo };

    UndoRedoButton(UINT id, Kind kind, const QIcon& icon, QWidget* parent = nullptr);

    UINT Id() const { return id_; }
    Kind StepKind() const { return kind_; }

    // Where the list's captions come from when it drops down (newest first).
    void SetCaptionSource(std::function<std::vector<std::wstring>()> source);
    // The caption under the list for a number of selected steps ("Undo 3 actions").
    void SetCountText(std::function<QString(int count)> text);

    // Fills the list from the source, as dropping it down does; no step selected.
    void FillList();
    // Selects the rows 0..row, as pointing at a row does.
    void SelectUpTo(int row);
    int SelectedCount() const { return selected_; }
    int StepCount() const;
    QString CountCaption() const;
    // Chooses the selected steps: the list closes and StepsChosen reports them.
    void ChooseSelected();

    QMenu* DropDown() const { return dropDown_; }

signals:
    void CommandChosen(UINT id);
    void StepsChosen(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UINT id_;
    Kind kind_;
    int selected_ = 0;
    std::function<std::vector<std::wstring>()> source_;
    std::function<QString(int)> countText_;
    QMenu* dropDown_;
    QListWidget* list_;
    QLabel* caption_;
};

} // namespace rux::frame
