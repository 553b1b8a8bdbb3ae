#pragma once
// Ends the program that offers a class on the bus, as a user closing it would
// (a program started by this process's activation, so its child), and waits
// until the bus has seen its name go, so the next activation starts a new one.

#include "platform/com/interfaces/Guid.h"

// False when no program offers the class.
bool EndClassServer(REFCLSID clsid);
