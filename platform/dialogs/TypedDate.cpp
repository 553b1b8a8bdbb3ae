/*
 * Reads a typed date by matching its groups of digits, in sequence, with the day, month and year
 * letters of the display format. Formats with names or quoted text go to Qt's parser instead. Both
 * ways return nothing unless a valid calendar date results.
 */
#include "platform/dialogs/TypedDate.h"

#include <QRegularExpression>

#include <array>

namespace rux::dialogs {

std::optional<QDate> ReadTypedDate(const QString& text, const QString& displayFormat)
{
    // Names of days or months, and quoted text, are read by the format itself.
    if (displayFormat.contains(QLatin1String("ddd")) || displayFormat.contains(QLatin1String("MMM")) ||
        displayFormat.contains(QLatin1Char('\''))) {
        const QDate date = QDate::fromString(text.trimmed(), displayFormat);
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    // Each letter counts where it first appears: "dd.MM.yyyy" gives "dMy", so "3/4/26" is day 3,
    // month 4.
    QString order;
    for (QChar letter : displayFormat)
        if ((letter == QLatin1Char('d') || letter == QLatin1Char('M') || letter == QLatin1Char('y')) &&
            !order.contains(letter))
            order += letter;
    static const QRegularExpression separators(QStringLiteral("[^0-9]+"));
    const QStringList numbers = text.split(separators, Qt::SkipEmptyParts);
    if (order.size() != 3 || numbers.size() != 3)
        return std::nullopt;
    std::array<int, 3> values{};
    for (int index = 0; index < 3; ++index) {
        // The limit of four digits also keeps toInt from overflowing.
        if (numbers[index].size() > 4)
            return std::nullopt;
        values[std::size_t(index)] = numbers[index].toInt();
    }
    const auto valueOf = [&](char letter) { return values[std::size_t(order.indexOf(QLatin1Char(letter)))]; };
    int year = valueOf('y');
    // The typed length decides, not the value: "26" becomes 2026, while "0026" stays year 26.
    if (numbers[order.indexOf(QLatin1Char('y'))].size() <= 2)
        year += 2000;
    // QDate rejects days a month does not have, such as 31 April.
    const QDate date(year, valueOf('M'), valueOf('d'));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace rux::dialogs
