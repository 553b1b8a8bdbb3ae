#pragma once
// The editor shown over the active cell while it is edited, chosen by the
// cell's type: a line edit for texts and numbers (numbers right-aligned and
// held to numbers or formulas), a combo box with the cell's list, a date box
// with a calendar in the order of the cell's date format (a date cell whose
// edit begins with a typed character takes the date typed whole, as text). It
// reports its text as it changes and hands the keys that end or leave the edit
// (Enter, Escape, Tab, Up, Down) to its owner. Inside a
// window of the window layer it is a child window of class
// "SPR32AU70EditHScroll" that holds the keyboard focus while the cell is
// edited and answers EM_CHARFROMPOS; GetCaretPos reads its caret.

#include "platform/spread/workbook/CellStyle.h"
#include "platform/win/windows/WindowApi.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <string>

class QWidget;

namespace rux::spread {

inline constexpr const wchar_t* kCellEditorClass = L"SPR32AU70EditHScroll";

class CellEditor {
public:
    using TextChanged = std::function<void(const std::wstring&)>;
    // A key that ends the edit, with the modifiers held for it (1 Shift, 2 Ctrl, 4 Alt) as the key's
    // own event gives them: the editor takes the keys typed into it, so the key state the sheet's
    // window tracks may not have seen a modifier released.
    using EndingKey = std::function<void(short key, short shift)>;

    // Shows the editor in parent over rect with the cell's text, all of it selected or the caret after it.
    CellEditor(QWidget* parent, const QRect& rect, const CellStyle& style, const std::wstring& text, bool selected,
               TextChanged textChanged, EndingKey endingKey);
    ~CellEditor();
    CellEditor(const CellEditor&) = delete;
    CellEditor& operator=(const CellEditor&) = delete;

    QWidget* Widget() const { return widget_; }
    // The cell type the editor was made for.
    CellType MadeFor() const { return madeFor_; }
    // The editor's window; null when the parent shows no window of the window layer.
    HWND Handle() const { return handle_; }
    std::wstring Text() const;
    // Sets the text without reporting it.
    void SetText(const std::wstring& text);
    // Whether the editor is a list the user only chooses from: a character typed on its cell goes into the
    // opened editor, which reads it as the start of an entry, instead of replacing the cell's text.
    static bool ChoosesFromList(const CellStyle& style);
    // A character typed into a list the user only chooses from, reported as typing is.
    void TypeCharacter(wchar_t character);

private:
    QPointer<QWidget> widget_;
    HWND handle_ = nullptr;
    QObject* keyFilter_ = nullptr;
    CellType madeFor_ = CellType::Edit;
    std::int32_t dateFormat_ = kDateFormatDefault; // a date box's: its text is in the order of this format
};

} // namespace rux::spread
