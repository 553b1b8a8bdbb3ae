#pragma once
// The calls a parse makes on its content and error handlers, written on the
// parsing thread into a few blocks of bounded size that pass to another
// thread, which reads them back and makes the same calls on its own handlers.
// The blocks are reused in turn: a parse that runs ahead waits for one to be
// read, so the memory held does not grow with the document. Names are sent
// once each, by number, and texts arrive already converted.

#include "platform/xml/SaxHandlers.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rux::xml {

class SaxEventLog {
public:
    // Where the parser was at a call: a handler that fails there has its parse end there.
    struct Position {
        int line = 0;
        int column = 0;
    };
    // The numbers of an attribute's names (see Name).
    struct AttributeNames {
        int qName = 0;
        int localName = 0;
        int namespaceUri = 0;
    };

    // blockBytes is what one block holds (an event larger than that gets a
    // block of its own size), blocks how many take turns.
    SaxEventLog(std::size_t blockBytes, std::size_t blocks);
    ~SaxEventLog();
    SaxEventLog(const SaxEventLog&) = delete;
    SaxEventLog& operator=(const SaxEventLog&) = delete;

    // The parsing side. Each returns false once the reading side stopped the
    // log: the parse should then end, and what it writes is let go.
    // Name numbers start at 1; 0 is the empty text and needs no Name.
    bool Name(int number, std::wstring_view text);
    bool StartDocument(Position at);
    bool EndDocument(Position at);
    // names holds the attributes' name numbers, one entry per attribute.
    bool StartElement(Position at, int namespaceUri, int localName, int qName, const SaxAttributes& attributes,
                      const AttributeNames* names);
    bool EndElement(Position at, int namespaceUri, int localName, int qName);
    bool Characters(Position at, std::wstring_view chunk);
    bool ProcessingInstruction(Position at, int target, std::wstring_view data);
    bool Comment(Position at, std::wstring_view text);
    bool SkippedEntity(Position at, int name);
    bool FatalError(const SaxError& error);
    // The parse ended with result, or with the exception it threw.
    void Finish(HRESULT result, std::exception_ptr failure);

    // The reading side: makes the logged calls on the handlers (either may be
    // null) until the parse's end, and returns its result; or stops at the
    // first failure a handler returns, which it returns, with lastError set to
    // where the parser was. lastError also takes each fatal error as the error
    // handler is told. An exception the parse threw is thrown here, in its turn.
    HRESULT Replay(SaxContentHandler* contentHandler, SaxErrorHandler* errorHandler, SaxError& lastError);
    // Tells the parsing side to end; the log is no longer read.
    void Stop();

private:
    struct Block;
    enum class Kind : std::uint32_t;
    class Writer;
    class Reader;

    // The parsing side's block with room for bytes more, or null once stopped.
    Block* Room(std::size_t bytes);
    // Hands the block being written to the reading side.
    void Publish();
    // The next written block for the reading side; done goes back to be reused.
    Block* Take(Block* done);
    bool WriteText(Kind kind, Position at, int number, std::wstring_view text);
    bool WriteNames(Kind kind, Position at, int namespaceUri, int localName, int qName);

    const std::size_t blockBytes_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::deque<Block*> written_; // in order, for the reading side
    std::vector<Block*> free_;
    Block* current_ = nullptr; // the parsing side's
    bool stopped_ = false;
    std::atomic<bool> stopping_{false}; // stopped_, read without the lock
    std::exception_ptr failure_;

    // The reading side's names and attributes, kept from call to call.
    std::vector<std::wstring> names_;
    std::vector<AttributeNames> attributeNames_;
    SaxAttributes attributes_;
};

} // namespace rux::xml
