#pragma once
// Parses an XML document from a file or from memory and reports it to a
// content handler as it goes. The input may be UTF-8 or UTF-16 with a
// byte-order mark; no external entity or DTD is ever loaded.

#include "platform/xml/ByteSource.h"
#include "platform/xml/SaxHandlers.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace rux::xml {

class SaxEventLog;

class SaxReader {
public:
    void SetContentHandler(SaxContentHandler* handler) { contentHandler_ = handler; }
    void SetErrorHandler(SaxErrorHandler* handler) { errorHandler_ = handler; }

    // S_OK, the failure a handler returned, or E_FAIL for a document that is
    // not well-formed (the error handler has then been told where and why).
    HRESULT ParseFile(const std::filesystem::path& file);
    HRESULT ParseMemory(std::span<const std::uint8_t> bytes);
    // The same, read from the source a part at a time; never more than a few
    // parts are held. A UTF-16 document is judged by its start: a unit no
    // document may hold, met later, ends the parse as not well-formed.
    HRESULT ParseStream(ByteSource& source);

    // How much of a source is read at a time (tests make it small to cut characters apart).
    void SetPartSize(std::size_t bytes) { partSize_ = bytes < 8 ? 8 : bytes; }

    // The first fatal error of the last parse; when a handler's failure ended
    // it, where the parser was then, without a message.
    const SaxError& LastError() const { return lastError_; }

private:
    friend class ThreadedSaxReader;
    class Session;
    HRESULT ParseUtf16AsUtf8(std::span<const std::uint8_t> bytes);
    HRESULT ParseUtf16StreamAsUtf8(ByteSource& source, std::vector<std::uint8_t>& part, std::size_t filled);
    HRESULT ParseStreamAsItIs(ByteSource& source, std::vector<std::uint8_t>& part, std::size_t filled);
    // Reads into part from filled on until it is full or the source ends.
    HRESULT FillPart(ByteSource& source, std::vector<std::uint8_t>& part, std::size_t& filled);
    std::size_t partSize_ = std::size_t(4) << 20;
    // What the source gives, a part at a time, during a stream's parse (its
    // storage may be taken before, on another thread than the parse's).
    std::vector<std::uint8_t> part_;
    bool sourceEnded_ = false;
    SaxContentHandler* contentHandler_ = nullptr;
    SaxErrorHandler* errorHandler_ = nullptr;
    // When set, the calls and fatal errors are written here instead, for a
    // handler on another thread (the handlers above are then unused).
    SaxEventLog* log_ = nullptr;
    SaxError lastError_;
};

} // namespace rux::xml
