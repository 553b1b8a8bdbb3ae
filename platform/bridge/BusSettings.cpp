/*
 * Keeps the bridge's settings and the count of open UnansweredCalls scopes as plain globals of the
 * process, without locking.
 */
#include "platform/bridge/BusSettings.h"

#include "platform/bridge/Bridge.h"

namespace bridge {

namespace {

std::string address;
std::chrono::milliseconds startTimeout{30000};
int unansweredDepth = 0;

} // namespace

const std::string& BusAddress()
{
    return address;
}

std::chrono::milliseconds ServerStartTimeout()
{
    return startTimeout;
}

// A reference, so that serving a call can set the depth to 0 and put it back.
int& UnansweredDepth()
{
    return unansweredDepth;
}

UnansweredCalls::UnansweredCalls()
{
    ++unansweredDepth;
}

UnansweredCalls::~UnansweredCalls()
{
    --unansweredDepth;
}

// Read when the endpoint connects, so a later change does not move an existing connection.
void UseBusAddress(const std::string& busAddress)
{
    address = busAddress;
}

void SetServerStartTimeout(std::chrono::milliseconds timeout)
{
    startTimeout = timeout;
}

} // namespace bridge
