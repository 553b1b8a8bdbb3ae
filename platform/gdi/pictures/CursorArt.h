#pragma once
// The pictures of a module's own cursors, by resource number, for the window
// layer to make cursors of. For GUI code only.

#include <QImage>
#include <QPoint>

#include <optional>
#include <string_view>

namespace rux::gdi {

struct CursorArt {
    QImage image; // transparent where the cursor shows what lies below
    QPoint hotSpot;
};

// Null when the module has no cursor of that number.
std::optional<CursorArt> LoadCursorArt(std::string_view module, int id);

} // namespace rux::gdi
