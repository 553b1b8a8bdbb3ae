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

bool AllBelow256(std::wstring_view text)
{
    for (wchar_t c : text)
        if (static_cast<std::uint32_t>(c) > 0xFF)
            return false;
    return true;
}

// An allocation of the size, moved and resized from block where the allocator can; the length is the
// caller's to write.
void* Resized(void* block, std::size_t bytes)
{
    void* resized = std::realloc(block, bytes);
    if (resized == nullptr)
        throw std::bad_alloc();
    return resized;
}

void CheckLength(std::size_t length)
{
    if (length >= static_cast<std::size_t>(std::numeric_limits<wchar_t>::max()))
        throw std::length_error("cell text too long");
}

void CopyBytes(char* to, std::wstring_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at)
        to[at] = static_cast<char>(static_cast<unsigned char>(text[at]));
}

} // namespace

std::uintptr_t CellText::WordOf(std::wstring_view text)
{
    std::uintptr_t word = kInWord | (static_cast<std::uintptr_t>(text.size()) << 1);
    for (std::size_t at = 0; at < text.size(); ++at)
        word |= static_cast<std::uintptr_t>(static_cast<std::uint32_t>(text[at]) & 0xFF) << (8 * (at + 1));
    return word;
}

void CellText::Free()
{
    if (!InWord())
        std::free(Block());
    word_ = 0;
}

std::size_t CellText::Size() const
{
    if (word_ == 0)
        return 0;
    if (InWord())
        return (word_ >> 1) & 7;
    if (InBytes())
        return *static_cast<const std::uint32_t*>(Block());
    return static_cast<std::size_t>(*static_cast<const wchar_t*>(Block()));
}

std::wstring_view CellText::View(std::wstring& scratch) const
{
    if (word_ == 0)
        return {};
    if (!InWord() && !InBytes()) {
        const auto* wide = static_cast<const wchar_t*>(Block());
        return {wide + 1, static_cast<std::size_t>(wide[0])};
    }
    const std::size_t size = Size();
    scratch.resize(size);
    if (InWord()) {
        for (std::size_t at = 0; at < size; ++at)
            scratch[at] = static_cast<wchar_t>((word_ >> (8 * (at + 1))) & 0xFF);
    } else {
        const auto* bytes = static_cast<const unsigned char*>(Block()) + sizeof(std::uint32_t);
        for (std::size_t at = 0; at < size; ++at)
            scratch[at] = static_cast<wchar_t>(bytes[at]);
    }
    return scratch;
}

bool CellText::Overwrite(std::wstring_view text)
{
    if (InWord() || InBytes()) {
        if (!AllBelow256(text))
            return false;
        if (InWord())
            word_ = WordOf(text);
        else
            CopyBytes(static_cast<char*>(Block()) + sizeof(std::uint32_t), text);
        return true;
    }
    std::memmove(static_cast<wchar_t*>(Block()) + 1, text.data(), text.size() * sizeof(wchar_t));
    return true;
}

void CellText::Assign(std::wstring_view text)
{
    // A text taken from this one's own wide characters is copied out before they move.
    if (!text.empty() && word_ != 0 && !InWord() && !InBytes()) {
        const auto* wide = static_cast<const wchar_t*>(Block());
        if (text.data() >= wide && text.data() <= wide + 1 + static_cast<std::size_t>(wide[0])) {
            const std::wstring copy(text);
            Assign(copy);
            return;
        }
    }
    if (text.empty()) {
        Free();
        return;
    }
    CheckLength(text.size());
    const bool narrow = AllBelow256(text);
    if (narrow && text.size() <= kMaxInWord) {
        Free();
        word_ = WordOf(text);
        return;
    }
    // An allocation of the same form is resized, in place where the allocator can: a long text that gains
    // or loses a few characters, such as a group's list of names, takes no fresh memory.
    void* block = word_ != 0 && !InWord() && InBytes() == narrow ? Block() : nullptr;
    if (block == nullptr)
        Free();
    if (narrow) {
        block = Resized(block, sizeof(std::uint32_t) + text.size());
        *static_cast<std::uint32_t*>(block) = static_cast<std::uint32_t>(text.size());
        CopyBytes(static_cast<char*>(block) + sizeof(std::uint32_t), text);
        word_ = reinterpret_cast<std::uintptr_t>(block) | kBytes;
        return;
    }
    block = Resized(block, (text.size() + 1) * sizeof(wchar_t));
    auto* wide = static_cast<wchar_t*>(block);
    wide[0] = static_cast<wchar_t>(text.size());
    std::memcpy(wide + 1, text.data(), text.size() * sizeof(wchar_t));
    word_ = reinterpret_cast<std::uintptr_t>(block);
}

CellText::CellText(const CellText& other)
{
    if (other.InWord()) {
        word_ = other.word_;
        return;
    }
    std::wstring scratch;
    Assign(other.View(scratch));
}

CellText& CellText::operator=(const CellText& other)
{
    if (this != &other)
        *this = CellText(other);
    return *this;
}

CellText& CellText::operator=(CellText&& other) noexcept
{
    if (this != &other) {
        Free();
        word_ = other.word_;
        other.word_ = 0;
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
        value.text = Text();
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
    if (textLength_ != 0 && textLength_ != kLongText && textLength_ == value.size() && text_.Overwrite(value))
        return;
    text_.Assign(value);
    textLength_ = text_.Empty() ? 0 : static_cast<std::uint8_t>(std::min<std::size_t>(value.size(), kLongText));
}

void Cell::DropText()
{
    text_ = CellText();
    textLength_ = 0;
}

std::wstring_view Cell::TextView(std::wstring& scratch) const
{
    return kind == CellValue::Kind::Text ? text_.View(scratch) : std::wstring_view();
}

std::wstring Cell::Text() const
{
    std::wstring scratch;
    const std::wstring_view text = TextView(scratch);
    return text.data() == scratch.data() ? scratch : std::wstring(text);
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
