/*
 * Builds a dock widget with its own title bar of a label and a pin button. The pin only emits a
 * signal with the pane's id; the auto-hidden state, and with it the icon and tooltip, changes
 * through SetAutoHidden.
 */
#include "platform/frame/DockPane.h"

#include "platform/frame/KitIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace rux::frame {

DockPane::DockPane(UINT id, const QString& title, QWidget* parent)
    : QDockWidget(title, parent), id_(id), title_(new QLabel(title)), pin_(new QToolButton)
{
    // QMainWindow matches saved docking state to panes by object name, so the name must stay the
    // same for an id.
    setObjectName(QStringLiteral("pane-%1").arg(id));
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);

    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->setSpacing(4);
    QFont font = title_->font();
    font.setBold(true);
    title_->setFont(font);
    // The label and the pin were created without a parent; from here on the bar owns them.
    title_->setParent(bar);
    pin_->setParent(bar);
    pin_->setAutoRaise(true);
    pin_->setIconSize(QSize(16, 16));
    layout->addWidget(title_, 1);
    layout->addWidget(pin_);
    setTitleBarWidget(bar);
    // Gives the pin its first icon and tooltip.
    SetAutoHidden(false);
    connect(pin_, &QToolButton::clicked, this, [this] { emit PinClicked(id_); });
}

void DockPane::SetTitle(const QString& title)
{
    setWindowTitle(title);
    // The custom bar replaces the native title, so the label has to be kept equal to the window
    // title.
    title_->setText(title);
}

void DockPane::SetAutoHidden(bool autoHidden)
{
    autoHidden_ = autoHidden;
    pin_->setIcon(KitIcon(autoHidden ? "pin-off" : "pin"));
    pin_->setToolTip(autoHidden ? tr("Keep open") : tr("Hide automatically"));
}

} // namespace rux::frame
