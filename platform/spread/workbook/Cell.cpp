#include "platform/spread/workbook/Cell.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace rux::spread {

namespace {
const std::wstring kNoText;
}

namespace {

wchar_t* ResizedText(wchar_t* data, std::size_t length)
{
    if (length >= static_cast<std::size_t>(std::numeric_limits<wchar_t>::max()))
        throw std::length_error("cell text too long");
    auto* block = static_cast<wchar_t*>(std::realloc(data, (length + 1) * sizeof(wchar_t)));
    if (block == nullptr)
        throw std::bad_alloc();
    block[0] = static_cast<wchar_t>(length);
    return block;
}

} // namespace

CellText::CellText(std::wstring_view text)
{
    if (text.empty())
        return;
    data_ = ResizedText(nullptr, text.size());
    std::memcpy(data_ + 1, text.data(), text.size() * sizeof(wchar_t));
}

CellText::~CellText()
{
    std::free(data_);
}

void CellText::Overwrite(std::wstring_view text)
{
    std::memmove(data_ + 1, text.data(), text.size() * sizeof(wchar_t));
}

void CellText::Assign(std::wstring_view text)
{
    // A cell written again with a text of the same length, such as a date, keeps its allocation.
    if (data_ != nullptr && !text.empty() && static_cast<std::size_t>(data_[0]) == text.size()) {
        std::memmove(data_ + 1, text.data(), text.size() * sizeof(wchar_t));
        return;
    }
    // One of another length resizes it, in place where the allocator can: a long text that gains or
    // loses a few characters, such as a group's list of names, takes no fresh memory.
    const std::wstring_view held = View();
    const bool readsItself = !held.empty() && text.data() >= held.data() && text.data() <= held.data() + held.size();
    if (data_ != nullptr && !text.empty() && !readsItself) {
        data_ = ResizedText(data_, text.size());
        std::memcpy(data_ + 1, text.data(), text.size() * sizeof(wchar_t));
        return;
    }
    *this = CellText(text);
}

CellText& CellText::operator=(const CellText& other)
{
    if (this != &other)
        *this = CellText(other.View());
    return *this;
}

CellText& CellText::operator=(CellText&& other) noexcept
{
    if (this != &other) {
        std::free(data_);
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}

Cell::Cell(const Cell& other)
    : number(other.number), style(other.style), kind(other.kind), error(other.error), flags(other.flags),
      textLength_(other.textLength_), text_(other.text_)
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
    if (kind == CellValue::Kind::Text)
        value.text = std::wstring(text_.View());
    return value;
}

void Cell::SetValue(CellValue value)
{
    kind = value.kind;
    number = value.number;
    error = value.error;
    if (kind == CellValue::Kind::Text)
        AssignText(value.text);
    else
        DropText();
    DropExtraWhenEmpty();
}

void Cell::SetText(std::wstring_view value)
{
    kind = value.empty() ? CellValue::Kind::Empty : CellValue::Kind::Text;
    number = 0.0;
    error = FormulaError::None;
    AssignText(value);
    DropExtraWhenEmpty();
}

void Cell::AssignText(std::wstring_view value)
{
    // Rewritten with a text of the length it has, such as a date, the cell's text is written over without
    // reading its allocation first: a row of dates written again touches its texts only to store into them.
    if (textLength_ != 0 && textLength_ != kLongText && textLength_ == value.size()) {
        text_.Overwrite(value);
        return;
    }
    text_.Assign(value);
    textLength_ = text_.Empty() ? 0 : static_cast<std::uint8_t>(std::min<std::size_t>(value.size(), kLongText));
}

void Cell::DropText()
{
    text_ = CellText();
    textLength_ = 0;
}

std::wstring_view Cell::Text() const
{
    return kind == CellValue::Kind::Text ? text_.View() : std::wstring_view();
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
    if (extra && extra->formula.empty() && extra->note.empty() && !extra->tree && extra->pictures.Empty())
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
