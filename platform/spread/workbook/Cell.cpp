/*
 * Packs a spreadsheet cell into little memory: one word holds a number, a text, a counted picture
 * pointer, or a pointer to a heap record with the value beside formula, note, tree and pictures.
 * Held() and kind_ together say which of these is live, so they must change in step with the word.
 * Store and SetPicture move to a record through MakeRecord when the word cannot hold everything,
 * and DropExtraWhenEmpty folds it back once it can.
 */
#include "platform/spread/workbook/Cell.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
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

// The wide form keeps its count in a single wchar_t, 16 bits on Windows, so 65534 characters pass
// and 65535 throw. Assign checks this before it frees anything.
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

// Puts the count in bits 1 to 3 and the characters in the bytes above the lowest: "Hi" gives
// 0x694804 plus the kInWord mark. The caller must have checked that the characters are below 256
// and the length within kMaxInWord.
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

// A wide text is returned in place and the narrow forms are widened into scratch, so the view
// lasts only until the text or scratch changes.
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

// The text must have the length already held, and not be empty: the stored count is not touched.
// Returns false, with nothing written, when a narrow form is given a character above 255; a wide
// block takes any text and stays wide.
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
    // The new text may be a view into this same block, as View hands out, so the ranges can
    // overlap.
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
    // Without a block to reuse, the old content is dropped and realloc, given null, allocates
    // afresh.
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

// A block is copied through View and Assign, so its form is chosen anew: a wide block since
// overwritten with characters below 256 becomes narrow in the copy.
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
    // The copy is finished before the old text is freed, so a failed allocation leaves this one as
    // it was.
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

namespace {

// A value whose word would be all zero bits: a picture can take the word instead.
bool ZeroWord(CellValue::Kind kind, double number)
{
    // Bits are compared, not numbers: -0.0 equals 0.0 but has its sign bit set, which would be
    // lost under a picture. The kind does not matter otherwise, as kind_ lies outside the word.
    return kind != CellValue::Kind::Text && std::bit_cast<std::uint64_t>(number) == 0;
}

} // namespace

// The copy gets a record of its own, while a picture is shared and counted once more. bits_
// carries both the form and the recorded text length.
Cell::Cell(const Cell& other)
    : number_(0.0), style(other.style), error(other.error), flags(other.flags), kind_(other.kind_), bits_(other.bits_)
{
    switch (other.Held()) {
    case Form::Value:
        if (kind_ == CellValue::Kind::Text)
            new (&text_) CellText(other.text_);
        else
            number_ = other.number_;
        break;
    case Form::Extra: record_ = new Record(*other.record_); break;
    case Form::Picture:
        picture_ = other.picture_;
        picture_->AddRef();
        break;
    }
}

Cell::Cell(Cell&& other) noexcept : number_(0.0)
{
    Take(other);
}

