#pragma once
// The screen as display device contexts report it, and whether the GUI
// application that fonts and the screen need is there.

namespace rux::gdi {

bool HasGuiApplication();

} // namespace rux::gdi
