#pragma once
// The editor shown over the active cell while it is edited, chosen by the
// cell's type: a line edit for texts and numbers (numbers right-aligned and
// held to numbers or formulas), a combo box with the cell's list, a date box
// with a calendar. It reports its text as it changes and hands the keys that
// end or leave the edit (Enter, Escape, Tab, Up, Down) to its owner.

#include "platform/spread/workbook/CellStyle.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <string>

class QWidget;

namespace rux::spread {

class CellEditor {
public:
    using TextChanged = std::function<void(const std::wstring&)>;
    using EndingKey = std::function<void(short key)>;

    // Shows the editor in parent over rect with the cell's text.
    CellEditor(QWidget* parent, const QRect& rect, const CellStyle& style, const std::wstring& text,
               TextChanged textChanged, EndingKey endingKey);
    ~CellEditor();
    CellEditor(const CellEditor&) = delete;
    CellEditor& operator=(const CellEditor&) = delete;

    QWidget* Widget() const { return widget_; }
    std::wstring Text() const;
    // Sets the text without reporting it.
    void SetText(const std::wstring& text);

private:
    QPointer<QWidget> widget_;
    QObject* keyFilter_ = nullptr;
};

} // namespace rux::spread
