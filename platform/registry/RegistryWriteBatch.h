#pragma once
// Groups the registry changes of one operation into one write per hive file.
// While a batch lives, the changes its thread makes through the Reg* calls are
// seen at once by this process but reach the hive files only when the
// outermost batch ends: other processes then see them all together, and a
// crash before that loses the whole group, never a part of it. Other
// processes' writes to a hive with changes waiting wait for them, so a batch
// covers one short operation. A change to the other hive writes the first
// hive's waiting changes first. Changes made on other threads meanwhile are
// written at once, with the waiting ones; a batch begun on another thread
// while one is open writes each of its changes at once.

#include "platform/base/WinTypes.h"

namespace rux::registry {

class RegistryWriteBatch {
public:
    RegistryWriteBatch();
    // Ends the batch unless End has.
    ~RegistryWriteBatch();
    RegistryWriteBatch(const RegistryWriteBatch&) = delete;
    RegistryWriteBatch& operator=(const RegistryWriteBatch&) = delete;

    // Writes the waiting changes when this is the outermost batch. Returns
    // ERROR_SUCCESS, or the first failed write's result: the changes that write
    // carried are undone, as a failed single change is.
    LONG End();

private:
    bool open_ = false;
};

} // namespace rux::registry
