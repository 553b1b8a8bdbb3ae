/*
 * Turns a project into interchange XML, either as one string or as a file written in pieces. Both
 * ways run through WriteText, which finds the earliest start, then writes tasks, resources and
 * assignments in that order, because assignments refer to the UIDs given out before them. It
 * appends to one buffer; after a complete element PieceDone may pass that buffer to a sink, which
 * empties it. Whatever follows the last handover stays in the buffer, and the caller must deal
 * with it. The date and duration helpers also serve the public Interchange functions.
 */
#include "peers/msproject/model/ProjectXml.h"

#include "platform/base/TextEncoding.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/ReplacementFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

namespace rux::msproject {

namespace {

// Surrogate halves (0xD800 to 0xDFFF), U+FFFE, U+FFFF and the control characters below 0x20 other
// than tab, line feed and carriage return fall outside these ranges.
bool IsXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendEscaped(std::string& out, std::wstring_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<char32_t>(text[i]);
        // Pairs of UTF-16 halves, where a caller handed them in.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            const auto low = static_cast<char32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: 0xD83D with 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600. The extra increment skips the low half, which would otherwise be
                // written again as a replacement character.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        switch (c) {
        case U'<': out += "&lt;"; break;
        case U'>': out += "&gt;"; break;
        case U'&': out += "&amp;"; break;
        case U'"': out += "&quot;"; break;
        // A half without its partner is still in the surrogate range here, so it ends up as U+FFFD
        // too.
        default: rux::AppendUtf8(IsXmlCharacter(c) ? c : U'\xFFFD', out);
        }
    }
}

// The text is handed on in pieces of about this size while a file is written,
// so a large project never needs its whole text in memory.
constexpr std::size_t kPieceBytes = 1 << 20;

// Takes a finished piece of the text (and empties it); false stops the writing.
using PieceSink = std::function<bool(std::string&)>;

// The value goes out unescaped, so it must not hold markup characters; numbers, dates and
// durations qualify. Names and other free text go through TextElement.
void Element(std::string& out, const char* indent, const char* name, std::string_view value)
{
    out += indent;
    out += '<';
    out += name;
    out += '>';
    out += value;
    out += "</";
    out += name;
    out += ">\n";
}

void TextElement(std::string& out, const char* indent, const char* name, std::wstring_view text)
{
    out += indent;
    out += '<';
    out += name;
    out += '>';
    AppendEscaped(out, text);
    out += "</";
    out += name;
    out += ">\n";
}

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d)
{
    // Moves day 0 to 0000-03-01. With years that begin in March, the leap day is the last day of a
    // year and the month lengths follow one formula.
    z += 719468;
    // An era is 400 years, or 146097 days. Division truncates towards zero, so negative days are
    // shifted first to round down: day -1 belongs to era -1, not era 0.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days, so that dividing by 365 gives the year within the
    // era, 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March (0) to February (11). For 2007-03-05, z is 13577 on entry, doe
    // 2560, yoe 7 and doy 4, which gives mp 0, day 5 and month 3.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    y += m <= 2 ? 1 : 0;
}

// A date with a four-digit year takes 19 characters and the terminator; the rest leaves room for
// longer years. DateText returns a view into such a buffer, so the text is good only until the
// buffer is reused or goes away.
constexpr std::size_t kDateBuffer = 48;

// The date written into text; no allocation, as every task has two.
std::string_view DateText(double oleDate, char (&text)[kDateBuffer])
{
    // Infinity and NaN cannot be converted to whole days, so they are written as day 0,
    // 1899-12-30.
    if (!std::isfinite(oleDate))
        oleDate = 0;
    // OLE dates count days from 1899-12-30; the fraction is the time of day, also before that day.
    const double whole = std::trunc(oleDate);
    // The absolute value makes -1.25 mean 06:00 on 1899-12-29: whole is -1 and the quarter day
    // still counts forwards.
    auto seconds = static_cast<long long>(std::llround(std::fabs(oleDate - whole) * 86400.0));
    auto days = static_cast<long long>(whole) - 25569; // days from 1970-01-01
    // Rounding can reach a full day: 0.999999 of a day is 86399.9 seconds, which rounds to 86400.
    // The carry writes midnight of the next day instead of hour 24.
    if (seconds >= 86400) {
        seconds -= 86400;
        days += 1;
    }
    long long y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    const int length = std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", y, m, d,
                                     seconds / 3600, (seconds / 60) % 60, seconds % 60);
    // snprintf returns the length it wanted to write, or a negative value on error; the clamp
    // keeps the view inside the buffer in both cases.
    return std::string_view(text, std::size_t(std::clamp(length, 0, int(sizeof text) - 1)));
}

