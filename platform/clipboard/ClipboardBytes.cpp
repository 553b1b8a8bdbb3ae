/*
 * Wraps the whole clipboard sequence for a single byte block, with a scope object that closes the
 * clipboard on return.
 */
#include "platform/clipboard/ClipboardBytes.h"

#include "platform/clipboard/ClipboardApi.h"
#include "platform/clipboard/OpenedClipboard.h"

#include <cstring>

namespace rux::clipboard {

bool PutBytes(HWND owner, UINT format, std::span<const BYTE> bytes)
{
    OpenedClipboard clipboard(owner);
    if (!clipboard.IsOpen() || !EmptyClipboard())
        return false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block)
        return false;
    void* data = GlobalLock(block);
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
    // Ownership passes only on success, so a refused block is freed here.
    if (!SetClipboardData(format, block)) {
        GlobalFree(block);
        return false;
    }
    return true;
}

std::optional<std::vector<BYTE>> GetBytes(HWND owner, UINT format, std::size_t limit)
{
    OpenedClipboard clipboard(owner);
    if (!clipboard.IsOpen())
        return std::nullopt;
    HGLOBAL block = GetClipboardData(format);
    // Checked before copying; a size equal to the limit is accepted.
    if (!block || GlobalSize(block) > limit)
        return std::nullopt;
    const std::size_t size = GlobalSize(block);
    const auto* data = static_cast<const BYTE*>(GlobalLock(block));
    if (!data)
        return std::nullopt;
    // The copy must be made before the scope ends, because closing frees the block.
    std::vector<BYTE> bytes(data, data + size);
    GlobalUnlock(block);
    return bytes;
}

} // namespace rux::clipboard
