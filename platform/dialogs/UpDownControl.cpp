/*
 * Steps an integer from two auto-repeating arrow buttons or, under UDS_ARROWKEYS, from the Up and
 * Down keys of the buddy; all of them go through Step. Step takes the current number from
 * Position, lets beforeStep refuse, clamps or wraps the result and writes it out through
 * ShowInBuddy. Under UDS_SETBUDDYINT a number that parses in the buddy's text wins over position_,
 * so a step starts from what the user typed.
 */
#include "platform/dialogs/UpDownControl.h"

#include "platform/dialogs/DialogStyles.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rux::dialogs {

namespace {

// Lets the arrow keys step the control while its buddy has the focus.
class ArrowKeys : public QObject {
public:
    // Being a child of the control, the filter is deleted with it, so control_ cannot outlive its
    // target.
    ArrowKeys(UpDownControl* control) : QObject(control), control_(control) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        control_->Step(key == Qt::Key_Up ? 1 : -1);
        return true;
    }

private:
    UpDownControl* control_;
};

QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Keeps the focus, and with it the caret, in the buddy while the arrows are clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

} // namespace

UpDownControl::UpDownControl(unsigned long style, QWidget* parent) : QWidget(parent), style_(style)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QToolButton* up = ArrowButton(Qt::UpArrow, this);
    QToolButton* down = ArrowButton(Qt::DownArrow, this);
    layout->addWidget(up);
    layout->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDownControl::SetBuddy(QLineEdit* buddy)
{
    buddy_ = buddy;
    if (buddy && (style_ & UDS_ARROWKEYS))
        buddy->installEventFilter(new ArrowKeys(this));
    ShowInBuddy();
}

void UpDownControl::SetRange(int lower, int upper)
{
    lower_ = lower;
    upper_ = upper;
}

int UpDownControl::Clamp(int value) const
{
    // std::clamp is undefined when low exceeds high, so a reversed range such as 100..1 is put in
    // order first.
    return std::clamp(value, std::min(lower_, upper_), std::max(lower_, upper_));
}

int UpDownControl::Position() const
{
    if (buddy_ && (style_ & UDS_SETBUDDYINT)) {
        bool ok = false;
        // Grouping commas are dropped, so "1,234" reads as 1234.
        const int value = buddy_->text().remove(QLatin1Char(',')).trimmed().toInt(&ok);
        if (ok)
            return Clamp(value);
    }
    return position_;
}

void UpDownControl::SetPosition(int position)
{
    position_ = Clamp(position);
    ShowInBuddy();
}

void UpDownControl::Step(int delta)
{
    const int current = Position();
    // The up arrow moves toward the upper end, whichever way round the range is given.
    const int signedDelta = upper_ >= lower_ ? delta : -delta;
    if (beforeStep && beforeStep(current, signedDelta))
        return;
    const int low = std::min(lower_, upper_);
    const int high = std::max(lower_, upper_);
    // Wrapping lands on the opposite end, not on the remainder: in 0..10, 10 + 1 gives 0.
    int next = current + signedDelta;
    if (next > high)
        next = (style_ & UDS_WRAP) ? low : high;
    else if (next < low)
        next = (style_ & UDS_WRAP) ? high : low;
    position_ = next;
    ShowInBuddy();
}

void UpDownControl::ShowInBuddy()
{
    if (buddy_ && (style_ & UDS_SETBUDDYINT))
        buddy_->setText(QString::number(position_));
}

} // namespace rux::dialogs
