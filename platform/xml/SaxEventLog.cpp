/*
 * Turns parser callbacks into word-coded events in memory blocks and plays them back as handler
 * calls on another thread. A logging method asks Room for the whole event's size and fills it
 * through a Writer, so an event lies within one block. Blocks travel from free_ to current_,
 * through Publish to written_, and through Take to Replay, which gives a block back when it asks
 * for the next. The mutex guards both queues, stopped_ and failure_. A name must be logged before
 * an event that uses its number, and Finish comes last.
 */
#include "platform/xml/SaxEventLog.h"

#include <algorithm>
#include <cstring>

namespace rux::xml {

// Every field is a 32-bit word; a text is its length in characters, then its
// characters, padded to the next word.
enum class SaxEventLog::Kind : std::uint32_t {
    Name,          // number, text
    StartDocument, // line, column
    EndDocument,   // line, column
    StartElement,  // line, column, uri, local name, qualified name, count, then per attribute:
                   //   qualified name, local name, uri, specified, value
    EndElement,    // line, column, uri, local name, qualified name
    Characters,    // line, column, text
    Instruction,   // line, column, target, data
    Comment,       // line, column, text
    SkippedEntity, // line, column, name
    FatalError,    // line, column, message
    // An exception the parse ended with is not in the block; it travels in failure_.
    Finish,        // result
};

// One side holds a block at a time, so its fields are used without the lock; the mutex covers only
// the hand-over.
struct SaxEventLog::Block {
    std::unique_ptr<std::byte[]> bytes;
    std::size_t capacity = 0;
    std::size_t used = 0;

