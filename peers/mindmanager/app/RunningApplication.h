#pragma once
// The running program's application object offered to other processes: while
// offered, every client that creates the map program's class over the bus
// gets this program's application, with the maps its window shows.

#include "platform/com/interfaces/Unknown.h"

namespace rux::mindmap {

class MindMapApplication;

class RunningApplication {
public:
    // Offers application on the bus; Offered() tells whether that worked.
    explicit RunningApplication(MindMapApplication* application);
    RunningApplication(const RunningApplication&) = delete;
    RunningApplication& operator=(const RunningApplication&) = delete;
    ~RunningApplication();

    bool Offered() const { return cookie_ != 0; }

private:
    DWORD cookie_ = 0;
};

} // namespace rux::mindmap