Cell& Cell::operator=(const Cell& other)
{
    if (this != &other) {
        Cell copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Cell& Cell::operator=(Cell&& other) noexcept
{
    if (this != &other) {
        Free();
        Take(other);
    }
    return *this;
}

// This cell must own nothing when called, because its word is overwritten without a release; the
// move constructor and the Free() before it in move assignment see to that.
void Cell::Take(Cell& other) noexcept
{
    style = other.style;
    error = other.error;
    flags = other.flags;
    kind_ = other.kind_;
    bits_ = other.bits_;
    switch (other.Held()) {
    case Form::Value:
        if (kind_ == CellValue::Kind::Text) {
            new (&text_) CellText(std::move(other.text_));
            other.text_.~CellText();
        } else {
            number_ = other.number_;
        }
        break;
    case Form::Extra: record_ = other.record_; break;
    case Form::Picture: picture_ = other.picture_; break;
    }
    // The other cell keeps its style and flags, as a cell moved member by member would.
    other.number_ = 0.0;
    // With its kind and bits_ reset, the other cell no longer claims what now belongs to this one.
    other.kind_ = CellValue::Kind::Empty;
    other.error = FormulaError::None;
    other.bits_ = 0;
}

// The form is read before bits_ is cleared, as it is kept there. Style, error and flags stay as
// they are.
void Cell::Free()
{
    switch (Held()) {
    case Form::Value:
        if (kind_ == CellValue::Kind::Text)
            text_.~CellText();
        break;
    case Form::Extra: delete record_; break;
    case Form::Picture: picture_->Release(); break;
    }
    number_ = 0.0;
    kind_ = CellValue::Kind::Empty;
    bits_ = 0;
}

double Cell::Number() const
{
    // Tested first, since a text cell's word holds a CellText and not a double. A picture in the
    // word implies the value 0.0.
    if (kind_ == CellValue::Kind::Text)
        return 0.0;
    switch (Held()) {
    case Form::Value: return number_;
    case Form::Extra: return record_->number;
    case Form::Picture: break;
    }
    return 0.0;
}

const CellText* Cell::FindText() const
{
    if (kind_ != CellValue::Kind::Text)
        return nullptr;
    return Held() == Form::Extra ? &record_->text : &text_;
}

CellValue Cell::Value() const
{
    CellValue value;
    value.kind = kind_;
    value.number = Number();
    value.error = error;
    if (kind_ == CellValue::Kind::Text)
        value.text = Text();
    return value;
}

void Cell::SetValue(CellValue value)
{
    error = value.error;
    Store(value.kind, value.number, value.text);
    // A cell with a picture moves to a record when set to 5; set back to 0, it returns to the
    // picture form here.
    DropExtraWhenEmpty();
}

void Cell::SetText(std::wstring_view value)
{
    error = FormulaError::None;
    Store(value.empty() ? CellValue::Kind::Empty : CellValue::Kind::Text, 0.0, value);
    DropExtraWhenEmpty();
}

// Leaves error and the folding of the record to its callers. When a picture holds the word and the
// new value is all zero bits, only kind_ changes.
void Cell::Store(CellValue::Kind kind, double number, std::wstring_view text)
{
    if (Held() == Form::Picture && !ZeroWord(kind, number))
        MakeRecord();
    switch (Held()) {
    case Form::Picture: break;
    case Form::Extra:
        if (kind == CellValue::Kind::Text) {
            AssignText(record_->text, text);
            record_->number = 0.0;
        } else {
            record_->text = CellText();
            SetTextLength(0);
            record_->number = number;
        }
        break;
    case Form::Value:
        if (kind == CellValue::Kind::Text) {
            if (kind_ != CellValue::Kind::Text) {
                new (&text_) CellText();
                // Set as soon as the CellText exists, so that if AssignText throws, Free() still
                // destroys it as a text.
                kind_ = CellValue::Kind::Text;
            }
            AssignText(text_, text);
        } else {
            if (kind_ == CellValue::Kind::Text) {
                // The text must be destroyed before the number takes its word, or its block would
                // be lost.
                text_.~CellText();
                SetTextLength(0);
            }
            number_ = number;
        }
        break;
    }
    kind_ = kind;
}

// A recorded length of 0 means no text and kLongText means that many characters or more, so
// neither can prove an equal length and both go to Assign.
void Cell::AssignText(CellText& text, std::wstring_view value)
{
    // Rewritten with a text of the length it has, such as a date, the cell's text is written over without
    // reading its allocation first: a row of dates written again touches its texts only to store into them.
    const std::uint8_t length = TextLength();
    if (length != 0 && length != kLongText && length == value.size() && text.Overwrite(value))
        return;
    text.Assign(value);
    SetTextLength(text.Empty() ? 0 : static_cast<std::uint8_t>(std::min<std::size_t>(value.size(), kLongText)));
}

std::wstring_view Cell::TextView(std::wstring& scratch) const
{
    const CellText* text = FindText();
    return text != nullptr ? text->View(scratch) : std::wstring_view();
}

std::wstring Cell::Text() const
{
    std::wstring scratch;
    const std::wstring_view text = TextView(scratch);
    return text.data() == scratch.data() ? scratch : std::wstring(text);
}

const std::wstring& Cell::Formula() const
{
    const CellExtra* extra = FindExtra();
    return extra != nullptr ? extra->formula : kNoText;
}

const std::wstring& Cell::Note() const
{
    const CellExtra* extra = FindExtra();
    return extra != nullptr ? extra->note : kNoText;
}

CellExtra& Cell::Extra()
{
    return MakeRecord().extra;
}

Cell::Record& Cell::MakeRecord()
{
    if (Held() == Form::Extra)
        return *record_;
    // Allocated before anything is moved, so a throw leaves the cell unchanged.
    auto record = std::make_unique<Record>();
    if (Held() == Form::Picture) {
        // Attach takes over the cell's reference without an AddRef; Detach in DropExtraWhenEmpty
        // hands it back the same way.
        record->extra.pictures.picture.Attach(picture_);
    } else if (kind_ == CellValue::Kind::Text) {
        record->text = std::move(text_);
        text_.~CellText();
    } else {
        record->number = number_;
    }
    record_ = record.release();
    SetHeld(Form::Extra);
    return *record_;
}

// The pointer is lent without an AddRef, so a caller that keeps it must add its own reference.
IDispatch* Cell::Picture(CellPictureKind kind) const
{
    switch (Held()) {
    case Form::Value: break;
    case Form::Extra: return record_->extra.pictures.Of(kind).p;
    case Form::Picture: return kind == CellPictureKind::Picture ? picture_ : nullptr;
    }
    return nullptr;
}

bool Cell::HasPictures() const
{
    return Held() == Form::Picture || (Held() == Form::Extra && !record_->extra.pictures.Empty());
}

void Cell::SetPicture(CellPictureKind kind, IDispatch* picture)
{
    if (kind == CellPictureKind::Picture && Held() == Form::Picture) {
        // Counted before the old picture is released, as both may be the same object and this its
        // last reference.
        if (picture != nullptr)
            picture->AddRef();
        picture_->Release();
        if (picture != nullptr)
            picture_ = picture;
        else
            number_ = 0.0; // the value the word stood for
        SetHeld(picture != nullptr ? Form::Picture : Form::Value);
        return;
    }
    if (kind == CellPictureKind::Picture && picture != nullptr && Held() == Form::Value && ZeroWord(kind_, number_)) {
        picture->AddRef();
        picture_ = picture;
        SetHeld(Form::Picture);
        return;
    }
    // Nothing to remove: a cell in value form has no pictures, and one in picture form has only
    // the kind handled above.
    if (picture == nullptr && Held() != Form::Extra)
        return;
    MakeRecord().extra.pictures.Of(kind) = picture;
    DropExtraWhenEmpty();
}

// The kind decides, so a cell holding the number 0 is not blank.
bool Cell::IsBlank() const
{
    if (kind_ != CellValue::Kind::Empty || (flags & HasStyle) || Held() == Form::Picture)
        return false;
    const CellExtra* extra = FindExtra();
    return extra == nullptr || (extra->formula.empty() && extra->note.empty() && extra->pictures.Empty());
}

// Folds the record away when the word can hold all that is left: a value alone, or a picture
// beside a value that ZeroWord accepts. A picture beside 5 or beside a text keeps its record.
void Cell::DropExtraWhenEmpty()
{
    if (Held() != Form::Extra)
        return;
    const CellExtra& extra = record_->extra;
    if (!extra.formula.empty() || !extra.note.empty() || extra.tree || extra.pictures.button)
        return;
    if (extra.pictures.picture && !ZeroWord(kind_, record_->number))
        return;
    // A local takes ownership first, because record_ shares the word about to be overwritten; the
    // record is deleted on return.
    std::unique_ptr<Record> record(record_);
    if (record->extra.pictures.picture) {
        picture_ = record->extra.pictures.picture.Detach();
        SetHeld(Form::Picture);
        return;
    }
    if (kind_ == CellValue::Kind::Text)
        new (&text_) CellText(std::move(record->text));
    else
        number_ = record->number;
    SetHeld(Form::Value);
}

void Cell::Clear(bool dataOnly)
{
    if (!dataOnly) {
        *this = Cell{};
        return;
    }
    // Clearing only the data keeps the note, the pictures and the HasStyle flag.
    SetValue(CellValue::Empty());
    flags &= HasStyle;
    // Looked up only now, since SetValue may already have folded the record away.
    if (CellExtra* extra = FindExtra()) {
        extra->formula.clear();
        extra->tree.reset();
        DropExtraWhenEmpty();
    }
}

} // namespace rux::spread