std::string Number(long long value)
{
    return std::to_string(value);
}

using LinksBySuccessor = std::unordered_map<long, std::vector<const ProjectLink*>>;

// The row must exist, since the task is used without a null check; WriteText passes rows 1 to
// Count.
void WriteTask(std::string& out, const ProjectModel& project, long row, const std::wstring& outlineNumber,
               const LinksBySuccessor& predecessors)
{
    const ProjectTask& task = *project.TaskAt(row);
    const auto resources = SplitResourceNames(task.resourceNames).size();
    out += "    <Task>\n";
    Element(out, "      ", "UID", Number(task.uid));
    Element(out, "      ", "ID", Number(row));
    TextElement(out, "      ", "Name", task.name);
    Element(out, "      ", "Type", "1");
    TextElement(out, "      ", "OutlineNumber", outlineNumber);
    Element(out, "      ", "OutlineLevel", Number(task.level));
    Element(out, "      ", "Priority", Number(task.priority));
    char date[kDateBuffer];
    // A start of 0 counts as not set, and startDay takes its place. WriteText picks the project's
    // start by the same rule, so the two must stay alike.
    Element(out, "      ", "Start", DateText(task.start != 0 ? task.start : task.startDay, date));
    Element(out, "      ", "Finish", DateText(task.finishDay, date));
    Element(out, "      ", "Duration", InterchangeDuration(task.durationMinutes));
    // Work is the duration once per resource name: 480 minutes with two names gives PT8H0M0S of
    // duration and PT16H0M0S of work. Without names the work is zero.
    Element(out, "      ", "Work", InterchangeDuration(task.durationMinutes * static_cast<double>(resources)));
    Element(out, "      ", "Milestone", task.durationMinutes == 0 ? "1" : "0");
    Element(out, "      ", "PercentComplete", Number(task.percentComplete));
    Element(out, "      ", "ConstraintType", Number(task.constraintType));
    const auto links = predecessors.find(task.uid);
    // Looked up with find, as the map is const and tasks without predecessors have no entry. The
    // conditional yields a vector by value, which lives until the loop ends.
    for (const ProjectLink* link : links == predecessors.end() ? std::vector<const ProjectLink*>() : links->second) {
        out += "      <PredecessorLink>\n";
        Element(out, "        ", "PredecessorUID", Number(link->predecessorUid));
        Element(out, "        ", "Type", Number(static_cast<long>(link->type)));
        // Rounded to the nearest tenth, halves away from zero: 1.25 minutes becomes 13. A negative
        // lag keeps its sign.
        Element(out, "        ", "LinkLag", Number(std::llround(link->lagMinutes * 10)));
        out += "      </PredecessorLink>\n";
    }
    out += "    </Task>\n";
}

} // namespace

std::string InterchangeDate(double oleDate)
{
    char text[kDateBuffer];
    return std::string(DateText(oleDate, text));
}

std::string InterchangeDuration(double minutes)
{
    // Infinite, NaN and negative durations are written as PT0H0M0S.
    if (!std::isfinite(minutes) || minutes < 0)
        minutes = 0;
    // Rounding to whole seconds before splitting keeps minutes and seconds below 60. 90.5 minutes
    // are 5430 seconds, hence PT1H30M30S; hours are not turned into days.
    const auto seconds = static_cast<long long>(std::llround(minutes * 60.0));
    return "PT" + Number(seconds / 3600) + "H" + Number((seconds / 60) % 60) + "M" + Number(seconds % 60) + "S";
}

