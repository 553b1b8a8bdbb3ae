#include "platform/registry/Hive.h"

#include "platform/registry/HiveFormat.h"
#include "platform/registry/RegistryFolder.h"

#include "platform/base/HResult.h"

#include <cstdio>

namespace rux::registry {

Hive::Hive(std::string fileName) : file_(std::move(fileName)), root_(std::make_shared<KeyNode>(std::wstring())) {}

LONG Hive::Refresh()
{
    file_.UseFolder(RegistryFolder::Current());
    if (!file_.ChangedOnDisk())
        return fileStatus_;
    return Load();
}

void Hive::Replace(std::unique_ptr<KeyNode> fresh)
{
    root_->AdoptContents(std::move(*fresh));
    ++generation_;
}

LONG Hive::Refuse(const std::string& problem)
{
    std::fprintf(stderr, "registry: %s: %s\n", file_.Path().c_str(), problem.c_str());
    // Nothing of an unusable file is shown, and nothing is written over it.
    Replace(std::make_unique<KeyNode>(std::wstring()));
    fileStatus_ = ERROR_BADDB;
    return ERROR_BADDB;
}

LONG Hive::Load()
{
    std::string text;
    std::string error;
    switch (file_.Read(text, error)) {
    case HiveFile::ReadStatus::Missing:
        Replace(std::make_unique<KeyNode>(std::wstring()));
        fileStatus_ = ERROR_SUCCESS;
        return ERROR_SUCCESS;
    case HiveFile::ReadStatus::Failed: return Refuse(error);
    case HiveFile::ReadStatus::Read: break;
    }
    HiveParseResult parsed = HiveFormat::Read(text);
    if (parsed.root) {
        Replace(std::move(parsed.root));
        fileStatus_ = ERROR_SUCCESS;
        return ERROR_SUCCESS;
    }
    if (parsed.newerVersion)
        return Refuse(parsed.error + "; left unchanged");
    std::string setAsidePath;
    if (!file_.SetAside(setAsidePath, error))
        return Refuse("damaged hive (" + parsed.error + "), " + error);
    Refuse("damaged hive (" + parsed.error + "), set aside as " + setAsidePath);
    // The damaged file is out of the way: the hive starts empty from here on,
    // but the call that found the damage reports it.
    fileStatus_ = ERROR_SUCCESS;
    return ERROR_BADDB;
}

LONG Hive::Modify(const Change& change, bool deferWrite)
{
    if (const LONG status = Refresh(); status != ERROR_SUCCESS)
        return status;
    // A read-only hive still answers changes that turn out to change nothing.
    const bool readOnly = file_.IsReadOnly();
    int lock = heldLock_;
    LONG result = ERROR_SUCCESS;
    if (!readOnly && lock < 0) {
        std::string error;
        lock = file_.LockWriters(error);
        if (lock < 0) {
            std::fprintf(stderr, "registry: %s\n", error.c_str());
            return ERROR_CANTWRITE;
        }
        // Another process may have written between the check above and the lock.
        result = Refresh();
    }
    // Deferred changes are on no file yet: a failing change goes back to the tree as it is now.
    const std::string treeBefore = pending_ ? HiveFormat::Write(*root_) : std::string();
    bool changed = false;
    if (result == ERROR_SUCCESS)
        result = change(changed);
    if (changed && result == ERROR_SUCCESS && readOnly)
        result = ERROR_ACCESS_DENIED;
    if (changed && result != ERROR_SUCCESS) {
        Undo(treeBefore);
    } else if (changed && deferWrite) {
        pending_ = true;
        ++generation_;
    } else if (changed) {
        result = WriteTree();
    }
    if (pending_)
        heldLock_ = lock;
    else
        ReleaseLock(lock);
    return result;
}

LONG Hive::WritePending()
{
    const LONG result = pending_ ? WriteTree() : ERROR_SUCCESS;
    ReleaseLock(heldLock_);
    return result;
}

LONG Hive::WriteTree()
{
    std::string error;
    pending_ = false;
    if (file_.Commit(HiveFormat::Write(*root_), error)) {
        ++generation_;
        return ERROR_SUCCESS;
    }
    std::fprintf(stderr, "registry: %s\n", error.c_str());
    // Back to what the file holds: the changes did not happen.
    file_.Forget();
    Load();
    return ERROR_CANTWRITE;
}

void Hive::Undo(const std::string& treeBefore)
{
    if (pending_) {
        HiveParseResult parsed = HiveFormat::Read(treeBefore);
        if (parsed.root) {
            Replace(std::move(parsed.root));
            return;
        }
    }
    pending_ = false;
    file_.Forget();
    Load();
}

void Hive::ReleaseLock(int lock)
{
    if (lock == heldLock_)
        heldLock_ = -1;
    HiveFile::UnlockWriters(lock);
}

} // namespace rux::registry
