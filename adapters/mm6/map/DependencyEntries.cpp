/*
 * Translates between the dependency attribute text and its entries. DependencyPieces is the one
 * place that splits the text, and reading, removing and replacing build on it, so they agree on
 * what counts as an entry. The functions work on text alone and touch neither the map nor the
 * document.
 */
#include "adapters/mm6/map/DependencyEntries.h"

namespace rux::mm6adapter {

const wchar_t* DependencyTypeCode(RuxDependencyType type)
{
    switch (type) {
    case dtStartToStart: return L"SS";
    case dtStartToFinish: return L"SF";
    case dtFinishToFinish: return L"FF";
    case dtFinishToStart:
    default: return L"FS";
    }
}

RuxDependencyType DependencyTypeFromCode(std::wstring_view code)
{
    if (code == L"SS")
        return dtStartToStart;
    if (code == L"FS")
        return dtFinishToStart;
    if (code == L"FF")
        return dtFinishToFinish;
    return dtStartToFinish;
}

// The views point into the caller's text, which must outlive them.
std::vector<std::wstring_view> DependencyPieces(std::wstring_view value)
{
    std::vector<std::wstring_view> pieces;
    std::size_t start = 0;
    while (start <= value.size()) {
        const std::size_t quote = value.find(L'"', start);
        const std::size_t end = quote == std::wstring_view::npos ? value.size() : quote;
        // Splitting at the quotes also yields the empty stretches before, between and after
        // entries; the length test drops them. In a value of one 28-character entry the stretches
        // are 0, 26 and 0 long, and only the middle one is kept.
        if (end - start == kDependencyEntryLength)
            pieces.push_back(value.substr(start, end - start));
        if (quote == std::wstring_view::npos)
            break;
        start = quote + 1;
    }
    return pieces;
}

std::vector<DependencyEntry> ReadDependencyEntries(std::wstring_view value)
{
    std::vector<DependencyEntry> entries;
    for (std::wstring_view piece : DependencyPieces(value))
        entries.push_back(
            {std::wstring(piece.substr(0, kTopicGuidLength)), DependencyTypeFromCode(piece.substr(kTopicGuidLength))});
    return entries;
}

std::wstring QuotedDependencyPiece(std::wstring_view piece)
{
    std::wstring text;
    text.reserve(piece.size() + 2);
    text += L'"';
    text += piece;
    text += L'"';
    return text;
}

std::wstring RemoveDependencyEntry(std::wstring_view value, std::wstring_view guid)
{
    std::wstring kept;
    for (std::wstring_view piece : DependencyPieces(value))
        if (piece.substr(0, kTopicGuidLength) != guid)
            kept += QuotedDependencyPiece(piece);
    return kept;
}

std::wstring ReplaceDependencyEntry(std::wstring_view value, std::wstring_view guid, std::wstring_view code)
{
    // Old entries go first, so a Guid ends up with at most one entry, and a replaced one moves to
    // the end.
    std::wstring text = RemoveDependencyEntry(value, guid);
    if (!code.empty()) {
        std::wstring piece(guid);
        piece += code;
        text += QuotedDependencyPiece(piece);
    }
    return text;
}

} // namespace rux::mm6adapter
