#pragma once
// One hive: its key tree in memory, kept in step with its file. Every call
// first brings the tree up to date with the file (another process may have
// written it); every change is written at once, or undone when the write fails,
// unless it is deferred: deferred changes are written together by WritePending,
// and the writers' lock is held from the first of them until then.

#include "platform/registry/HiveFile.h"
#include "platform/registry/KeyNode.h"

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rux::registry {

class Hive {
public:
    // A change reports whether it changed anything and returns a registry result.
    using Change = std::function<LONG(bool& changed)>;

    explicit Hive(std::string fileName);

    // Reloads the tree when the file changed; ERROR_BADDB when it cannot be used.
    LONG Refresh();
    // Runs the change on the current tree under the writers' lock and writes the
    // hive, with the deferred changes before it; with deferWrite, keeps the
    // change for WritePending instead.
    LONG Modify(const Change& change, bool deferWrite = false);
    // Writes the deferred changes and releases the writers' lock; on failure
    // they are undone and the result says why.
    LONG WritePending();

    const std::shared_ptr<KeyNode>& Root() const { return root_; }
    // Grows with every change of the tree, from this process or from the file.
    std::uint64_t Generation() const { return generation_; }
    bool IsReadOnly() const { return file_.IsReadOnly(); }

private:
    LONG Load();
    LONG Refuse(const std::string& problem);
    void Replace(std::unique_ptr<KeyNode> fresh);
    // Writes the tree; undoes every unwritten change when that fails.
    LONG WriteTree();
    // Undoes a change that failed: back to the file, or to the tree before it
    // (text written by HiveFormat) while deferred changes are on no file yet.
    void Undo(const std::string& treeBefore);
    void ReleaseLock(int lock);

    HiveFile file_;
    std::shared_ptr<KeyNode> root_;
    std::uint64_t generation_ = 0;
    // ERROR_BADDB while the file on disk cannot be used; writes are refused then.
    LONG fileStatus_ = 0;
    // The writers' lock, held while deferred changes wait; -1 when not held.
    int heldLock_ = -1;
    bool pending_ = false;
};

} // namespace rux::registry
