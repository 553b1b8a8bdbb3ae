#pragma once
// The small texts of a map's "Document.xml": escaped text values, dates,
// file times and object identifiers, appended to the map's bytes.

#include "platform/base/WinTypes.h"
#include "platform/com/interfaces/Guid.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rux::mapferry {

// Where the identifiers of a map's topics and relationships come from: a new
// GUID each call in the program, a fixed sequence in tests.
using OIdSource = std::function<GUID()>;
OIdSource NewGuidSource();

// The 16 bytes of the GUID in memory order, in standard base64: 24 characters ending in "==".
std::string OIdText(const GUID& guid);

// Appends the text as UTF-8 with the five markup characters written as
// "&quot;", "&amp;", "&apos;", "&lt;" and "&gt;"; every other byte stays.
void AppendEscaped(std::string& out, std::wstring_view text);

// "YYYY-MM-DD" of an OLE date: the year without leading zeros; empty for a date outside the OLE range.
std::string FormatMapDate(DATE date);
// The date with its own time of day: "YYYY-MM-DDTHH:MM:SS", the year without leading zeros.
std::string FormatMapDateTime(DATE date);

// A 64-bit file time as "YYYY-MM-DDTHH:MM:SS", without a time-zone conversion.
std::string FormatFileTime(std::uint64_t fileTime);

} // namespace rux::mapferry
