#pragma once
// What the SAX reader calls while it parses. A handler method that returns a
// failure stops the parse, and the reader returns that result.

#include "platform/base/HResult.h"

#include <string>
#include <string_view>
#include <vector>

namespace rux::xml {

// The attributes of one element, by position or by qualified name.
class SaxAttributes {
public:
    struct Attribute {
        std::wstring qName;
        std::wstring localName;
        std::wstring namespaceUri;
        std::wstring value;
        // The parse's number for the qualified name: within one parse, attributes with the
        // same number have the same name. -1 where the list is filled by other means.
        int nameId = -1;
        // False for a value only a declaration's default gives, not written on the element.
        bool specified = true;
    };

    int Length() const { return int(count_); }
    const Attribute& At(int index) const { return attributes_[std::size_t(index)]; }
    // The value of the attribute with exactly that qualified name, or null.
    const std::wstring* ValueFromQName(std::wstring_view qName) const;

    // Empties the list; the entries' storage stays for the next element's attributes.
    void Clear() { count_ = 0; }
    void Add(Attribute attribute) { Next() = std::move(attribute); }
    // Appends an entry to be filled in, holding whatever an earlier use left in it.
    Attribute& Next();

private:
    std::vector<Attribute> attributes_;
    std::size_t count_ = 0;
};

class SaxContentHandler {
public:
    virtual ~SaxContentHandler() = default;
    virtual HRESULT StartDocument() = 0;
    virtual HRESULT EndDocument() = 0;
    virtual HRESULT StartElement(std::wstring_view namespaceUri, std::wstring_view localName, std::wstring_view qName,
                                 const SaxAttributes& attributes) = 0;
    virtual HRESULT EndElement(std::wstring_view namespaceUri, std::wstring_view localName,
                               std::wstring_view qName) = 0;
    // One text may arrive in several chunks.
    virtual HRESULT Characters(std::wstring_view chunk) = 0;
    // Nodes most readers pass over, and by default do: a processing instruction,
    // a comment, and a reference to an entity nobody declared where that is no
    // error (the document names an outside subset, which is never read).
    virtual HRESULT ProcessingInstruction(std::wstring_view /*target*/, std::wstring_view /*data*/) { return S_OK; }
    virtual HRESULT Comment(std::wstring_view /*text*/) { return S_OK; }
    virtual HRESULT SkippedEntity(std::wstring_view /*name*/) { return S_OK; }
};

struct SaxError {
    int line = 0;
    int column = 0;
    std::wstring message;
};

class SaxErrorHandler {
public:
    virtual ~SaxErrorHandler() = default;
    // The document is not well-formed; parsing stops after this call.
    virtual void FatalError(const SaxError& error) = 0;
};

} // namespace rux::xml
