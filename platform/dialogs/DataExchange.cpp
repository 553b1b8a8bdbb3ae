#include "platform/dialogs/DataExchange.h"

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/ListControls.h"

#include <QLineEdit>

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
    errno = 0;
    const long number = std::wcstol(start, &end, 10);
    if (end == start || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return false;
    while (*end && std::iswspace(*end))
        ++end;
    if (*end)
        return false;
    value = int(number);
    return true;
}

std::wstring RangeMessage(int minimum, int maximum)
{
    std::wstring format = TranslateText(L"Enter an integer between %d and %d.");
    wchar_t buffer[256];
    std::swprintf(buffer, 256, format.c_str(), minimum, maximum);
    return buffer;
}

} // namespace

void DataExchange::Fail(int id, const std::wstring& message)
{
    failed_ = true;
    QWidget* control = dialog_.Item(id);
    MessageBoxW(nullptr, message.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    if (control) {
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

bool DataExchange::ParseInteger(int id, int& value)
{
    if (ReadInteger(dialog_.ItemText(id), value))
        return true;
    Fail(id, TranslateText(L"Enter an integer."));
    return false;
}

void DataExchange::Integer(int id, int& value)
{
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
    int read = 0;
    if (!ParseInteger(id, read))
        return;
    if (read < minimum || read > maximum) {
        Fail(id, RangeMessage(minimum, maximum));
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
    if (saving_)
        index = -1;
    for (size_t i = first; i < controls.size(); ++i) {
        const ControlTemplate& control = controls[i];
        if (control.kind != ControlKind::RadioButton || (i > first && (control.style & WS_GROUP)))
            break;
        const int position = int(i - first);
        if (saving_) {
            if (dialog_.IsButtonChecked(control.id) == BST_CHECKED)
                index = position;
        } else {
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
