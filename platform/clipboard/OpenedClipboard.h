#pragma once
// The clipboard held open for one scope: closed when the scope ends, whichever
// way it ends.

#include "platform/clipboard/ClipboardApi.h"

namespace rux::clipboard {

class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard()
    {
        if (open_)
            CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool IsOpen() const { return open_; }

private:
    bool open_;
};

} // namespace rux::clipboard
