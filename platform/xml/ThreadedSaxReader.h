#pragma once
// Reads a document from a source on a thread of its own (the source's reads,
// the parse, the texts' conversion) while the calling thread makes the
// handler calls the parse produced, in the same order and with the same
// arguments SaxReader::ParseStream would make them; the handlers run on the
// calling thread only. A handler's failure or exception stops the parse thread
// and waits for it to end before the call returns.

#include "platform/xml/ByteSource.h"
#include "platform/xml/SaxHandlers.h"

#include <cstddef>

namespace rux::xml {

class ThreadedSaxReader {
public:
    void SetContentHandler(SaxContentHandler* handler) { contentHandler_ = handler; }
    void SetErrorHandler(SaxErrorHandler* handler) { errorHandler_ = handler; }
    // As SaxReader's (tests make it small to cut characters apart).
    void SetPartSize(std::size_t bytes) { partSize_ = bytes; }
    // What one block of calls holds between the threads (tests make it small
    // so that the calls cross many blocks).
    void SetBlockSize(std::size_t bytes) { blockBytes_ = bytes; }

    // As SaxReader::ParseStream. The source is read on the parse thread only,
    // and not at all once this returns.
    HRESULT ParseStream(ByteSource& source);
    // As SaxReader::LastError.
    const SaxError& LastError() const { return lastError_; }

private:
    SaxContentHandler* contentHandler_ = nullptr;
    SaxErrorHandler* errorHandler_ = nullptr;
    std::size_t partSize_ = 0; // 0: SaxReader's own
    std::size_t blockBytes_ = std::size_t(256) << 10;
    SaxError lastError_;
};

} // namespace rux::xml
