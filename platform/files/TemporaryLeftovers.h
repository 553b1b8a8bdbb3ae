#pragma once
// The temporary files that stand beside a file while it is being replaced:
// "<file>.tmp-" and six letters or digits. Their writer holds an flock lock on
// the temporary until it has been renamed over the file, so a temporary whose
// lock can be taken was left by a writer that died; a later save removes it.

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace rux::files {

// Creates a new temporary beside the target, with the mode given (the umask
// applies) and locked for this open file; its path goes to temporary. A name
// that exists is never reused. Returns the descriptor, or -1 with the error.
int CreateLockedTemporary(const std::filesystem::path& target, mode_t mode, std::filesystem::path& temporary,
                          std::string* error);

// Removes the temporaries beside the target that no living writer holds,
// including those named "<file>.tmp-<process id>-<number>" by earlier versions
// whose process has ended. Returns how many went.
int RemoveDeadTemporaries(const std::filesystem::path& target);

} // namespace rux::files
