#pragma once
// Which form a document file has: the last three characters of its name,
// compared without regard to case, decide ("xml" is plain XML, anything else
// a package), whatever the extension or the document type chosen.

#include <string_view>

namespace rux::xmladapter {

bool IsPlainXmlName(std::wstring_view fileName);

// The entry that holds the document XML, and the folder of attachment entries.
inline constexpr std::string_view kDocumentEntry = "Document.xml";
inline constexpr std::string_view kPictureEntry = "Image.jpeg";
inline constexpr std::string_view kWorkbookEntry = "grid.ss7";
inline constexpr std::string_view kAttachmentEntryPrefix = "rux_attachments/";

// The attributes of a task's four user properties and a resource's four user fields.
inline constexpr std::wstring_view kUserPropertyNames[4] = {L"userprop1", L"userprop2", L"userprop3", L"userprop4"};
inline constexpr std::wstring_view kUserFieldNames[4] = {L"userfield1", L"userfield2", L"userfield3", L"userfield4"};
// The GUID of a resource's calendar; a document without it leaves the resource on the calendar it is given.
inline constexpr std::wstring_view kResourceCalendarName = L"calendar-guid";

} // namespace rux::xmladapter
