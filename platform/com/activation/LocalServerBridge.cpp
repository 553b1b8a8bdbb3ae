/*
 * Holds the process-wide bridge pointer in an atomic, so threads may read it while another
 * replaces it.
 */
#include "platform/com/activation/LocalServerBridge.h"

#include <atomic>

namespace {

std::atomic<ILocalServerBridge*> installed{nullptr};

} // namespace

void SetLocalServerBridge(ILocalServerBridge* bridge)
{
    installed = bridge;
}

ILocalServerBridge* LocalServerBridge()
{
    return installed;
}
