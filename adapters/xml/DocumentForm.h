#pragma once
// Which form a document file has: the last three characters of its name,
// compared without regard to case, decide ("xml" is plain XML, anything else
// a package), whatever the extension or the document type chosen.

#include <string_view>

namespace xmladapter {

bool IsPlainXmlName(std::wstring_view fileName);

// The entry that holds the document XML, and the folder of attachment entries.
inline constexpr std::string_view kDocumentEntry = "Document.xml";
inline constexpr std::string_view kPictureEntry = "Image.jpeg";
inline constexpr std::string_view kWorkbookEntry = "grid.ss7";
inline constexpr std::string_view kAttachmentEntryPrefix = "rux_attachments/";

} // namespace xmladapter
