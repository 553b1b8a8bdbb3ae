/*
 * Carries the open, empty, set, get and close calls over to Qt's clipboard. One process-wide state
 * records how far the sequence has come: setting data needs an open and emptied clipboard, reading
 * only an open one. New data gathers in a pending QMimeData that the desktop receives on closing,
 * while reads come straight from the desktop. Text is converted between wide characters and UTF-8
 * on the way; other formats pass byte for byte.
 */
#include "platform/clipboard/ClipboardApi.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct ClipboardState {
    bool open = false;
    bool emptied = false;
    std::unique_ptr<QMimeData> pending;
    // These handles stop being valid when the clipboard closes.
    std::vector<HGLOBAL> owned; // blocks handed to or read from the clipboard while open
};

ClipboardState& State()
{
    static ClipboardState state;
    return state;
}

QClipboard* DesktopClipboard()
{
    // Qt's clipboard needs an application object; without one, opening fails and no format is
    // reported available.
    return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
}

QByteArray BlockBytes(HGLOBAL block)
{
    const std::size_t size = GlobalSize(block);
    const void* data = GlobalLock(block);
    if (!data)
        return {};
    QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    GlobalUnlock(block);
    return bytes;
}

HGLOBAL NewBlock(const void* data, std::size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return nullptr;
    // Nothing is copied for size 0, but the lock is still taken so that the unlock below has its
    // match.
    if (size)
        std::memcpy(GlobalLock(block), data, size);
    else
        GlobalLock(block);
    GlobalUnlock(block);
    return block;
}

// Text travels as wide characters ended by a null one, as the text format holds it.
QByteArray TextFromWideBlock(const QByteArray& bytes)
{
    const auto* text = reinterpret_cast<const wchar_t*>(bytes.constData());
    // Whole characters only; leftover bytes are dropped. Without a null the entire block is text,
    // so the terminator is optional here.
    std::size_t length = std::size_t(bytes.size()) / sizeof(wchar_t);
    for (std::size_t i = 0; i < length; ++i)
        if (text[i] == L'\0') {
            length = i;
            break;
        }
    return QString::fromWCharArray(text, qsizetype(length)).toUtf8();
}

HGLOBAL WideBlockFromText(const QByteArray& utf8)
{
    const std::wstring text = QString::fromUtf8(utf8).toStdWString();
    // The extra character is the terminator: three letters make a block of four wide characters.
    return NewBlock(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

} // namespace

BOOL OpenClipboard(HWND)
{
    ClipboardState& state = State();
    if (state.open || !DesktopClipboard())
        return FALSE;
    state.open = true;
    state.emptied = false;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& state = State();
    if (!state.open)
        return FALSE;
    // setMimeData takes ownership, hence the release. A clipboard opened only for reading leaves
    // the desktop's contents alone.
    if (state.emptied && state.pending)
        DesktopClipboard()->setMimeData(state.pending.release());
    state.pending.reset();
    for (HGLOBAL block : state.owned)
        GlobalFree(block);
    state.owned.clear();
    state.open = false;
    state.emptied = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& state = State();
    if (!state.open)
        return FALSE;
    state.emptied = true;
    state.pending = std::make_unique<QMimeData>();
    DesktopClipboard()->clear();
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL block)
{
    ClipboardState& state = State();
    const QString type = rux::clipboard::MimeTypeOf(format);
    // Locking serves as the test for a valid handle. On refusal the block still belongs to the
    // caller, who must free it.
    if (!state.open || !state.emptied || type.isEmpty() || !GlobalLock(block))
        return nullptr;
    GlobalUnlock(block);
    const QByteArray bytes = BlockBytes(block);
    // The bytes are copied now, so later writes to the block do not reach the clipboard.
    state.pending->setData(type, format == CF_UNICODETEXT ? TextFromWideBlock(bytes) : bytes);
    state.owned.push_back(block);
    return block;
}

HGLOBAL GetClipboardData(UINT format)
{
    ClipboardState& state = State();
    const QString type = rux::clipboard::MimeTypeOf(format);
    if (!state.open || type.isEmpty())
        return nullptr;
    const QMimeData* data = DesktopClipboard()->mimeData();
    if (!data || !data->hasFormat(type))
        return nullptr;
    const QByteArray bytes = data->data(type);
    HGLOBAL block = format == CF_UNICODETEXT ? WideBlockFromText(bytes)
                                             : NewBlock(bytes.constData(), std::size_t(bytes.size()));
    // Recorded so that closing frees it; the caller must not.
    if (block)
        state.owned.push_back(block);
    return block;
}

// Works without opening, since it only looks at the desktop's data.
BOOL IsClipboardFormatAvailable(UINT format)
{
    QClipboard* clipboard = DesktopClipboard();
    const QString type = rux::clipboard::MimeTypeOf(format);
    if (!clipboard || type.isEmpty())
        return FALSE;
    const QMimeData* data = clipboard->mimeData();
    return data && data->hasFormat(type);
}
