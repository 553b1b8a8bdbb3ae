#include "platform/frame/KitIcons.h"

#include <QFileInfo>

namespace rux::frame {

QIcon IconPair(const QString& basePath)
{
    // Given their sizes, the pictures are read when first shown, not here.
    struct Picture {
        const char* suffix;
        int side;
    };
    QIcon icon;
    for (const Picture picture : {Picture{".png", 16}, Picture{"@2x.png", 32}}) {
        const QString path = basePath + QLatin1String(picture.suffix);
        if (QFileInfo::exists(path))
            icon.addFile(path, QSize(picture.side, picture.side));
    }
    return icon;
}

QIcon KitIcon(const char* name)
{
    return IconPair(QStringLiteral(":/icons/kit/") + QLatin1String(name));
}

} // namespace rux::frame
