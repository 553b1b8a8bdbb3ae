// The standard controls' window classes.

#include "platform/win/WindowClass.h"

namespace rux::win {

void RegisterStandardControls(WindowClassRegistry&)
{
}

} // namespace rux::win