namespace {

// Hands out the piece written so far once it is large enough (never without a sink).
bool PieceDone(std::string& out, const PieceSink& sink)
{
    // The sink has to empty the text when it returns true, or the same bytes would be handed over
    // again with the next piece.
    return !sink || out.size() < kPieceBytes || sink(out);
}

// The whole text into out, handed to the sink piece by piece when there is one
// (the last piece stays in out); false when the sink stopped it.
bool WriteText(const ProjectModel& project, std::string& out, const PieceSink& sink)
{
    // The start stands in the header, ahead of the tasks, so it takes a pass of its own. A project
    // without tasks keeps 0 and gets 1899-12-30T00:00:00.
    double start = 0;
    for (long row = 1; row <= project.Count(); ++row) {
        const ProjectTask& task = *project.TaskAt(row);
        const double taskStart = task.start != 0 ? task.start : task.startDay;
        // The first row sets the value, because comparing with the initial 0 would let 0 win over
        // later dates.
        start = row == 1 ? taskStart : std::min(start, taskStart);
    }
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Project xmlns=\"http://schemas.microsoft.com/project\">\n";
    TextElement(out, "  ", "Name", project.Name());
    TextElement(out, "  ", "Title", project.Name());
    char date[kDateBuffer];
    Element(out, "  ", "StartDate", DateText(start, date));
    Element(out, "  ", "MinutesPerDay", "1440");
    out += "  <Tasks>\n";
    const std::vector<std::wstring> numbers = project.OutlineNumbers();
    // Groups the links once, so that each task finds its own without a scan of them all. The map
    // holds pointers, so the links must stay in place until the tasks are written.
    LinksBySuccessor predecessors;
    for (const ProjectLink& link : project.Links())
        predecessors[link.successorUid].push_back(&link);
    for (long row = 1; row <= project.Count(); ++row) {
        WriteTask(out, project, row, numbers[static_cast<std::size_t>(row - 1)], predecessors);
        // Checked between tasks, so a piece ends after a whole element and can exceed kPieceBytes
        // by part of a task.
        if (!PieceDone(out, sink))
            return false;
    }
    out += "  </Tasks>\n  <Resources>\n";
    const std::vector<std::wstring> resources = project.ResourceNames();
    std::unordered_map<std::wstring, long> resourceUid;
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const long uid = static_cast<long>(i) + 1;
        // UIDs follow the order of the list, from 1; emplace keeps the first one should a name
        // come twice.
        resourceUid.emplace(resources[i], uid);
        out += "    <Resource>\n";
        Element(out, "      ", "UID", Number(uid));
        Element(out, "      ", "ID", Number(uid));
        TextElement(out, "      ", "Name", resources[i]);
        Element(out, "      ", "Type", "1");
        Element(out, "      ", "MaxUnits", "1");
        out += "    </Resource>\n";
        if (!PieceDone(out, sink))
            return false;
    }
    out += "  </Resources>\n  <Assignments>\n";
    long assignment = 0;
    for (long row = 1; row <= project.Count(); ++row) {
        const ProjectTask& task = *project.TaskAt(row);
        std::vector<std::wstring> names = SplitResourceNames(task.resourceNames);
        // unique drops only neighbouring duplicates, so the names are sorted first: Bob, Ann, Bob
        // becomes Ann, Bob and yields two assignments.
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        for (const std::wstring& name : names) {
            out += "    <Assignment>\n";
            Element(out, "      ", "UID", Number(++assignment));
            Element(out, "      ", "TaskUID", Number(task.uid));
            // ResourceNames has to list each name a task yields here; the lookup would add an
            // unlisted one with UID 0.
            Element(out, "      ", "ResourceUID", Number(resourceUid[name]));
            Element(out, "      ", "Units", "1");
            out += "    </Assignment>\n";
        }
        if (!PieceDone(out, sink))
            return false;
    }
    out += "  </Assignments>\n</Project>\n";
    return true;
}

} // namespace

std::string ProjectXmlText(const ProjectModel& project)
{
    std::string out;
    // A rough size to avoid repeated growth, not a limit; longer texts still fit.
    out.reserve(static_cast<std::size_t>(project.Count()) * 800 + 4096);
    WriteText(project, out, nullptr);
    return out;
}

// The order matters: create the temporary, write the pieces, write the rest, commit. A failure
// before Commit returns with the replacement uncommitted.
bool SaveProjectXml(const ProjectModel& project, const std::filesystem::path& file, std::string& error)
{
    files::ReplacementFile replacement;
    if (!replacement.Create(file, &error))
        return false;
    const PieceSink write = [&](std::string& piece) {
        if (!files::WriteAll(replacement.Descriptor(), reinterpret_cast<const std::uint8_t*>(piece.data()),
                             piece.size())) {
            error = "Cannot write \"" + replacement.TemporaryPath().string() + "\": " + std::strerror(errno);
            return false;
        }
        piece.clear();
        return true;
    };
    std::string out;
    // The room above kPieceBytes takes the element that carries the text over the limit.
    out.reserve(kPieceBytes + 64 * 1024);
    // WriteText leaves the last piece in out, so it needs one more write before the commit.
    if (!WriteText(project, out, write) || !write(out))
        return false;
    return replacement.Commit(&error);
}

} // namespace rux::msproject
