#pragma once
// Marks where an operation may take its edits back: units executed in the
// open transaction after the mark are kept, even while nothing records, until
// the point ends; TakeBack undoes and deletes them.

#include <cstddef>

namespace rux::model {

class UndoTakeBackPoint {
public:
    UndoTakeBackPoint();
    ~UndoTakeBackPoint() { End(); }
    UndoTakeBackPoint(const UndoTakeBackPoint&) = delete;
    UndoTakeBackPoint& operator=(const UndoTakeBackPoint&) = delete;

    // Undoes and deletes the open transaction's units executed since the mark, latest first.
    void TakeBack();
    // Closes the mark; later calls do nothing.
    void End() noexcept;

private:
    std::size_t kept_;
    bool open_ = true;
};

} // namespace rux::model
