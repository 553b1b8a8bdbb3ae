#pragma once
// A date typed into a date field as a whole text: its numbers are taken in the
// order of the field's format (day, month and year as the format places them),
// whatever separates them, so that "3/4/2026" and "03/04/2026" read alike in
// "M/d/yyyy". A two-digit year is one of this century.

#include <QDate>
#include <QString>

#include <optional>

namespace rux::dialogs {

// The date, or nothing when the text does not make one in that format.
std::optional<QDate> ReadTypedDate(const QString& text, const QString& displayFormat);

} // namespace rux::dialogs
