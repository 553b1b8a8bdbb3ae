#pragma once
// The size of the first page a PDF file holds, for tests of what was printed
// into one.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

namespace rux::printing::test {

// The width and height of the first page's media box, in points; none when the file has none.
inline std::optional<QSizeF> FirstMediaBox(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    const qsizetype at = content.indexOf("/MediaBox");
    const qsizetype open = at < 0 ? -1 : content.indexOf('[', at);
    const qsizetype close = open < 0 ? -1 : content.indexOf(']', open);
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> numbers = content.mid(open + 1, close - open - 1).simplified().split(' ');
    if (numbers.size() != 4)
        return std::nullopt;
    return QSizeF(numbers[2].toDouble() - numbers[0].toDouble(), numbers[3].toDouble() - numbers[1].toDouble());
}

} // namespace rux::printing::test
