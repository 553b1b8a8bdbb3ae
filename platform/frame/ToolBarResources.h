#pragma once
// Tool-bar resources and command icons, described once as data. A tool-bar
// resource is its buttons' command ids in order (0 for a separator). Icons are
// our own pictures, one per command, kept as PNG pairs under
// resources/icons/<module>/: "<id>.png" at 16 pixels and "<id>@2x.png" at 32
// for screens of twice the density.

#include "platform/base/WinTypes.h"

#include <QIcon>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace rux::frame {

inline constexpr UINT kSeparator = 0;

void RegisterToolBarResource(std::string_view module, int number, std::vector<UINT> buttons);
std::optional<std::vector<UINT>> FindToolBarResource(std::string_view module, int number);

// The module's icon of the command; a null icon when it has none.
QIcon CommandIcon(std::string_view module, UINT id);

// A picture file as an icon; in a picture without transparency the colour
// RGB(192, 192, 192) stands for transparent, as tool-bar pictures mark it.
// A null icon when the file cannot be read.
QIcon PictureFileIcon(const QString& path);

} // namespace rux::frame
