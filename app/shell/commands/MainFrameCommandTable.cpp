#include "app/shell/commands/MainFrameCommandTable.h"

#include "app/shell/commands/ShellCommandIds.h"

#include <iterator>

namespace rux::shell {

namespace {

// The rows of RUX_ACTION_HANDLER_COMMANDS, in their order; a command that is
// never disabled has no state entry.
#define RUX_EXECUTE_ENTRY(id, number, execute, ...) {id, &IActionHandler::execute},
#define RUX_UPDATE_ENTRY(id, number, execute, update) {id, &IActionHandler::update},
#define RUX_NO_UPDATE_ENTRY(id, number, execute)

constexpr ExecuteEntry kExecute[] = {RUX_ACTION_HANDLER_COMMANDS(RUX_EXECUTE_ENTRY, RUX_EXECUTE_ENTRY)};
constexpr UpdateEntry kUpdate[] = {RUX_ACTION_HANDLER_COMMANDS(RUX_UPDATE_ENTRY, RUX_NO_UPDATE_ENTRY)};

#undef RUX_EXECUTE_ENTRY
#undef RUX_UPDATE_ENTRY
#undef RUX_NO_UPDATE_ENTRY

// The tables are searched from the first entry, so a second row of an id would never be reached.
constexpr bool EachIdOnce()
{
    for (size_t i = 0; i < std::size(kExecute); ++i)
        for (size_t j = i + 1; j < std::size(kExecute); ++j)
            if (kExecute[i].id == kExecute[j].id)
                return false;
    return true;
}
static_assert(EachIdOnce(), "a command id stands in two rows of RUX_ACTION_HANDLER_COMMANDS");

} // namespace

std::span<const ExecuteEntry> ExecuteTable()
{
    return kExecute;
}

std::span<const UpdateEntry> UpdateTable()
{
    return kUpdate;
}

ExecuteMember FindExecuteMember(UINT id)
{
    for (const ExecuteEntry& entry : kExecute)
        if (entry.id == id)
            return entry.member;
    return nullptr;
}

UpdateMember FindUpdateMember(UINT id)
{
    for (const UpdateEntry& entry : kUpdate)
        if (entry.id == id)
            return entry.member;
    return nullptr;
}

} // namespace rux::shell