    // Drops the old contents and leaves used alone, so it suits only a block about to be refilled.
    // The new storage is taken before the old is freed: if that throws, bytes and capacity still
    // match.
    void Reserve(std::size_t size)
    {
        bytes.reset(new std::byte[size]);
        capacity = size;
    }
};

namespace {

constexpr std::size_t kWord = sizeof(std::uint32_t);
// Texts start at multiples of a word, so Reader::Text can point at them in place only if wchar_t
// needs no stricter alignment.
static_assert(alignof(wchar_t) <= kWord);

// The length word plus the characters, rounded up to whole words. Three 2-byte characters are 6
// bytes, rounded to 8, so 12 in all; three 4-byte ones give 4 + 12 = 16.
constexpr std::size_t TextBytes(std::size_t length)
{
    return kWord + (length * sizeof(wchar_t) + kWord - 1) / kWord * kWord;
}

} // namespace

// Appends words and texts to a block that has room for them.
class SaxEventLog::Writer {
public:
    explicit Writer(Block& block) : block_(block) {}
    Writer& Word(std::uint32_t value)
    {
        std::memcpy(block_.bytes.get() + block_.used, &value, kWord);
        block_.used += kWord;
        return *this;
    }
    Writer& Int(int value) { return Word(std::uint32_t(value)); }
    Writer& Head(Kind kind, Position at) { return Word(std::uint32_t(kind)).Int(at.line).Int(at.column); }
    Writer& Text(std::wstring_view text)
    {
        Word(std::uint32_t(text.size()));
        std::memcpy(block_.bytes.get() + block_.used, text.data(), text.size() * sizeof(wchar_t));
        // Word has already counted the length, so only the padded characters are added here. The
        // padding bytes are left unset.
        block_.used += TextBytes(text.size()) - kWord;
        return *this;
    }

private:
    Block& block_;
};

// Reads back what a Writer wrote.
class SaxEventLog::Reader {
public:
    explicit Reader(const Block& block) : block_(block) {}
    bool More() const { return at_ < block_.used; }
    std::uint32_t Word()
    {
        std::uint32_t value = 0;
        std::memcpy(&value, block_.bytes.get() + at_, kWord);
        at_ += kWord;
        return value;
    }
    int Int() { return int(Word()); }
    Position At()
    {
        const int line = Int();
        return {line, Int()};
    }
    // The view points into the block, so it holds only until Replay gives the block back through
    // Take.
    std::wstring_view Text()
    {
        const std::size_t length = Word();
        // The writer copied wide characters here, into storage made for any object.
        const auto* text = reinterpret_cast<const wchar_t*>(block_.bytes.get() + at_);
        at_ += TextBytes(length) - kWord;
        return {text, length};
    }

private:
    const Block& block_;
    std::size_t at_ = 0;
};

// names_ starts with one empty string, so that names_[0] can be read before any Name event has
// come.
SaxEventLog::SaxEventLog(std::size_t blockBytes, std::size_t blocks)
    : blockBytes_(std::max<std::size_t>(blockBytes, 64)), names_(1)
{
    // Two at least: one being written while the other is read. Their storage
    // is taken here, on the reading thread, whose freed memory a later parse
    // finds again; a parse thread's own is new to the system each time.
    for (std::size_t index = 0; index < std::max<std::size_t>(blocks, 2); ++index) {
        blocks_.push_back(std::make_unique<Block>());
        blocks_.back()->Reserve(blockBytes_);
        free_.push_back(blocks_.back().get());
    }
}

// Defined here, where Block is complete, because blocks_ has to delete its blocks.
SaxEventLog::~SaxEventLog() = default;

// Finds space for one whole event but does not advance used; the Writer does that. The caller may
// write at most bytes before it calls Room again. Waits while no block is free.
SaxEventLog::Block* SaxEventLog::Room(std::size_t bytes)
{
    // The stop is seen at the next event, not only once the block is full.
    if (current_ != nullptr && current_->used + bytes <= current_->capacity &&
        !stopping_.load(std::memory_order_relaxed))
        return current_;
    // A block too full for the event goes to the reader as it is. With a capacity of 64 and 56
    // used, a 12-byte event would reach 68, so it starts in another block.
    if (current_ != nullptr)
        Publish();
    {
        std::unique_lock lock(mutex_);
        // Without stopped_ in the condition, a parse waiting for a block would not wake once the
        // reader has quit.
        changed_.wait(lock, [&] { return stopped_ || !free_.empty(); });
        if (stopped_)
            return nullptr;
        current_ = free_.back();
        free_.pop_back();
    }
    current_->used = 0;
    // A block grown for one large event goes back to the usual size.
    const std::size_t wanted = std::max(bytes, blockBytes_);
    // With blockBytes_ at 64, a 200-byte event grows the block to 200; when that block is next
    // taken for a 12-byte event, wanted is 64 and it shrinks again. Replacing the storage loses
    // nothing, as used is already 0.
    if (current_->capacity < wanted || current_->capacity > std::max(wanted, blockBytes_))
        current_->Reserve(wanted);
    return current_;
}

void SaxEventLog::Publish()
{
    {
        const std::lock_guard lock(mutex_);
        written_.push_back(current_);
    }
    // The reading side may already be using the block, so the pointer is dropped and the next
    // write has to go through Room.
    current_ = nullptr;
    // Both sides wait on this one condition variable for different things, so all waiters are
    // woken to check their own.
    changed_.notify_all();
}

SaxEventLog::Block* SaxEventLog::Take(Block* done)
{
    std::unique_lock lock(mutex_);
    // Given back before the wait, since the parsing side may be waiting for this very block. It
    // may be overwritten from here on.
    if (done != nullptr) {
        free_.push_back(done);
        changed_.notify_all();
    }
    // Only a published block ends this wait; Stop does not. The parsing side therefore has to
    // close with Finish.
    changed_.wait(lock, [&] { return !written_.empty(); });
    Block* block = written_.front();
    written_.pop_front();
    return block;
}

void SaxEventLog::Stop()
{
    {
        // stopped_ is set before stopping_, so a Room that sees the flag without the lock is sure
        // to find stopped_ true under it and return null.
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.store(true, std::memory_order_relaxed);
    changed_.notify_all();
}

// Replay indexes names_ without a check, so a number used before its Name event would give an
// empty text or reach past the end.
bool SaxEventLog::Name(int number, std::wstring_view text)
{
    Block* block = Room(2 * kWord + TextBytes(text.size()));
    if (block == nullptr)
        return false;
    Writer(*block).Word(std::uint32_t(Kind::Name)).Int(number).Text(text);
    return true;
}

bool SaxEventLog::StartDocument(Position at)
{
    Block* block = Room(3 * kWord);
    if (block == nullptr)
        return false;
    Writer(*block).Head(Kind::StartDocument, at);
    return true;
}

bool SaxEventLog::EndDocument(Position at)
{
    Block* block = Room(3 * kWord);
    if (block == nullptr)
        return false;
    Writer(*block).Head(Kind::EndDocument, at);
    return true;
}

bool SaxEventLog::StartElement(Position at, int namespaceUri, int localName, int qName, const SaxAttributes& attributes,
                               const AttributeNames* names)
{
    // Seven words come first: kind, line, column, three names and the count. Each attribute adds
    // four words and its value. One attribute with a 3-character value takes 28 + 16 + 16 = 60
    // bytes where wchar_t has 4. The sum must match what is written below, as the Writer checks
    // nothing.
    std::size_t bytes = 7 * kWord;
    for (int index = 0; index < attributes.Length(); ++index)
        bytes += 4 * kWord + TextBytes(attributes.At(index).value.size());
    Block* block = Room(bytes);
    if (block == nullptr)
        return false;
    Writer writer(*block);
    writer.Head(Kind::StartElement, at).Int(namespaceUri).Int(localName).Int(qName).Int(attributes.Length());
    for (int index = 0; index < attributes.Length(); ++index) {
        const AttributeNames& name = names[index];
        const SaxAttributes::Attribute& attribute = attributes.At(index);
        writer.Int(name.qName).Int(name.localName).Int(name.namespaceUri).Word(attribute.specified ? 1 : 0);
        writer.Text(attribute.value);
    }
    return true;
}

bool SaxEventLog::WriteNames(Kind kind, Position at, int namespaceUri, int localName, int qName)
{
    // Kind, line, column and the three name numbers.
    Block* block = Room(6 * kWord);
    if (block == nullptr)
        return false;
    Writer(*block).Head(kind, at).Int(namespaceUri).Int(localName).Int(qName);
    return true;
}

bool SaxEventLog::EndElement(Position at, int namespaceUri, int localName, int qName)
{
    return WriteNames(Kind::EndElement, at, namespaceUri, localName, qName);
}

bool SaxEventLog::WriteText(Kind kind, Position at, int number, std::wstring_view text)
{
    // Only an instruction carries a number; for the other kinds the argument is ignored, and
    // Replay reads none. TextBytes already includes the text's length word.
    const bool numbered = kind == Kind::Instruction;
    Block* block = Room((numbered ? 4 : 3) * kWord + TextBytes(text.size()));
    if (block == nullptr)
        return false;
    Writer writer(*block);
    writer.Head(kind, at);
    if (numbered)
        writer.Int(number);
    writer.Text(text);
    return true;
}

bool SaxEventLog::Characters(Position at, std::wstring_view chunk)
{
    return WriteText(Kind::Characters, at, 0, chunk);
}

bool SaxEventLog::ProcessingInstruction(Position at, int target, std::wstring_view data)
{
    return WriteText(Kind::Instruction, at, target, data);
}

bool SaxEventLog::Comment(Position at, std::wstring_view text)
{
    return WriteText(Kind::Comment, at, 0, text);
}

bool SaxEventLog::SkippedEntity(Position at, int name)
{
    Block* block = Room(4 * kWord);
    if (block == nullptr)
        return false;
    Writer(*block).Head(Kind::SkippedEntity, at).Int(name);
    return true;
}

bool SaxEventLog::FatalError(const SaxError& error)
{
    return WriteText(Kind::FatalError, {error.line, error.column}, 0, error.message);
}

void SaxEventLog::Finish(HRESULT result, std::exception_ptr failure)
{
    Block* block = Room(2 * kWord);
    // After a stop current_ is null, so going on would queue a null block. The result and the
    // exception are dropped.
    if (block == nullptr)
        return;
    Writer(*block).Word(std::uint32_t(Kind::Finish)).Word(std::uint32_t(result));
    {
        // Stored before Publish, so that it is in place when the reader meets the Finish event.
        const std::lock_guard lock(mutex_);
        failure_ = std::move(failure);
    }
    // Nothing else sends a last block that is only partly filled; without this Replay would go on
    // waiting in Take.
    Publish();
}

HRESULT SaxEventLog::Replay(SaxContentHandler* contentHandler, SaxErrorHandler* errorHandler, SaxError& lastError)
{
    const auto name = [&](std::uint32_t number) -> const std::wstring& { return names_[number]; };
    // A handler's failure ends the replay where the parser was when the call was logged.
    const auto call = [&](Position at, HRESULT hr) {
        if (FAILED(hr))
            lastError = {at.line, at.column, {}};
        return hr;
    };
    Block* block = nullptr;
    for (;;) {
        // The first pass has no block to give back; later ones return the block just read through.
        // A new Reader per block is enough, as no event runs across two.
        block = Take(block);
        for (Reader in(*block); in.More();) {
            HRESULT hr = S_OK;
            switch (Kind(in.Word())) {
            case Kind::Name: {
                const std::size_t number = in.Word();
                // Grows to fit whatever number comes; entries skipped over stay empty until their
                // own Name event.
                if (names_.size() <= number)
                    names_.resize(number + 1);
                names_[number] = in.Text();
                break;
            }
            case Kind::StartDocument: {
                // The fields are read even without a handler, since reading is what moves the
                // Reader on to the next event.
                const Position at = in.At();
                if (contentHandler)
                    hr = call(at, contentHandler->StartDocument());
                break;
            }
            case Kind::EndDocument: {
                const Position at = in.At();
                if (contentHandler)
                    hr = call(at, contentHandler->EndDocument());
                break;
            }
            case Kind::StartElement: {
                const Position at = in.At();
                const std::uint32_t uri = in.Word(), local = in.Word(), qName = in.Word();
                const std::size_t count = in.Word();
                attributes_.Clear();
                // No logged number is negative, so -1 makes a new position differ and get its
                // names below.
                if (attributeNames_.size() < count)
                    attributeNames_.resize(count, {-1, -1, -1});
                for (std::size_t index = 0; index < count; ++index) {
                    // Clear keeps the entries, so attributeNames_ at the same index still tells
                    // which names this one holds. After elements with two, one and again two
                    // attributes, position 1 is untouched by the middle one and its names can
                    // still be kept.
                    SaxAttributes::Attribute& attribute = attributes_.Next();
                    AttributeNames& held = attributeNames_[index];
                    // Braces guarantee that the three reads run left to right, in the order
                    // StartElement wrote them.
                    const AttributeNames names{in.Int(), in.Int(), in.Int()};
                    // Most elements list the same names in the same places as the one before.
                    if (names.qName != held.qName || names.localName != held.localName ||
                        names.namespaceUri != held.namespaceUri) {
                        attribute.qName = name(names.qName);
                        attribute.localName = name(names.localName);
                        attribute.namespaceUri = name(names.namespaceUri);
                        // The log's numbers are the parse's name ids plus one: number 1 gives id
                        // 0, and 0 gives -1.
                        attribute.nameId = names.qName - 1;
                        held = names;
                    }
                    attribute.specified = in.Word() != 0;
                    attribute.value.assign(in.Text());
                }
                if (contentHandler)
                    hr = call(at, contentHandler->StartElement(name(uri), name(local), name(qName), attributes_));
                break;
            }
            case Kind::EndElement: {
                const Position at = in.At();
                const std::uint32_t uri = in.Word(), local = in.Word(), qName = in.Word();
                if (contentHandler)
                    hr = call(at, contentHandler->EndElement(name(uri), name(local), name(qName)));
                break;
            }
            case Kind::Characters: {
                const Position at = in.At();
                const std::wstring_view chunk = in.Text();
                if (contentHandler)
                    hr = call(at, contentHandler->Characters(chunk));
                break;
            }
            case Kind::Instruction: {
                const Position at = in.At();
                const std::uint32_t target = in.Word();
                const std::wstring_view data = in.Text();
                if (contentHandler)
                    hr = call(at, contentHandler->ProcessingInstruction(name(target), data));
                break;
            }
            case Kind::Comment: {
                const Position at = in.At();
                const std::wstring_view text = in.Text();
                if (contentHandler)
                    hr = call(at, contentHandler->Comment(text));
                break;
            }
            case Kind::SkippedEntity: {
                const Position at = in.At();
                const std::uint32_t entity = in.Word();
                if (contentHandler)
                    hr = call(at, contentHandler->SkippedEntity(name(entity)));
                break;
            }
            case Kind::FatalError: {
                const Position at = in.At();
                // Set even when there is no error handler. hr stays S_OK, so the replay runs on to
                // the Finish event, which brings the parse's result.
                lastError = {at.line, at.column, std::wstring(in.Text())};
                if (errorHandler)
                    errorHandler->FatalError(lastError);
                break;
            }
            case Kind::Finish: {
                const auto result = HRESULT(in.Word());
                std::exception_ptr failure;
                {
                    const std::lock_guard lock(mutex_);
                    failure = failure_;
                }
                // The events logged before the exception have all been replayed by now.
                if (failure)
                    std::rethrow_exception(failure);
                return result;
            }
            }
            // The block in hand is not given back here, so a parsing side waiting in Room stays
            // there until Stop wakes it.
            if (FAILED(hr))
                return hr;
        }
    }
}

} // namespace rux::xml
