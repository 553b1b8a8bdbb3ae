// The pictures are X pixmaps under resources/art/<module>/ named bitmap-<id>.xpm
// and cursor-<id>.xpm; a cursor's hot spot is the pair of numbers that may
// follow the size and colour count in its values line.

#include "platform/gdi/pictures/ArtResources.h"

#include "platform/base/ModuleInstance.h"
#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/pictures/CursorArt.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdint>
#include <string>

namespace rux::gdi {

namespace {

QString ArtPath(std::string_view module, const char* kind, int id)
{
    return QStringLiteral(":/art/%1/%2-%3.xpm")
        .arg(QString::fromUtf8(module.data(), static_cast<qsizetype>(module.size())), QLatin1String(kind))
        .arg(id);
}

// The hot spot written in the pixmap's values line: width height colours characters x y.
std::optional<QPoint> HotSpot(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QRegularExpression valuesLine(
        QStringLiteral("\"\\s*(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s*\""));
    const QRegularExpressionMatch match = valuesLine.match(QString::fromLatin1(file.readAll()));
    if (!match.hasMatch())
        return std::nullopt;
    return QPoint(match.captured(5).toInt(), match.captured(6).toInt());
}

} // namespace

HBITMAP LoadBitmapResource(std::string_view module, int id)
{
    const QImage picture(ArtPath(module, "bitmap", id));
    return picture.isNull() ? nullptr : CreateBitmapFromImage(picture);
}

std::optional<CursorArt> LoadCursorArt(std::string_view module, int id)
{
    const QString path = ArtPath(module, "cursor", id);
    QImage picture(path);
    if (picture.isNull())
        return std::nullopt;
    const QPoint hotSpot = HotSpot(path).value_or(QPoint(picture.width() / 2, picture.height() / 2));
    return CursorArt{picture.convertToFormat(QImage::Format_ARGB32), hotSpot};
}

} // namespace rux::gdi

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name)
{
    const std::string module = ModuleNameOf(instance);
    if (module.empty() || name == nullptr || !IS_INTRESOURCE(name))
        return nullptr;
    return rux::gdi::LoadBitmapResource(module, static_cast<int>(reinterpret_cast<std::uintptr_t>(name)));
}
