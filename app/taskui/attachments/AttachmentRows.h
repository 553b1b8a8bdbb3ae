#pragma once
// What the attachment dialogs do with a task's attachment list, without a
// window: the rows they show (name, size, last change), which buttons the
// selection enables, removing the selected rows, and the name rules of
// renaming (the extension is kept) and saving a copy.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <string>
#include <vector>

namespace rux::taskui {

struct AttachmentRow {
    std::wstring fileName;
    std::wstring size;
    std::wstring modified;
};

// The row of one attachment; false when the attachment refuses a value.
bool ReadAttachmentRow(IAttachment* attachment, AttachmentRow* row);

// The rows of the list in its order; *complete is false when a call failed,
// and the rows are then those read before it.
std::vector<AttachmentRow> ReadAttachmentRows(IAttachments* attachments, bool* complete);

// The size as the list shows it. The model keeps the size in 32 bits: it is
// read without sign, so a file of 2 GiB to 4 GiB shows its real size.
std::wstring AttachmentSizeText(LONG size);

// A file time (100-nanosecond steps from 1601, UTC) as local "dd.mm.yyyy hh:mm".
std::wstring AttachmentTimeText(ULONGLONG fileTime);

struct AttachmentButtons {
    bool open = false;
    bool saveAs = false;
    bool rename = false;
    bool remove = false;
};
// Open, Save As and Rename need exactly one selected row; Remove at least one.
AttachmentButtons ButtonsForSelection(int selectedCount);

// Removes the attachments of the rows (ascending indices of the list as shown),
// each removal shifting the later ones down; stops at the first failure and returns it.
HRESULT RemoveAttachmentRows(IAttachments* attachments, const std::vector<int>& rows);

// A name split before its last dot: "report.final.pdf" is "report.final" and ".pdf";
// a name without a dot has no extension.
struct NameParts {
    std::wstring stem;
    std::wstring extension; // with its dot; empty for none
};
NameParts SplitAttachmentName(const std::wstring& name);

// The rename dialog's rule: every "/" becomes "\", and the result must be a
// plain name, without a drive colon or a backslash. False leaves *name as it was.
bool AcceptRenameText(std::wstring* name);

} // namespace rux::taskui
