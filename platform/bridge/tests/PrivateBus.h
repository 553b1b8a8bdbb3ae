#pragma once
// A D-Bus daemon of the caller's own, so tests and benchmarks never touch a
// desktop session's bus: started on construction, its address exported as
// the session bus address (for the processes started later) and given to the
// bridge, stopped on destruction.

#include <string>
#include <sys/types.h>

class PrivateBus {
public:
    PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus();

    // Empty when the daemon did not start.
    const std::string& Address() const { return address_; }

private:
    pid_t daemon_ = 0;
    std::string address_;
};
