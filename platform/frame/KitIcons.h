#pragma once
// The kit's own small pictures (the pin of docking panes), PNG pairs under
// resources/icons/kit/ named "<name>.png" and "<name>@2x.png".

#include <QIcon>

namespace rux::frame {

// The icon of a PNG pair: basePath + ".png" at 16 pixels and basePath + "@2x.png" at 32, as the icon art draws
// them; null when neither exists.
QIcon IconPair(const QString& basePath);
QIcon KitIcon(const char* name);

} // namespace rux::frame
