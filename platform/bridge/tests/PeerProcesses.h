#pragma once
// What tests across processes ask of the bus about the processes they talk to.

#include "platform/com/interfaces/Unknown.h"

#include <string>

// The bus name of the process that owns a proxy, "" for an object of this process.
std::string OwnerOf(IUnknown* object);
// The process id of the bus name's owner, 0 when it has none.
unsigned PidOf(const std::string& name);
// Waits, serving events, until the bus name has no owner.
void WaitUntilGone(const std::string& name);
