#pragma once
// The date-time picker: a date or a time in a format of the Windows picker's
// letters ("dd/MM/yyyy", "HH:mm", 'quoted' text), with a calendar that drops
// down for dates. A format of blanks only shows the field blank, as pickers
// whose value is undecided do.

#include <QDateTimeEdit>

#include <string>

namespace rux::dialogs {

// The Qt display format for a picker format; quoted text stays quoted.
QString QtDateTimeFormat(const std::wstring& pickerFormat);

class DateTimeControl : public QDateTimeEdit {
public:
    DateTimeControl(unsigned long style, QWidget* parent);

    // Sets the picker's format; an empty one goes back to the style's own.
    void SetFormat(const std::wstring& pickerFormat);
    bool IsBlank() const { return blank_; }
    void SetValue(const QDateTime& value);
    QDateTime Value() const { return dateTime(); }

private:
    void ApplyStyleFormat();

    unsigned long style_;
    bool blank_ = false;
};

} // namespace rux::dialogs
