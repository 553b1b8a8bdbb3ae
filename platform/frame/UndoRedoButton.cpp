/*
 * Drives a split tool button whose drop-down holds a list of steps with a caption below it.
 * Opening the menu refills the list from the caption source, the event filter turns the row under
 * the mouse into a count of steps, and releasing the mouse closes the menu and emits that count.
 * The count lives in selected_, which SelectUpTo sets and both the caption and ChooseSelected
 * read.
 */
#include "platform/frame/UndoRedoButton.h"

#include <QEvent>

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>

namespace rux::frame {

UndoRedoButton::UndoRedoButton(UINT id, Kind kind, const QIcon& icon, QWidget* parent)
    : QToolButton(parent), id_(id), kind_(kind), dropDown_(new QMenu(this))
{
    setIcon(icon);
    setAutoRaise(true);
    setPopupMode(QToolButton::MenuButtonPopup);
    countText_ = [kind](int count) {
        return kind == Kind::Undo ? tr("Undo %n action(s)", nullptr, count) : tr("Redo %n action(s)", nullptr, count);
    };

    auto* panel = new QWidget(dropDown_);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    list_ = new QListWidget(panel);
    // The view marks no rows itself, because SelectUpTo paints the highlight through the items'
    // brushes.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setMouseTracking(true);
    // A list's mouse events arrive at its viewport, so the filter sits there; tracking makes moves
    // arrive with no button held.
    list_->viewport()->installEventFilter(this);
    list_->setMinimumWidth(220);
    caption_ = new QLabel(panel);
    caption_->setAlignment(Qt::AlignCenter);
    layout->addWidget(list_);
    layout->addWidget(caption_);
    auto* action = new QWidgetAction(dropDown_);
    action->setDefaultWidget(panel);
    dropDown_->addAction(action);
    setMenu(dropDown_);

    connect(dropDown_, &QMenu::aboutToShow, this, &UndoRedoButton::FillList);
    connect(this, &QToolButton::clicked, this, [this] { emit CommandChosen(id_); });
}

void UndoRedoButton::SetCaptionSource(std::function<std::vector<std::wstring>()> source)
{
    source_ = std::move(source);
}

void UndoRedoButton::SetCountText(std::function<QString(int count)> text)
{
    countText_ = std::move(text);
}

void UndoRedoButton::FillList()
{
    list_->clear();
    if (source_)
        for (const std::wstring& caption : source_())
            list_->addItem(QString::fromStdWString(caption));
    // The list is as tall as its steps, up to a dozen rows, then it scrolls.
    const int rows = std::clamp(list_->count(), 1, 12);
    // An empty list has no row to measure, so the font height stands in and the list keeps the
    // height of one row.
    const int rowHeight = list_->count() > 0 ? list_->sizeHintForRow(0) : list_->fontMetrics().height() + 4;
    list_->setFixedHeight(rows * rowHeight + 2 * list_->frameWidth() + 2);
    SelectUpTo(-1);
}

void UndoRedoButton::SelectUpTo(int row)
{
    // With three steps, row 1 selects 2, row 7 stops at 3, and row -1 selects none.
    selected_ = std::clamp(row + 1, 0, StepCount());
    for (int index = 0; index < list_->count(); ++index) {
        QListWidgetItem* item = list_->item(index);
        const bool on = index < selected_;
        item->setBackground(on ? palette().brush(QPalette::Highlight) : QBrush());
        item->setForeground(on ? palette().brush(QPalette::HighlightedText) : palette().brush(QPalette::Text));
    }
    caption_->setText(CountCaption());
}

int UndoRedoButton::StepCount() const
{
    return list_->count();
}

QString UndoRedoButton::CountCaption() const
{
    return countText_ ? countText_(selected_) : QString();
}

void UndoRedoButton::ChooseSelected()
{
    // The count is read before the menu closes, so nothing that closing sets off can alter the
    // number reported.
    const int count = selected_;
    dropDown_->close();
    if (count > 0)
        emit StepsChosen(count);
}

bool UndoRedoButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Over the empty space below the last row the index is invalid and its row is -1,
            // which clears the selection.
            SelectUpTo(list_->indexAt(mouse->position().toPoint()).row());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            SelectUpTo(list_->indexAt(mouse->position().toPoint()).row());
            ChooseSelected();
            return true;
        }
    }
    return QToolButton::eventFilter(watched, event);
}

} // namespace rux::frame
