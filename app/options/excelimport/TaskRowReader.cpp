/*
 * Turns the texts of single cells into values, without keeping any state between calls. The list
 * readers share ForEachPiece to cut at ";", and ReadDuration builds on ReadFloat; the user's
 * language comes in only through RowWords. Two notions of blank are in use: IsBlank takes any
 * white space, while WithoutLeadingSpaces and Indentation count the plain space alone, so a tab
 * does not indent a name.
 */
#include "app/options/excelimport/TaskRowReader.h"

#include "common/text/TextValues.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <limits>

namespace rux::excelimport {

namespace {

bool IsBlank(wchar_t c)
{
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

std::wstring_view WithoutLeadingSpaces(std::wstring_view text)
{
    const std::size_t first = text.find_first_not_of(L' ');
    return first == std::wstring_view::npos ? std::wstring_view() : text.substr(first);
}

// The result is a view into the caller's text and must not outlive it.
std::wstring_view Trimmed(std::wstring_view text)
{
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Visits empty pieces as well, so each visitor has to drop them itself: "a;;b" gives "a", "" and
// "b", and "a;" ends with an empty piece.
template <typename Visit>
void ForEachPiece(std::wstring_view text, Visit visit)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(L';', start);
        const std::size_t stop = end == std::wstring_view::npos ? text.size() : end;
        visit(text.substr(start, stop - start));
        if (end == std::wstring_view::npos)
            break;
        start = end + 1;
    }
}

// A single-precision number at the start of the text (after blanks), with a
// point for the decimals whatever the user's locale; the position after it, or
// npos without a number. One too large for the type reads as infinity.
std::size_t ReadFloat(std::wstring_view text, float* value)
{
    const std::wstring copy(text); // the parser needs an ended string
    // Read as a double and compared with float's range before narrowing, since converting a value
    // outside that range is undefined.
    double read = 0;
    const LPCWSTR end = rux::common::ReadLeadingDouble(copy.c_str(), read);
    if (end == copy.c_str())
        return std::wstring_view::npos;
    *value = std::fabs(read) > double(std::numeric_limits<float>::max()) ? std::numeric_limits<float>::infinity()
                                                                         : static_cast<float>(read);
    return static_cast<std::size_t>(end - copy.c_str());
}

} // namespace

DurationValue ReadDuration(std::wstring_view text, const RowWords& words, RuxDurationUnit defaultUnit)
{
    float number = 0;
    const std::size_t after = ReadFloat(text, &number);
    if (after == std::wstring_view::npos || !std::isfinite(number) || number < 0)
        return {};
    DurationValue value{number, defaultUnit};
    std::size_t letter = after;
    while (letter < text.size() && IsBlank(text[letter]))
        ++letter;
    if (letter == text.size())
        return value;
    const wint_t wanted = std::towlower(static_cast<wint_t>(text[letter]));
    for (std::size_t unit = 0; unit < words.units.size(); ++unit) {
        const std::wstring& name = words.units[unit];
        if (!name.empty() && std::towlower(static_cast<wint_t>(name[0])) == wanted) {
            value.unit = static_cast<RuxDurationUnit>(unit);
            break;
        }
    }
    return value;
}

RuxPriority ReadPriority(std::wstring_view text, const RowWords& words)
{
    // The length test comes first and guarantees that back() has a character to read. "Priority 7"
    // passes and gives 7; "Priority 10" is one character too long and gives prNone.
    if (text.size() != words.priority.size() + 1 || text.substr(0, words.priority.size()) != words.priority)
        return prNone;
    const wchar_t digit = text.back();
    return digit >= L'1' && digit <= L'9' ? static_cast<RuxPriority>(digit - L'0') : prNone;
}

LONG ReadPercent(std::wstring_view text)
{
    const std::size_t sign = text.find(L'%');
    if (sign == std::wstring_view::npos || text.find(L'%', sign + 1) != std::wstring_view::npos)
        return 0;
    // The text on both sides of the sign is joined, so "50%" and "%50" both leave "50".
    std::wstring number(text.substr(0, sign));
    number += text.substr(sign + 1);
    LONG value = 0;
    rux::common::ParseInteger(number.c_str(), value);
    return value;
}

std::vector<std::wstring> ReadResourceNames(std::wstring_view text)
{
    std::vector<std::wstring> names;
    // Trailing spaces stay part of a name: "Ann ; Bob" gives "Ann " and "Bob".
    ForEachPiece(text, [&](std::wstring_view piece) {
        piece = WithoutLeadingSpaces(piece);
        if (!piece.empty())
            names.emplace_back(piece);
    });
    return names;
}

std::vector<Predecessor> ReadPredecessors(std::wstring_view text, const RowWords& words)
{
    std::vector<Predecessor> predecessors;
    ForEachPiece(text, [&](std::wstring_view token) {
        token = Trimmed(token);
        std::size_t digits = 0;
        while (digits < token.size() && token[digits] >= L'0' && token[digits] <= L'9')
            ++digits;
        if (digits == 0)
            return;
        LONG row = 0;
        // The bound keeps the row from overflowing: at most 100000000 is multiplied again, giving
        // 1000000009 at the highest. The digits left over are still skipped, because the type word
        // is looked for after all of them.
        for (std::size_t i = 0; i < digits && row <= 100000000; ++i)
            row = row * 10 + (token[i] - L'0');
        if (row < 1)
            return;
        // "3 SS" gives row 3 and start-to-start; a bare "3" leaves an empty rest and stays
        // finish-to-start. The words are compared with case.
        const std::wstring_view rest = WithoutLeadingSpaces(token.substr(digits));
        RuxDependencyType type = dtFinishToStart;
        if (rest == words.finishToFinish)
            type = dtFinishToFinish;
        else if (rest == words.startToFinish)
            type = dtStartToFinish;
        else if (rest == words.startToStart)
            type = dtStartToStart;
        predecessors.push_back({row, type});
    });
    return predecessors;
}

std::size_t Indentation(std::wstring_view name)
{
    // For a text of spaces alone the whole length is returned, which stays a valid position for
    // substr.
    const std::size_t first = name.find_first_not_of(L' ');
    return first == std::wstring_view::npos ? name.size() : first;
}

} // namespace rux::excelimport
