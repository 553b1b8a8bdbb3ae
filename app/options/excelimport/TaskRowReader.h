#pragma once
// Reading the texts of a workbook row that becomes a task: duration with its
// unit, priority, percent done, resource names and predecessor references.
// Texts that cannot be read fall back to the values stated per reader; none
// of them reports anything.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rux::excelimport {

// The words the readers compare with, in the user's language.
struct RowWords {
    // Unit names in the order hour, day, week, month, year; their first letters name the units.
    std::array<std::wstring, 5> units{L"Hour", L"Day", L"Week", L"Month", L"Year"};
    std::wstring priority = L"Priority "; // followed by one digit 1 to 9
    std::wstring finishToFinish = L"FF";
    std::wstring startToFinish = L"SF";
    std::wstring startToStart = L"SS";
};

struct DurationValue {
    double number = 0; // in the unit
    RuxDurationUnit unit = duHour;
};

// A number, then the first non-blank character after it naming the unit by its
// first letter (any case); without a letter or a match the default unit.
// Without a number, or with a negative or non-finite one: 0 hours.
DurationValue ReadDuration(std::wstring_view text, const RowWords& words, RuxDurationUnit defaultUnit);

// The priority word directly followed by one digit 1 to 9, compared with case; else prNone.
RuxPriority ReadPriority(std::wstring_view text, const RowWords& words);

// A text with exactly one "%": the integer its leading digits form once the
// sign is taken out; any other text gives 0.
LONG ReadPercent(std::wstring_view text);

// Names cut at ";", without leading spaces, empty ones dropped.
std::vector<std::wstring> ReadResourceNames(std::wstring_view text);

struct Predecessor {
    LONG row = 0; // the workbook row of the predecessor
    RuxDependencyType type = dtFinishToStart;
};

// Tokens cut at ";": a leading number (the predecessor's row, at least 1) and
// a type word ("FF", "SF", "SS", anything else finish-to-start). Tokens
// without a number from 1 up are dropped.
std::vector<Predecessor> ReadPredecessors(std::wstring_view text, const RowWords& words);

// Leading spaces of a task name: its level of indentation.
std::size_t Indentation(std::wstring_view name);

} // namespace rux::excelimport
