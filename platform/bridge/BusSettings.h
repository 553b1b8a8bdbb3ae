#pragma once
// What the bridge is told before it connects: the bus address and how long a
// started server may take to offer its class object.

#include <chrono>
#include <string>

namespace bridge {

const std::string& BusAddress();
std::chrono::milliseconds ServerStartTimeout();
// How many UnansweredCalls scopes are open where calls are made now.
int& UnansweredDepth();

} // namespace bridge
