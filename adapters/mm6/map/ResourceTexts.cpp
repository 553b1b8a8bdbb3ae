/*
 * Turns resource lists into separator-joined text and back. The writers append to strings the
 * caller keeps, one resource at a time, so the two map-level texts stay parallel only when both
 * appends are made for each resource in the same order. The readers cut views out of the caller's
 * text, check each piece and copy what they keep, so results do not depend on that text
 * afterwards. Pieces that do not fit the form are dropped without an error being reported.
 * Splitting a topic's names also asks a callback which joined pieces form a known name.
 */
#include "adapters/mm6/map/ResourceTexts.h"

#include "common/text/NumberTexts.h"
#include "common/text/TextValues.h"

#include <cwctype>

using rux::common::FormatDouble;
using rux::common::ParseDouble;
using rux::common::ParseInteger;

namespace rux::mm6adapter {

namespace {

// The stride of one record. AppendResourceInfo writes its fields in a fixed order and
// ReadInfoRecord reads them by offset, so a new field means changing this number and both
// functions together.
constexpr std::size_t kInfoFields = 10;
// How many separated pieces one known name may span.
constexpr std::size_t kMaxPiecesPerName = 8;

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// The result is a view into the same storage as the argument; text made only of blanks becomes
// empty.
std::wstring_view Trimmed(std::wstring_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A whole decimal number, blanks around it allowed.
bool ReadWholeInteger(std::wstring_view text, LONG& value)
{
    // A view need not end in a null character, and ParseInteger takes a C string.
    const std::wstring copy(text);
    return ParseInteger(copy.c_str(), value);
}

// Keeps empty pieces, so n separators give n + 1 pieces: "a,,b" gives "a", "" and "b". Empty text
// gives one empty piece, so the result is never empty and callers may drop its last element.
std::vector<std::wstring_view> Split(std::wstring_view text, wchar_t separator)
{
    std::vector<std::wstring_view> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::wstring_view::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Digits and a comma: how every entry of "Resources" starts.
bool StartsEntry(std::wstring_view text)
{
    std::size_t digits = 0;
    while (digits < text.size() && std::iswdigit(text[digits]))
        ++digits;
    return digits > 0 && digits < text.size() && text[digits] == L',';
}

// The entries of "Resources": a new one starts after a ";" that follows the
// previous entry's closing ",<character>" and is itself digits and a comma, so
// a ";" inside a name does not cut it.
std::vector<std::wstring_view> ResourceChunks(std::wstring_view text)
{
    std::vector<std::wstring_view> chunks;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // In "1,Ann;Bo,1;2,Cy,1" the first ";" has "n" two places before it and is passed over.
        // The second follows ",1" and precedes "2,", so the chunks are "1,Ann;Bo,1" and "2,Cy,1".
        if (text[at] != L';' || at < 2 || text[at - 2] != L',' || !StartsEntry(text.substr(at + 1)))
            continue;
        chunks.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    std::wstring_view last = text.substr(start);
    if (!last.empty() && last.back() == L';')
        last.remove_suffix(1);
    if (!last.empty())
        chunks.push_back(last);
    return chunks;
}

// "ID,name,c": the name runs from the first comma to the last one.
bool ReadResourceChunk(std::wstring_view chunk, StoredResource& resource)
{
    const std::size_t first = chunk.find(L',');
    const std::size_t last = chunk.rfind(L',');
    // Needs two different commas and exactly one character after the last. "7,Smith, J,1" passes
    // and gives the name "Smith, J"; which character closes the entry is not checked.
    if (first == std::wstring_view::npos || last == first || last + 2 != chunk.size())
        return false;
    if (!ReadWholeInteger(chunk.substr(0, first), resource.id))
        return false;
    resource.name = chunk.substr(first + 1, last - first - 1);
    return !resource.name.empty();
}

// The caller makes sure that all ten fields from first onwards exist; there is no range check
// here. A cost or load that does not parse does not reject the record.
ResourceInfo ReadInfoRecord(const std::vector<std::wstring_view>& fields, std::size_t first)
{
    ResourceInfo info;
    const std::wstring cost(fields[first]);
    ParseDouble(cost.c_str(), info.cost);
    const std::wstring load(fields[first + 1]);
    ParseInteger(load.c_str(), info.load);
    info.unit = fields[first + 2];
    info.email = fields[first + 3];
    info.code = fields[first + 4];
    info.group = fields[first + 5];
    for (std::size_t i = 0; i < 4; ++i)
        info.userFields[i] = fields[first + 6 + i];
    return info;
}

void AppendField(std::wstring& text, std::wstring_view field)
{
    text += field;
    text += L',';
}

} // namespace

void AppendResourceEntry(std::wstring& resources, LONG id, std::wstring_view name)
{
    // The separator goes before every entry but the first, so 3 "Ann" and then 5 "Bo" give
    // "3,Ann,1;5,Bo,1" with nothing trailing.
    if (!resources.empty())
        resources += L';';
    resources += std::to_wstring(id);
    resources += L',';
    resources += name;
    resources += L",1";
}

// Empty fields still write their comma. That keeps every record at ten commas, which is how the
// reader finds record n without any mark between records.
void AppendResourceInfo(std::wstring& resourcesInf, const ResourceInfo& info)
{
    AppendField(resourcesInf, FormatDouble(info.cost));
    AppendField(resourcesInf, std::to_wstring(info.load));
    AppendField(resourcesInf, info.unit);
    AppendField(resourcesInf, info.email);
    AppendField(resourcesInf, info.code);
    AppendField(resourcesInf, info.group);
    for (const std::wstring& field : info.userFields)
        AppendField(resourcesInf, field);
}

std::wstring TaskResourcesText(const std::vector<TaskResourceLink>& links)
{
    std::wstring text;
    for (const TaskResourceLink& link : links) {
        if (!text.empty())
            text += L';';
        text += std::to_wstring(link.resourceId);
        text += L',';
        text += std::to_wstring(link.units);
    }
    return text;
}

std::vector<StoredResource> ReadStoredResources(std::wstring_view resources, std::wstring_view resourcesInf)
{
    std::vector<std::wstring_view> fields = Split(resourcesInf, L',');
    fields.pop_back(); // every field is followed by a comma: what follows the last one is no field
    // The division drops an incomplete record at the end: 23 fields count as 2 records, and a
    // third entry then comes back with hasInfo false.
    const std::size_t records = fields.size() / kInfoFields;

    std::vector<StoredResource> stored;
    const std::vector<std::wstring_view> chunks = ResourceChunks(resources);
    for (std::size_t n = 0; n < chunks.size(); ++n) {
        StoredResource resource;
        if (!ReadResourceChunk(chunks[n], resource))
            continue; // a damaged entry still had its record
        // The record is chosen by the position of the chunk, not by the size of stored, so a
        // skipped entry does not shift the records of those after it.
        if (n < records) {
            resource.hasInfo = true;
            resource.info = ReadInfoRecord(fields, n * kInfoFields);
        }
        stored.push_back(std::move(resource));
    }
    return stored;
}

std::vector<TaskResourceLink> ReadTaskResources(std::wstring_view text)
{
    std::vector<TaskResourceLink> links;
    for (std::wstring_view entry : Split(text, L';')) {
        const std::size_t comma = entry.find(L',');
        TaskResourceLink link;
        // Empty text arrives here as one empty piece without a comma and is dropped, so it gives
        // no links.
        if (comma == std::wstring_view::npos || !ReadWholeInteger(entry.substr(0, comma), link.resourceId) ||
            !ReadWholeInteger(entry.substr(comma + 1), link.units) || link.units < 0)
            continue;
        links.push_back(link);
    }
    return links;
}

// Replaces characters one for one, so the length and all positions stay the same.
// SplitResourceNames relies on this when it uses spans of the original text on the normalised
// copy.
std::wstring NormalisedResourceName(std::wstring_view name)
{
    std::wstring text(name);
    for (wchar_t& c : text)
        if (c == L';')
            c = L',';
    return text;
}

std::vector<std::wstring> SplitResourceNames(std::wstring_view text, const KnownResourceName& knownName)
{
    // Pieces between separators, each remembered as its span of the text.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t start = 0;
    // Runs one step past the last character so that the end of the text closes the final piece
    // just as a separator would.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == L',' || text[at] == L';') {
            spans.emplace_back(start, at);
            start = at + 1;
        }
    }
    // Candidates are cut from one normalised copy, so trying them makes no new texts.
    const std::wstring normalisedText = knownName ? NormalisedResourceName(text) : std::wstring();
    const std::wstring_view normalised(normalisedText);
    std::vector<std::wstring> names;
    for (std::size_t i = 0; i < spans.size();) {
        const std::size_t from = spans[i].first;
        std::size_t taken = 1;
        std::optional<std::wstring> known;
        const std::size_t longest = knownName ? std::min(spans.size() - i, kMaxPiecesPerName) : 1;
        // Tries the longest join first, so a long known name wins over a shorter one at its start.
        // For "Smith, J; Bo" it asks for "Smith, J, Bo", then for "Smith, J"; if that is known,
        // two pieces are used up and the search goes on at "Bo". A single piece is never asked
        // about, and the cap limits the calls to seven for each starting piece.
        for (std::size_t count = longest; count > 1 && !known; --count) {
            known = knownName(Trimmed(normalised.substr(from, spans[i + count - 1].second - from)));
            if (known)
                taken = count;
        }
        if (known) {
            names.push_back(std::move(*known));
        } else if (const std::wstring_view name = Trimmed(text.substr(from, spans[i].second - from)); !name.empty()) {
            names.emplace_back(name);
        }
        i += taken;
    }
    return names;
}

} // namespace rux::mm6adapter
