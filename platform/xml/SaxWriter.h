#pragma once
// Writes an XML document from SAX calls into memory: UTF-16LE with a
// byte-order mark and a declaration naming the encoding, optionally indented.
// Code points no encoding can carry are written as U+FFFD.
// Being a content handler itself, it can also copy what a reader reports.
// A large document can be handed on in pieces as it is written (DrainInto),
// so that it is never held whole.

#include "platform/xml/SaxHandlers.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace rux::xml {

class SaxWriter : public SaxContentHandler {
public:
    void SetIndent(bool indent) { indent_ = indent; }

    HRESULT StartDocument() override;
    HRESULT EndDocument() override;
    HRESULT StartElement(std::wstring_view namespaceUri, std::wstring_view localName, std::wstring_view qName,
                         const SaxAttributes& attributes) override;
    HRESULT EndElement(std::wstring_view namespaceUri, std::wstring_view localName, std::wstring_view qName) override;
    HRESULT Characters(std::wstring_view chunk) override;

    // Shorter forms for writers that use no namespaces.
    HRESULT StartElement(std::wstring_view name, const SaxAttributes& attributes);
    HRESULT StartElement(std::wstring_view name);
    HRESULT EndElement(std::wstring_view name);

    // Makes room for a document of about this many UTF-16 units, so a large one
    // is not copied each time it outgrows its buffer. Call after StartDocument.
    // A writer that drains takes room for a piece and a little over it at most.
    void Reserve(std::size_t units) { text_.reserve(drain_ ? std::min(units, pieceUnits_ + pieceUnits_ / 8) : units); }

    // From now on, once the text held reaches `pieceUnits` UTF-16 units at the end of an element, its
    // bytes (as FileBytes gives them) go to drain and the writer holds nothing again. A drain that answers
    // false fails that element's end, and every later call: the document is not to be finished then.
    using Drain = std::function<bool(std::span<const std::uint8_t>)>;
    void DrainInto(Drain drain, std::size_t pieceUnits);
    // The bytes handed to the drain so far.
    std::uint64_t DrainedBytes() const { return drainedBytes_; }

    // The document written so far (since the last piece drained), as text and as the bytes of a file.
    std::wstring Text() const;
    std::vector<std::uint8_t> Utf16LeBytes() const;
    // The bytes of the file without a copy of the document where the host's
    // byte order allows; valid until the writer is next used.
    std::span<const std::uint8_t> FileBytes();

private:
    void CloseStartTag();
    void NewLine(std::size_t depth);
    // Hands the text held to the drain when it has reached a piece; false when the drain refused it.
    bool DrainWhenFull();

    static constexpr char16_t kByteOrderMark = u'\xFEFF';

public:
    // Lines deeper than this are indented no further, so the indentation of a
    // deeply nested document grows with its length, not its length times its depth.
    static constexpr std::size_t kMaxIndent = 32;

private:
    // The UTF-16 of the file itself, from its byte-order mark on, also for a
    // fragment written without a document: half the memory of wide text for a
    // large document, and no conversion at the end.
    std::u16string text_{kByteOrderMark};
    std::vector<std::uint8_t> swappedBytes_;
    bool indent_ = false;
    bool startTagOpen_ = false;
    bool elementHasChildren_ = false;
    bool elementHasText_ = false;
    std::size_t depth_ = 0;
    Drain drain_;
    std::size_t pieceUnits_ = 0;
    std::uint64_t drainedBytes_ = 0;
    bool drainRefused_ = false;
};

} // namespace rux::xml
