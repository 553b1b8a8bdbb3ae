/*
 * Keeps tool-bar button lists in one table for the whole process, keyed by module name and number,
 * and makes icons from resource paths or picture files. Registering and finding take the same
 * mutex, and finding returns a copy, so a later registration cannot change a list already handed
 * out.
 */
#include "platform/frame/ToolBarResources.h"

#include "platform/frame/KitIcons.h"

#include <QImage>
#include <QPixmap>

#include <map>
#include <mutex>
#include <string>

namespace rux::frame {

namespace {

struct ResourceRegistry {
    std::mutex mutex;
    std::map<std::pair<std::string, int>, std::vector<UINT>> bars;
};

ResourceRegistry& Resources()
{
    static ResourceRegistry registry;
    return registry;
}

} // namespace

void RegisterToolBarResource(std::string_view module, int number, std::vector<UINT> buttons)
{
    std::lock_guard lock(Resources().mutex);
    // Registering the same module and number again replaces the earlier list.
    Resources().bars[{std::string(module), number}] = std::move(buttons);
}

std::optional<std::vector<UINT>> FindToolBarResource(std::string_view module, int number)
{
    std::lock_guard lock(Resources().mutex);
    auto found = Resources().bars.find({std::string(module), number});
    if (found == Resources().bars.end())
        return std::nullopt;
    return found->second;
}

QIcon CommandIcon(std::string_view module, UINT id)
{
    return IconPair(
        QStringLiteral(":/icons/%1/%2").arg(QString::fromUtf8(module.data(), qsizetype(module.size()))).arg(id));
}

QIcon PictureFileIcon(const QString& path)
{
    QImage picture(path);
    if (picture.isNull())
        return {};
    // A picture with an alpha channel keeps its own transparency. The conversion has to come
    // before the loop, which reads each scan line as 32-bit QRgb values.
    if (!picture.hasAlphaChannel()) {
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = qRgb(192, 192, 192);
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if ((line[x] & 0x00FFFFFF) == (key & 0x00FFFFFF))
                    line[x] = 0;
        }
    }
    return QIcon(QPixmap::fromImage(picture));
}

} // namespace rux::frame
