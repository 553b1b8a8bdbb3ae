/*
 * Shows one stretching message label and a row of indicator labels looked up by id. The message is
 * either a command's status text or the idle text, and the label's own content tells which.
 * Changes to an indicator are stored in its entry first and then drawn by Show, which sets both
 * text and width.
 */
#include "platform/frame/KitStatusBar.h"

#include <QLabel>

namespace rux::frame {

KitStatusBar::KitStatusBar(QWidget* parent) : QStatusBar(parent), message_(new QLabel(this))
{
    setObjectName(QStringLiteral("bar-59393"));
    message_->setTextFormat(Qt::PlainText);
    addWidget(message_, 1);
}

void KitStatusBar::SetIdleMessage(const QString& text)
{
    // Compared before idle_ changes. A command's text stays on show, and the new idle text appears
    // once ShowCommandStatus gets an empty one.
    const bool showingIdle = message_->text() == idle_;
    idle_ = text;
    if (showingIdle)
        message_->setText(idle_);
}

void KitStatusBar::ShowCommandStatus(const QString& text)
{
    message_->setText(text.isEmpty() ? idle_ : text);
}

QString KitStatusBar::MessageText() const
{
    return message_->text();
}

void KitStatusBar::AddIndicator(UINT id, const QString& text)
{
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("pane-%1").arg(id));
    addPermanentWidget(label);
    // A new indicator starts disabled, so it takes up its width but stays blank until it is
    // enabled.
    indicators_.push_back({id, text, false, label});
    Show(indicators_.back());
}

bool KitStatusBar::SetIndicatorText(UINT id, const QString& text)
{
    Indicator* indicator = Find(id);
    if (!indicator)
        return false;
    indicator->text = text;
    Show(*indicator);
    return true;
}

bool KitStatusBar::SetIndicatorEnabled(UINT id, bool enabled)
{
    Indicator* indicator = Find(id);
    if (!indicator)
        return false;
    if (indicator->enabled != enabled) {
        indicator->enabled = enabled;
        Show(*indicator);
    }
    return true;
}

QString KitStatusBar::ShownText(UINT id) const
{
    const Indicator* indicator = Find(id);
    return indicator ? indicator->label->text() : QString();
}

std::vector<UINT> KitStatusBar::Indicators() const
{
    std::vector<UINT> ids;
    for (const Indicator& indicator : indicators_)
        ids.push_back(indicator.id);
    return ids;
}

// Returns the first match, or null for an unknown id. The pointer leads into the vector, so adding
// an indicator may invalidate it.
KitStatusBar::Indicator* KitStatusBar::Find(UINT id)
{
    for (Indicator& indicator : indicators_)
        if (indicator.id == id)
            return &indicator;
    return nullptr;
}

const KitStatusBar::Indicator* KitStatusBar::Find(UINT id) const
{
    return const_cast<KitStatusBar*>(this)->Find(id);
}

void KitStatusBar::Show(Indicator& indicator)
{
    // Measured from the stored text even while disabled, which keeps the pane's width: a text 30
    // pixels wide gets at least 42.
    const int width = indicator.label->fontMetrics().horizontalAdvance(indicator.text) + 12;
    indicator.label->setMinimumWidth(width);
    indicator.label->setText(indicator.enabled ? indicator.text : QString());
}

} // namespace rux::frame
