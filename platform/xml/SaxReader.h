#pragma once
// Parses an XML document from a file or from memory and reports it to a
// content handler as it goes. The input may be UTF-8 or UTF-16 with a
// byte-order mark; no external entity or DTD is ever loaded.

#include "platform/xml/SaxHandlers.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace rux::xml {

class SaxReader {
public:
    void SetContentHandler(SaxContentHandler* handler) { contentHandler_ = handler; }
    void SetErrorHandler(SaxErrorHandler* handler) { errorHandler_ = handler; }

    // S_OK, the failure a handler returned, or E_FAIL for a document that is
    // not well-formed (the error handler has then been told where and why).
    HRESULT ParseFile(const std::filesystem::path& file);
    HRESULT ParseMemory(std::span<const std::uint8_t> bytes);

    // The first fatal error of the last parse.
    const SaxError& LastError() const { return lastError_; }

private:
    class Session;
    HRESULT ParseUtf16AsUtf8(std::span<const std::uint8_t> bytes);
    SaxContentHandler* contentHandler_ = nullptr;
    SaxErrorHandler* errorHandler_ = nullptr;
    SaxError lastError_;
};

} // namespace rux::xml
