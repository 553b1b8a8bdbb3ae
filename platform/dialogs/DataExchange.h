#pragma once
// Data exchange between a dialog's controls and its members. Loading puts the
// members into the controls; saving reads them back, refusing a value that
// does not parse or lies outside its range with a message and the focus on
// the control, after which the rest of the exchange is skipped. A refused
// number's message names the box by its label and shows the text it holds.

#include <string>

namespace rux::dialogs {

class Dialog;

// The translated message of causeKey, its "%1" the label of the box that refuses a text and its "%2" the
// text: "sBoxNotWholeNumber", "sBoxOutOfRange" or "sBoxNotDate".
std::wstring RefusedTextMessage(const wchar_t* causeKey, const std::wstring& label, const std::wstring& text);

class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saving) : dialog_(dialog), saving_(saving) {}

    bool Saving() const { return saving_; }
    bool Failed() const { return failed_; }
    Dialog& Owner() const { return dialog_; }

    // The control's text (edit boxes, combo boxes, statics).
    void Text(int id, std::wstring& value);
    // A whole number shown as text; with a range, one outside it is refused.
    void Integer(int id, int& value);
    void Integer(int id, int& value, int minimum, int maximum);
    // A check box's state: BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE.
    void Check(int id, int& state);
    // The chosen radio button of the group that starts at firstId, from 0; -1 for none.
    void Radio(int firstId, int& index);
    // The selected item of a list or combo box, -1 for none.
    void Index(int id, int& index);

    // Refuses the exchange: shows the message, focuses the control.
    void Fail(int id, const std::wstring& message);
    // Refuses the box's text as no whole number: the message names the box and its text, then gives the advice.
    void RefuseNumber(int id, const std::wstring& advice);
    // Refuses a date picker's typed text that is no whole date in its form ("DD.MM.YYYY"): names the box and
    // the text as typed, which the picker no longer shows.
    void RefuseDate(int id, const std::wstring& typed, const std::wstring& form);

private:
    bool Active() const { return !failed_; }
    bool ParseInteger(int id, int& value, const std::wstring& advice);
    std::wstring RefusalOf(int id, const wchar_t* cause, const std::wstring& advice,
                           const std::wstring& plainAdvice) const;
    std::wstring RefusalOf(int id, const wchar_t* cause, const std::wstring& text, const std::wstring& advice,
                           const std::wstring& plainAdvice) const;

    Dialog& dialog_;
    bool saving_;
    bool failed_ = false;
};

} // namespace rux::dialogs
