#pragma once
// The adapter's string table: names, document types and the texts of its errors.

#include <cstddef>
#include <string>

namespace rux::xmladapter {

enum StringId : unsigned {
    sAdapterName = 100,
    sAdapterDescription = 101,
    sXmlDocType = 102,
    sXmlFilter = 103,
    sXmlExtension = 104,
    sLoadFailed = 105,
    sSaveFailed = 106,
    sOpenFileFailed = 107,
    sDefaultFileName = 108,
    sLineColumn = 109,
    sInvalidTaskId = 110,
    sMissingTaskId = 111,
    sInvalidResourceId = 112,
    sMissingResourceId = 113,
    sPackageFilter = 114,
    sPackageExtension = 115,
    sPackageDocType = 116,
    sOpenedWithChanges = 117,
    sTasksLeftOut = 118,
    sLinksLeftOut = 119,
    sValuesReplaced = 120,
    sCannotSave = 121,
    sCannotRead = 122,
    sPackageDamaged = 123,
    sNoSpace = 124,
    sNoPermission = 125,
    sReadOnlyDisk = 126,
    sNotFound = 127,
    sNotAFolder = 128,
    sIsAFolder = 129,
    sNotAnArchive = 130,
    sMissingPart = 131,
    sDamagedPart = 132,
    sNoProject = 133,
    sDatesOffCalendar = 134,
    // The bounds of what a document may make, each formatted with its numbers.
    sPackageRatio = 140,
    sPackageCeiling = 141,
    sDocumentTooLarge = 142,
    sTextTooLong = 143,
    sTooDeep = 144,
    sAttachmentsTooLarge = 145,
    // A value the reader would refuse, met while saving; formatted with its name (and task).
    sTaskTextTooLong = 146,
    sDocumentTextTooLong = 147,
    sOldPackageDocType = 201,
    sOldPackageFilter = 202,
    sOldPackageExtension = 203,
};

// The text of a string id; empty for an id the table does not hold.
std::wstring AdapterString(unsigned id);
// The text of a string id with "%n" replaced by the count and "%s" by the list.
std::wstring FormatAdapterString(unsigned id, std::size_t count, const std::wstring& list);
// "Could not save/open "file": cause." for sCannotSave, sCannotRead or sPackageDamaged.
std::wstring FileFailureText(unsigned id, const std::wstring& file, const std::wstring& cause);
// Why a file operation failed, from the system's error number: no space,
// no permission, a read-only disk, a missing or wrong path, or the system's own text.
std::wstring FileErrorCause(int error);

} // namespace rux::xmladapter
