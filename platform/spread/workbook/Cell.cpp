#include "platform/spread/workbook/Cell.h"

namespace rux::spread {

namespace {
const std::wstring kNoText;
}

Cell::Cell(const Cell& other)
    : number(other.number), style(other.style), kind(other.kind), error(other.error), flags(other.flags)
{
    if (other.extra)
        extra = std::make_unique<CellExtra>(*other.extra);
}

Cell& Cell::operator=(const Cell& other)
{
    if (this != &other) {
        Cell copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CellValue Cell::Value() const
{
    CellValue value;
    value.kind = kind;
    value.number = number;
    value.error = error;
    if (kind == CellValue::Kind::Text && extra)
        value.text = extra->text;
    return value;
}

void Cell::SetValue(CellValue value)
{
    kind = value.kind;
    number = value.number;
    error = value.error;
    if (kind == CellValue::Kind::Text)
        Extra().text = std::move(value.text);
    else if (extra)
        extra->text.clear();
    DropExtraWhenEmpty();
}

const std::wstring& Cell::Text() const
{
    return extra && kind == CellValue::Kind::Text ? extra->text : kNoText;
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
    return kind == CellValue::Kind::Empty && !(flags & HasStyle) &&
           (!extra || (extra->formula.empty() && extra->note.empty() && extra->pictures.Empty()));
}

void Cell::DropExtraWhenEmpty()
{
    if (extra && extra->text.empty() && extra->formula.empty() && extra->note.empty() && !extra->tree &&
        extra->pictures.Empty())
        extra.reset();
}

void Cell::Clear(bool dataOnly)
{
    if (!dataOnly) {
        *this = Cell{};
        return;
    }
    SetValue(CellValue::Empty());
    flags &= HasStyle;
    if (extra) {
        extra->formula.clear();
        extra->tree.reset();
        DropExtraWhenEmpty();
    }
}

} // namespace rux::spread
