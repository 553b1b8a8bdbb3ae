#pragma once
// The status bar: a message pane that stretches, then indicator panes by id.
// An enabled indicator shows its text, a disabled one shows blank but keeps its
// width, so the bar does not jump as states change.

#include "platform/base/WinTypes.h"

#include <QStatusBar>

#include <vector>

class QLabel;

namespace rux::frame {

// The standard indicator panes and their update rule: on while the lock key is.
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;

class KitStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit KitStatusBar(QWidget* parent = nullptr);

    // The text pane 0 shows when no command's status text is shown.
    void SetIdleMessage(const QString& text);
    QString IdleMessage() const { return idle_; }
    // Shows a command's status text in pane 0 (an empty text brings the idle message back).
    void ShowCommandStatus(const QString& text);
    QString MessageText() const;

    void AddIndicator(UINT id, const QString& text);
    bool SetIndicatorText(UINT id, const QString& text);
    bool SetIndicatorEnabled(UINT id, bool enabled);
    // The text shown now (blank while disabled); empty for an unknown id.
    QString ShownText(UINT id) const;
    std::vector<UINT> Indicators() const;

private:
    struct Indicator {
        UINT id;
        QString text;
        bool enabled;
        QLabel* label;
    };
    Indicator* Find(UINT id);
    const Indicator* Find(UINT id) const;
    void Show(Indicator& indicator);

    QString idle_;
    QLabel* message_;
    std::vector<Indicator> indicators_;
};

} // namespace rux::frame
