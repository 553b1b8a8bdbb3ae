#pragma once
// Starting a class's LocalServer32 program with "-Embedding" and waiting for
// it to offer the class object on the bus: done when the class's bus name
// gets an owner, failed when the program exits first or the time runs out.

#include "platform/com/interfaces/Guid.h"

#include <QtCore/QString>

#include <string>
#include <vector>

namespace bridge {

class BridgeEndpoint;

// The program and its arguments as a LocalServer32 value gives them: the
// whole value when it names a file, else a quoted or space-ended first word
// and the words after it.
std::vector<std::string> ServerCommand(const std::wstring& value);

// The unique bus name of the started server's process in *owner; CO_E_SERVER_EXEC_FAILURE otherwise.
long StartServer(BridgeEndpoint& endpoint, const std::wstring& command, const QString& busName, std::string* owner);
// Starts the LocalServer32 program of clsid; REGDB_E_CLASSNOTREG when it has none.
long StartClassServer(BridgeEndpoint& endpoint, REFCLSID clsid, std::string* owner);

} // namespace bridge
