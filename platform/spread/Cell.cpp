/*
 * Copies cells deeply and keeps formula and note text in a separately allocated block, made by
 * Extra, while reads without that block return one shared empty string.
 */
#include "Cell.h"

namespace rux::spread {

namespace {
const std::wstring kNoText;
}

Cell::Cell(const Cell& other) : value(other.value), style(other.style), flags(other.flags)
{
    if (other.extra)
        extra = std::make_unique<CellExtra>(*other.extra);
}

Cell& Cell::operator=(const Cell& other)
{
    if (this != &other) {
        // The copy is finished before this cell changes, so an allocation that throws leaves it as
        // it was.
        Cell copy(other);
        *this = std::move(copy);
    }
    return *this;
}

const std::wstring& Cell::Formula() const
{
    return extra ? extra->formula : kNoText;
}

const std::wstring& Cell::Note() const
{
    return extra ? extra->note : kNoText;
}

CellExtra& Cell::Extra()
{
    if (!extra)
        extra = std::make_unique<CellExtra>();
    return *extra;
}

bool Cell::IsBlank() const
{
    return value.IsEmpty() && !(flags & HasStyle) && (!extra || (extra->formula.empty() && extra->note.empty()));
}

void Cell::DropExtraWhenEmpty()
{
    if (extra && extra->formula.empty() && extra->note.empty())
        extra.reset();
}

} // namespace rux::spread
