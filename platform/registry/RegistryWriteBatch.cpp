/*
 * Ties one level of the service's write batch to an object's lifetime, taking the service mutex
 * only around the begin and end calls.
 */
#include "platform/registry/RegistryWriteBatch.h"

#include "platform/registry/RegistryService.h"

namespace rux::registry {

RegistryWriteBatch::RegistryWriteBatch()
{
    RegistryService& service = RegistryService::Instance();
    std::lock_guard lock(service.Mutex());
    open_ = service.BeginWriteBatch();
}

RegistryWriteBatch::~RegistryWriteBatch()
{
    End();
}

LONG RegistryWriteBatch::End()
{
    if (!open_)
        return ERROR_SUCCESS;
    // Cleared first, so the destructor does nothing after End.
    open_ = false;
    RegistryService& service = RegistryService::Instance();
    std::lock_guard lock(service.Mutex());
    return service.EndWriteBatch();
}

} // namespace rux::registry
