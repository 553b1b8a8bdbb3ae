#pragma once
// The adapter's string table: names, document types and the texts of its errors.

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
    // The bounds of what a document may make, each formatted with its numbers.
    sPackageRatio = 140,
    sPackageCeiling = 141,
    sDocumentTooLarge = 142,
    sTextTooLong = 143,
    sTooDeep = 144,
    sAttachmentsTooLarge = 145,
    sOldPackageDocType = 201,
    sOldPackageFilter = 202,
    sOldPackageExtension = 203,
};

// The text of a string id; empty for an id the table does not hold.
std::wstring AdapterString(unsigned id);

} // namespace rux::xmladapter
