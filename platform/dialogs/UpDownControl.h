#pragma once
// The up-down control: two arrow buttons that step an integer within a range,
// shown in the buddy edit box beside them when it has UDS_SETBUDDYINT. Before
// each step the owner may refuse it (the UDN_DELTAPOS of the control).

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace rux::dialogs {

class UpDownControl : public QWidget {
public:
    UpDownControl(unsigned long style, QWidget* parent);

    void SetBuddy(QLineEdit* buddy);
    QLineEdit* Buddy() const { return buddy_; }
    // The range in either order; the up arrow moves toward upper.
    void SetRange(int lower, int upper);
    int Lower() const { return lower_; }
    int Upper() const { return upper_; }
    // The position, read back from the buddy's number when it shows it.
    int Position() const;
    void SetPosition(int position);
    // Steps by delta as the arrows do: refused by the owner, clamped or wrapped into the range.
    void Step(int delta);

    // Asked before a step with the position and the step; true refuses it.
    std::function<bool(int position, int delta)> beforeStep;

private:
    int Clamp(int value) const;
    void ShowInBuddy();

    unsigned long style_;
    int lower_ = 0;
    int upper_ = 100;
    int position_ = 0;
    QPointer<QLineEdit> buddy_;
};

} // namespace rux::dialogs
