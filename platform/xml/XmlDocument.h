#pragma once
// A DOM over libxml2's tree. Loading drops text nodes that hold only white
// space, as the program's readers expect; saving writes UTF-8 without a
// declaration or indentation, through a temporary file.

#include "platform/xml/SaxHandlers.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

namespace rux::xml {

// A node of a document; a handle that does not own it and is valid while the document lives.
class XmlNode {
public:
    enum class Kind { Null, Element, Text, Other };
    struct AttributeEntry {
        std::wstring name;
        std::wstring value;
    };

    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : node_(node) {}

    explicit operator bool() const { return node_ != nullptr; }
    Kind NodeKind() const;
    std::wstring Name() const; // qualified name
    // Name() == name, without making a text.
    bool NameIs(std::wstring_view name) const;
    // An element whose qualified name is name, in one call.
    bool IsElementNamed(std::wstring_view name) const;
    // The same for a qualified name written in ASCII, compared as bytes.
    bool IsElementNamed(std::string_view qualified) const;
    std::wstring LocalName() const;
    std::wstring NamespaceUri() const;
    std::wstring Text() const; // all text inside, concatenated

    XmlNode FirstChild() const;
    XmlNode NextSibling() const;
    std::vector<XmlNode> Children() const;
    // Child elements only, in document order.
    std::vector<XmlNode> ChildElements() const;

    std::vector<AttributeEntry> Attributes() const;
    std::optional<std::wstring> Attribute(std::wstring_view name) const;
    // The attribute's text, empty when the element has none.
    std::wstring AttributeText(std::wstring_view name) const;
    // The text of the attribute without a prefix of that ASCII local name, empty when there is none.
    std::wstring PlainAttributeText(const char* name) const;
    // Whether that attribute's text is the value (an attribute not there reads as empty), without
    // converting an ASCII text.
    bool PlainAttributeIs(const char* name, std::wstring_view value) const;
    void SetAttribute(std::wstring_view name, std::wstring_view value);

    // Appends a child element; a namespace URI other than the one in scope is declared on it,
    // and a prefixed name without a URI takes the namespace its prefix has here.
    XmlNode AppendElement(std::wstring_view name, std::wstring_view namespaceUri = {});
    void AppendText(std::wstring_view text);

    // Editing in place, for models kept as a document: the parent element (null
    // for the root), removing an attribute, replacing the content by one text,
    // moving a node of the same document before another child (or to the end
    // when before is null), and removing the node with its subtree, after which
    // every handle into that subtree is invalid.
    XmlNode Parent() const;
    void RemoveAttribute(std::wstring_view name);
    void SetText(std::wstring_view text);
    bool InsertChildBefore(XmlNode child, XmlNode before);
    void Remove();
    // Takes the node out of its parent without freeing it: the caller frees it
    // with Remove() before the document goes.
    void Unlink();
    // The element with its subtree as UTF-8 text that parses alone: the namespaces it uses are declared on it.
    // The document is altered while the text is written and restored after, so
    // no other thread may read it meanwhile.
    std::string ToUtf8() const;
    // The same text written into out, which keeps its room: a caller that takes
    // large texts one after another writes each into the same memory.
    void ToUtf8(std::string& out) const;
    // Takes every child out (as Unlink does) and hands them back.
    std::vector<XmlNode> TakeChildren();
    // Copies the attributes and children of an element of another document
    // onto this element, replacing its attributes; namespaces are matched by URI.
    void CopyContentFrom(XmlNode source);
    // Declares prefix for the namespace on this element unless it is in scope already.
    void DeclareNamespace(std::wstring_view prefix, std::wstring_view namespaceUri);

    // A pointer of the caller's kept with the node, null until set; the XML
    // layer never reads it, and one owner of a document uses it.
    void* UserData() const;
    void SetUserData(void* data);

    _xmlNode* Raw() const { return node_; }

private:
    _xmlNode* node_ = nullptr;
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Each load replaces the document; on failure the document is empty and
    // LastError says where and why. A file is read only when it is a regular
    // file of at most ceiling bytes.
    bool LoadFile(const std::filesystem::path& file, std::size_t ceiling);
    bool LoadBytes(std::span<const std::uint8_t> bytes);
    // Text already decoded: any encoding named in its declaration is ignored.
    bool LoadText(std::wstring_view text);
    const SaxError& LastError() const { return lastError_; }

    XmlNode FirstChild() const;
    XmlNode DocumentElement() const;
    // Starts a new, empty document with this root element.
    XmlNode CreateRoot(std::wstring_view name, std::wstring_view namespaceUri = {});

    // The document as UTF-8 without a declaration, after head (a declaration of the caller's own, say).
    std::string ToUtf8(std::string_view head = {}) const;
    bool SaveFile(const std::filesystem::path& file, std::string* error) const;

private:
    bool Adopt(_xmlDoc* document, void* context);

    _xmlDoc* document_ = nullptr;
    SaxError lastError_;
};

} // namespace rux::xml
