/*
 * Carries values between a dialog's controls and the caller's variables, in the direction fixed
 * when the exchange is built. Every transfer first asks Active, so after a refusal the later ones
 * touch neither side. Numbers are parsed into a local and stored only once accepted; RefusalOf
 * words a refusal with or without the box's label, and Fail records it, shows it and moves the
 * focus. Values saved before a refusal stay stored, so the caller has to look at Failed before
 * relying on them.
 */
#include "platform/dialogs/DataExchange.h"

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/ListControls.h"

#include <QLineEdit>
#include <QString>

#include <cerrno>
#include <climits>
#include <cwchar>
#include <cwctype>

namespace rux::dialogs {

namespace {

// A whole number with optional blanks around it and a sign; nothing else.
bool ReadInteger(const std::wstring& text, int& value)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    // wcstol reports overflow only through errno and does not reset it on success, so an old
    // ERANGE would refuse a good number.
    errno = 0;
    const long number = std::wcstol(start, &end, 10);
    // When end equals start there were no digits, as in an empty text. The int limits matter where
    // long is wider than int.
    if (end == start || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return false;
    // wcstol skips blanks in front by itself; those behind are skipped here. So " 12 " reads as
    // 12, while "12a" and "1.5" leave a character over and are refused.
    while (*end && std::iswspace(*end))
        ++end;
    if (*end)
        return false;
    value = int(number);
    return true;
}

// A translation has to keep both %d, the minimum first, since the numbers are filled in by
// position.
std::wstring RangeMessage(int minimum, int maximum)
{
    std::wstring format = TranslateText(L"Enter an integer between %d and %d.");
    wchar_t buffer[256];
    std::swprintf(buffer, 256, format.c_str(), minimum, maximum);
    return buffer;
}

bool IsLabel(const ControlTemplate& control)
{
    const bool labelKind = control.kind == ControlKind::Static || control.kind == ControlKind::CheckBox ||
                           control.kind == ControlKind::RadioButton;
    return labelKind && !control.text.empty();
}

// The label a box is known by: the text of the label just before it in Tab order, translated, without its
// mnemonic and colon; empty when no label comes just before it.
std::wstring LabelOf(const Dialog& dialog, int id)
{
    const auto& controls = dialog.Template().controls;
    std::size_t at = 0;
    while (at < controls.size() && controls[at].id != id)
        ++at;
    // There is no label when the box comes first in the template, when no control has this id, or
    // when the control before it is no label.
    if (at == 0 || at == controls.size() || !IsLabel(controls[at - 1]))
        return {};
    std::wstring label;
    for (wchar_t c : TranslateText(controls[at - 1].text))
        if (c != L'&')
            label += c;
    // Blanks and colons go in any mix, so "&Width : " ends up as "Width".
    while (!label.empty() && (label.back() == L':' || std::iswspace(label.back())))
        label.pop_back();
    return label;
}

} // namespace

std::wstring RefusedTextMessage(const wchar_t* causeKey, const std::wstring& label, const std::wstring& text)
{
    // Both markers are filled in a single call, so a "%1" or "%2" inside the label or the typed
    // text stays as it is.
    return QString::fromStdWString(TranslateText(causeKey))
        .arg(QString::fromStdWString(label), QString::fromStdWString(text))
        .toStdWString();
}

void DataExchange::Fail(int id, const std::wstring& message)
{
    // Nothing clears the flag again: another attempt needs a new DataExchange.
    failed_ = true;
    QWidget* control = dialog_.Item(id);
    MessageBoxW(nullptr, message.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    if (control) {
        // The focus moves only after the message box has closed. A line edit also gets its text
        // selected, so the next key replaces the refused text.
        control->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
    }
}

void DataExchange::Text(int id, std::wstring& value)
{
    if (!Active())
        return;
    if (saving_)
        value = dialog_.ItemText(id);
    else
        dialog_.SetItemText(id, value);
}

// Names the box and the text it refuses when the box has a label, so the user knows which of several boxes
// holds what, and gives the advice after; a box without a label has only its plain advice.
std::wstring DataExchange::RefusalOf(int id, const wchar_t* cause, const std::wstring& advice,
                                     const std::wstring& plainAdvice) const
{
    return RefusalOf(id, cause, dialog_.ItemText(id), advice, plainAdvice);
}

std::wstring DataExchange::RefusalOf(int id, const wchar_t* cause, const std::wstring& text, const std::wstring& advice,
                                     const std::wstring& plainAdvice) const
{
    // The label decides the wording: without one the cause and the text are dropped and only
    // plainAdvice is returned.
    const std::wstring label = LabelOf(dialog_, id);
    if (label.empty())
        return plainAdvice;
    return RefusedTextMessage(cause, label, text) + L' ' + advice;
}

void DataExchange::RefuseDate(int id, const std::wstring& typed, const std::wstring& form)
{
    const std::wstring advice =
        QString::fromStdWString(TranslateText(L"sTypeDateAs")).arg(QString::fromStdWString(form)).toStdWString();
    // Without a label the text typed is still named.
    const std::wstring plain = L"\"" + typed + L"\": " + advice;
    Fail(id, RefusalOf(id, L"sBoxNotDate", typed, advice, plain));
}

void DataExchange::RefuseNumber(int id, const std::wstring& advice)
{
    Fail(id, RefusalOf(id, L"sBoxNotWholeNumber", advice, advice));
}

bool DataExchange::ParseInteger(int id, int& value, const std::wstring& advice)
{
    if (ReadInteger(dialog_.ItemText(id), value))
        return true;
    // A box without a label gets the general advice, even when the caller passed a message with a
    // range.
    Fail(id, RefusalOf(id, L"sBoxNotWholeNumber", advice, TranslateText(L"Enter an integer.")));
    return false;
}

void DataExchange::Integer(int id, int& value)
{
    // The full int limits stand for "no range", and the other overload recognises them as such.
    Integer(id, value, INT_MIN, INT_MAX);
}

void DataExchange::Integer(int id, int& value, int minimum, int maximum)
{
    if (!Active())
        return;
    if (!saving_) {
        dialog_.SetItemText(id, std::to_wstring(value));
        return;
    }
    // One limit different from the int limits is enough for the message to give a range.
    const bool ranged = minimum != INT_MIN || maximum != INT_MAX;
    int read = 0;
    if (!ParseInteger(id, read, ranged ? RangeMessage(minimum, maximum) : TranslateText(L"Enter an integer.")))
        return;
    if (read < minimum || read > maximum) {
        const std::wstring range = RangeMessage(minimum, maximum);
        Fail(id, RefusalOf(id, L"sBoxOutOfRange", range, range));
        return;
    }
    value = read;
}

void DataExchange::Check(int id, int& state)
{
    if (!Active())
        return;
    if (saving_)
        state = dialog_.IsButtonChecked(id);
    else
        dialog_.CheckButton(id, state);
}

void DataExchange::Radio(int firstId, int& index)
{
    if (!Active())
        return;
    // The group runs over the radio buttons that follow the first one in template order.
    const auto& controls = dialog_.Template().controls;
    size_t first = 0;
    while (first < controls.size() && controls[first].id != firstId)
        ++first;
    // Stays -1 when no button is checked or when firstId is not in the template.
    if (saving_)
        index = -1;
    for (size_t i = first; i < controls.size(); ++i) {
        const ControlTemplate& control = controls[i];
        // The group ends at the first other control or at the next radio button with WS_GROUP. The
        // first button is exempt, since it may carry WS_GROUP itself as the start of the group.
        if (control.kind != ControlKind::RadioButton || (i > first && (control.style & WS_GROUP)))
            break;
        const int position = int(i - first);
        if (saving_) {
            if (dialog_.IsButtonChecked(control.id) == BST_CHECKED)
                index = position;
        } else {
            // Every button of the group is set, not just the chosen one, so an index of -1
            // unchecks them all.
            dialog_.CheckButton(control.id, position == index ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void DataExchange::Index(int id, int& index)
{
    if (!Active())
        return;
    if (saving_)
        index = CurrentIndex(dialog_.Item(id));
    else
        SetCurrentIndex(dialog_.Item(id), index);
}

} // namespace rux::dialogs
