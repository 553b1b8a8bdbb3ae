#pragma once
// The in-place editors that are open anywhere in the process. An editor that
// opens over a cell or a box registers how it is ended; before a command, a
// save, a sheet or tab switch, a dialog or a close reads the document, the
// frame ends every open edit as Enter would: the text is written back, or it
// is refused with a word and the edit stays open, and then what the user
// asked for does not go ahead.

#include <functional>

namespace rux::win {

// Held by an open editor for as long as it is open. The function ends the
// edit as Enter would and returns whether it ended (written, or with nothing
// to write); false when the text was refused and the edit stays open.
class OpenEdit {
public:
    explicit OpenEdit(std::function<bool()> end);
    ~OpenEdit();
    OpenEdit(const OpenEdit&) = delete;
    OpenEdit& operator=(const OpenEdit&) = delete;

    // The edit may close, and its registration go, while its function runs.
    bool End() const;
    // Tells this registration from one made later at the same address.
    unsigned long long Serial() const { return serial_; }

private:
    std::function<bool()> end_;
    unsigned long long serial_ = 0;
};

// Ends every open edit, the last opened first; an edit that registers while
// others end is ended too. Returns false when any edit refused its text.
bool EndOpenEdits();

// Whether any edit is open.
bool AnyOpenEdit();

} // namespace rux::win
