#pragma once
// A topic's task information, read from and written to its "ap:Task" element.
// Dates are OLE dates (0: none), kept with their time of day; the file holds
// them as YYYY-MM-DDTHH:MM:SS. Resources are joined by ";" here and by "," in
// the file, so a name holding either separator comes back split.

#include "platform/base/WinTypes.h"
#include "platform/xml/XmlDocument.h"

#include <optional>
#include <string>
#include <string_view>

namespace rux::mindmap {

enum class DurationUnit : LONG { Hours = 1, Days = 2, Weeks = 3 };

struct TaskInfo {
    DATE start = 0;
    DATE due = 0;
    double durationHours = 0;
    LONG priority = 0;  // 0 none, 1..9
    LONG complete = -1; // percent, -1 none
    DurationUnit unit = DurationUnit::Hours;
    std::wstring text;
    std::wstring resources; // names joined by ";"
    bool operator==(const TaskInfo&) const = default;
};

TaskInfo ReadTaskInfo(xml::XmlNode task);
// ReadTaskInfo of the element after WriteTaskInfo(topic, before, now), where
// before is what ReadTaskInfo gave until then: only the fields written are read.
TaskInfo ReadWrittenTaskInfo(xml::XmlNode task, const TaskInfo& before, const TaskInfo& now);
// Writes into the element (made when missing, below the topic) the fields of
// now that differ from before; a field back at its empty value is removed.
void WriteTaskInfo(xml::XmlNode topic, const TaskInfo& before, const TaskInfo& now);

// "YYYY-MM-DDTHH:MM:SS" and back; a text that is no date gives nullopt.
std::wstring FormatMapDate(DATE date);
std::optional<DATE> ParseMapDate(std::wstring_view text);
// Whether the file can hold the date: ParseMapDate reads what FormatMapDate
// writes for it, checked without the text.
bool IsMapDate(DATE date);

} // namespace rux::mindmap
