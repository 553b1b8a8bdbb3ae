#include "platform/frame/KitIcons.h"

#include <QFileInfo>

namespace rux::frame {

QIcon IconPair(const QString& basePath)
{
    QIcon icon;
    for (const char* suffix : {".png", "@2x.png"}) {
        const QString path = basePath + QLatin1String(suffix);
        if (QFileInfo::exists(path))
            icon.addFile(path);
    }
    return icon;
}

QIcon KitIcon(const char* name)
{
    return IconPair(QStringLiteral(":/icons/kit/") + QLatin1String(name));
}

} // namespace rux::frame
