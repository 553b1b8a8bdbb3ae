#pragma once
// The wait cursor over the whole program while a long command runs; it goes
// back on every road out of the scope. Scopes nest.

namespace rux::shell {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Shows the wait cursor again after something (a message box) replaced it.
    void Restore();

    // Whether a wait cursor is showing now.
    static bool IsShowing();

private:
    bool shown_ = false;
};

} // namespace rux::shell
