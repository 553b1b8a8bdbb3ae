/*
 * Turns the model's attachment list into display rows and carries removals back to it, keeping no
 * state between calls. ReadAttachmentRows walks the list in order and has ReadAttachmentRow format
 * each entry through the size and time functions. A row's position therefore equals its list
 * index, which RemoveAttachmentRows relies on.
 */
#include "app/taskui/attachments/AttachmentRows.h"

#include "common/files/AttachmentFiles.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <cwchar>

namespace rux::taskui {

bool ReadAttachmentRow(IAttachment* attachment, AttachmentRow* row)
{
    CComBSTR name;
    LONG size = 0;
    ULONGLONG modified = 0;
    // All three values are read before *row is written, so a failure leaves the caller's row as it
    // was.
    if (attachment == nullptr || FAILED(attachment->get_FileName(&name)) || FAILED(attachment->get_FileSize(&size)) ||
        FAILED(attachment->get_TimeModified(&modified)))
        return false;
    row->fileName = name.m_str == nullptr ? std::wstring() : std::wstring(name.m_str, name.Length());
    row->size = AttachmentSizeText(size);
    row->modified = AttachmentTimeText(modified);
    return true;
}

std::vector<AttachmentRow> ReadAttachmentRows(IAttachments* attachments, bool* complete)
{
    std::vector<AttachmentRow> rows;
    *complete = false;
    LONG count = 0;
    if (attachments == nullptr || FAILED(attachments->get_Count(&count)))
        return rows;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<IAttachment> attachment;
        AttachmentRow row;
        if (FAILED(attachments->Item(index, &attachment)) || !ReadAttachmentRow(attachment, &row))
            return rows;
        rows.push_back(std::move(row));
    }
    *complete = true;
    return rows;
}

std::wstring AttachmentSizeText(LONG size)
{
    // The cast reads a stored -2147483648 as 2147483648 bytes, which is 2 GiB.
    return rux::common::FormatFileSize(static_cast<std::uint32_t>(size));
}

std::wstring AttachmentTimeText(ULONGLONG fileTime)
{
    constexpr ULONGLONG kUnixEpoch = 116444736000000000ull;
    constexpr ULONGLONG kTicksPerSecond = 10000000ull;
    // The subtraction is unsigned, so times before 1970 take their own branch instead of wrapping
    // round. That branch rounds away from zero: one tick before 1970 gives (1 + 9999999) /
    // 10000000 = 1, hence second -1, the one that contains it.
    const std::time_t seconds = fileTime < kUnixEpoch
                                    ? -std::time_t((kUnixEpoch - fileTime + kTicksPerSecond - 1) / kTicksPerSecond)
                                    : std::time_t((fileTime - kUnixEpoch) / kTicksPerSecond);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return {};
    wchar_t text[64] = {};
    if (std::wcsftime(text, sizeof text / sizeof text[0], L"%d.%m.%Y %H:%M", &local) == 0)
        return {};
    return text;
}

AttachmentButtons ButtonsForSelection(int selectedCount)
{
    const bool one = selectedCount == 1;
    return {one, one, one, selectedCount > 0};
}

HRESULT RemoveAttachmentRows(IAttachments* attachments, const std::vector<int>& rows)
{
    if (attachments == nullptr)
        return E_POINTER;
    // Subtracting the count of removals is right only for ascending rows without duplicates: {4,
    // 1, 1} becomes {1, 4}, removed as index 1 and then index 3.
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    LONG removed = 0;
    for (int row : sorted) {
        if (HRESULT hr = attachments->Remove(row - removed); FAILED(hr))
            return hr;
        ++removed;
    }
    return S_OK;
}

NameParts SplitAttachmentName(const std::wstring& name)
{
    // Stem plus extension gives the whole name back, also for ".profile", whose stem is empty.
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return {name, {}};
    return {name.substr(0, dot), name.substr(dot)};
}

bool AcceptRenameText(std::wstring* name)
{
    std::wstring text = *name;
    std::replace(text.begin(), text.end(), L'/', L'\\');
    // Slashes are backslashes by now, so "a/b" is refused here as "a\b".
    if (text.find_first_of(L":\\") != std::wstring::npos)
        return false;
    *name = std::move(text);
    return true;
}

} // namespace rux::taskui
