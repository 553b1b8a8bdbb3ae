#include "platform/xml/XmlDocument.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/WholeFile.h"
#include "platform/xml/GenericErrorSilence.h"
#include "platform/xml/XmlText.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <array>
#include <cstring>
#include <span>

namespace rux::xml {

namespace {

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOCDATA | XML_PARSE_NOERROR |
                              XML_PARSE_NOWARNING;

const xmlChar* Utf8(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

bool IsWhitespaceOnly(const xmlChar* text)
{
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return false;
    return true;
}

bool IsWhitespaceOnly(const xmlChar* text, int length)
{
    for (int i = 0; i < length; ++i)
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n')
            return false;
    return true;
}

// Text nodes that may hold only white space, noted while the parser builds
// them, so that dropping them needs no walk over the whole tree. Characters
// always land in the last child of the element being built.
void NoteCharacters(void* contextPointer, const xmlChar* text, int length)
{
    xmlSAX2Characters(contextPointer, text, length);
    const auto context = static_cast<xmlParserCtxtPtr>(contextPointer);
    auto* blanks = static_cast<std::vector<xmlNodePtr>*>(context->_private);
    const xmlNodePtr last = context->node ? context->node->last : nullptr;
    if (blanks && last && last->type == XML_TEXT_NODE && IsWhitespaceOnly(text, length) &&
        (blanks->empty() || blanks->back() != last))
        blanks->push_back(last);
}

void DropWhitespaceText(const std::vector<xmlNodePtr>& candidates)
{
    for (xmlNodePtr node : candidates)
        if (node->type == XML_TEXT_NODE && IsWhitespaceOnly(node->content)) {
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
}

// Entity declarations are ignored, so a reference to anything but the
// predefined entities is an error: nested entities in a hostile file can then
// never expand beyond the text it holds.
void IgnoreEntityDeclaration(void*, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {}

// A parser context that notes possibly blank text nodes in blanks.
xmlParserCtxtPtr NewParserContext(std::vector<xmlNodePtr>& blanks)
{
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (context && context->sax) {
        context->sax->entityDecl = &IgnoreEntityDeclaration;
        context->sax->characters = &NoteCharacters;
        context->sax->ignorableWhitespace = &NoteCharacters;
        context->_private = &blanks;
    }
    return context;
}

std::wstring Consume(xmlChar* text)
{
    std::wstring result = WideFromXmlText(text);
    xmlFree(text);
    return result;
}

} // namespace

XmlNode::Kind XmlNode::NodeKind() const
{
    if (!node_)
        return Kind::Null;
    if (node_->type == XML_ELEMENT_NODE)
        return Kind::Element;
    return node_->type == XML_TEXT_NODE ? Kind::Text : Kind::Other;
}

std::wstring XmlNode::Name() const
{
    if (!node_)
        return {};
    if (node_->type == XML_TEXT_NODE)
        return L"#text";
    std::wstring name = WideFromXmlText(node_->name);
    if (node_->ns && node_->ns->prefix)
        return WideFromXmlText(node_->ns->prefix) + L":" + name;
    return name;
}

std::wstring XmlNode::LocalName() const
{
    return node_ && node_->type != XML_TEXT_NODE ? WideFromXmlText(node_->name) : std::wstring();
}

std::wstring XmlNode::NamespaceUri() const
{
    return node_ && node_->ns ? WideFromXmlText(node_->ns->href) : std::wstring();
}

std::wstring XmlNode::Text() const
{
    return node_ ? Consume(xmlNodeGetContent(node_)) : std::wstring();
}

XmlNode XmlNode::FirstChild() const
{
    return XmlNode(node_ ? node_->children : nullptr);
}

XmlNode XmlNode::NextSibling() const
{
    return XmlNode(node_ ? node_->next : nullptr);
}

std::vector<XmlNode> XmlNode::Children() const
{
    std::vector<XmlNode> children;
    for (XmlNode child = FirstChild(); child; child = child.NextSibling())
        children.push_back(child);
    return children;
}

std::vector<XmlNode> XmlNode::ChildElements() const
{
    std::vector<XmlNode> children;
    for (XmlNode child = FirstChild(); child; child = child.NextSibling())
        if (child.NodeKind() == Kind::Element)
            children.push_back(child);
    return children;
}

std::vector<XmlNode::AttributeEntry> XmlNode::Attributes() const
{
    std::vector<AttributeEntry> attributes;
    if (!node_ || node_->type != XML_ELEMENT_NODE)
        return attributes;
    for (xmlAttrPtr a = node_->properties; a; a = a->next) {
        std::wstring name = WideFromXmlText(a->name);
        if (a->ns && a->ns->prefix)
            name = WideFromXmlText(a->ns->prefix) + L":" + name;
        attributes.push_back({std::move(name), Consume(xmlNodeListGetString(node_->doc, a->children, 1))});
    }
    return attributes;
}

namespace {

// Whether a prefix and a local name spell the qualified name, without making a text of either.
enum class NameMatch { Same, Different, NotAscii };

// Compares byte by byte; a byte of the stored name outside ASCII leaves the answer to a conversion.
NameMatch CompareQualifiedName(const xmlChar* prefix, const xmlChar* local, std::wstring_view name)
{
    auto matchPart = [&](const xmlChar* part) {
        for (; part && *part; ++part) {
            if (*part >= 0x80)
                return NameMatch::NotAscii;
            if (name.empty() || wchar_t(*part) != name.front())
                return NameMatch::Different;
            name.remove_prefix(1);
        }
        return NameMatch::Same;
    };
    if (prefix) {
        if (const NameMatch match = matchPart(prefix); match != NameMatch::Same)
            return match;
        if (name.empty() || name.front() != L':')
            return NameMatch::Different;
        name.remove_prefix(1);
    }
    if (const NameMatch match = matchPart(local); match != NameMatch::Same)
        return match;
    return name.empty() ? NameMatch::Same : NameMatch::Different;
}

bool QualifiedNameIs(const xmlChar* prefix, const xmlChar* local, std::wstring_view name)
{
    return CompareQualifiedName(prefix, local, name) == NameMatch::Same;
}

bool IsAscii(std::wstring_view text)
{
    for (wchar_t c : text)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

bool XmlNode::NameIs(std::wstring_view name) const
{
    if (!node_ || node_->type == XML_TEXT_NODE)
        return node_ && name == L"#text";
    // Most names compared differ in their first characters: the bytes are compared
    // first, and only a stored name outside ASCII is converted.
    switch (CompareQualifiedName(node_->ns ? node_->ns->prefix : nullptr, node_->name, name)) {
    case NameMatch::Same: return true;
    case NameMatch::Different: return false;
    case NameMatch::NotAscii: break;
    }
    return !IsAscii(name) && Name() == name;
}

bool XmlNode::IsElementNamed(std::wstring_view name) const
{
    return node_ && node_->type == XML_ELEMENT_NODE && NameIs(name);
}

bool XmlNode::IsElementNamed(std::string_view qualified) const
{
    if (!node_ || node_->type != XML_ELEMENT_NODE)
        return false;
    // Byte by byte, stopping at the first difference: most names asked about differ early.
    const char* at = qualified.data();
    const char* const end = at + qualified.size();
    auto matchPart = [&](const xmlChar* part) {
        for (; *part; ++part, ++at)
            if (at == end || *at != char(*part))
                return false;
        return true;
    };
    if (node_->ns && node_->ns->prefix) {
        if (!matchPart(node_->ns->prefix) || at == end || *at != ':')
            return false;
        ++at;
    }
    return matchPart(node_->name) && at == end;
}

std::optional<std::wstring> XmlNode::Attribute(std::wstring_view name) const
{
    if (!node_ || node_->type != XML_ELEMENT_NODE)
        return std::nullopt;
    if (!IsAscii(name)) {
        for (AttributeEntry& attribute : Attributes())
            if (attribute.name == name)
                return std::move(attribute.value);
        return std::nullopt;
    }
    for (xmlAttrPtr a = node_->properties; a; a = a->next)
        if (QualifiedNameIs(a->ns ? a->ns->prefix : nullptr, a->name, name))
            return Consume(xmlNodeListGetString(node_->doc, a->children, 1));
    return std::nullopt;
}

std::wstring XmlNode::AttributeText(std::wstring_view name) const
{
    return Attribute(name).value_or(std::wstring());
}

namespace {

// The attribute without a prefix of that ASCII local name, or none.
const xmlAttr* PlainAttributeNode(const xmlNode* node, const char* name)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        return nullptr;
    for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
        if (!(attribute->ns && attribute->ns->prefix) &&
            std::strcmp(reinterpret_cast<const char*>(attribute->name), name) == 0)
            return attribute;
    return nullptr;
}

// The attribute's value when it is one plain text, the common case, or none.
const xmlChar* SingleTextOf(const xmlAttr* attribute)
{
    const xmlNode* text = attribute->children;
    return text && !text->next && text->type == XML_TEXT_NODE ? text->content : nullptr;
}

} // namespace

std::wstring XmlNode::PlainAttributeText(const char* name) const
{
    const xmlAttr* attribute = PlainAttributeNode(node_, name);
    if (!attribute)
        return {};
    // A value of one plain text is read without joining its parts.
    if (const xmlChar* content = SingleTextOf(attribute))
        return WideFromXmlText(content);
    return AttributeText(WideFromXmlText(reinterpret_cast<const xmlChar*>(name)));
}

bool XmlNode::PlainAttributeIs(const char* name, std::wstring_view value) const
{
    const xmlAttr* attribute = PlainAttributeNode(node_, name);
    if (!attribute)
        return value.empty();
    if (const xmlChar* bytes = SingleTextOf(attribute)) {
        // ASCII compares as the same characters; from the first other byte on, the text is converted.
        std::size_t at = 0;
        for (; bytes[at] != 0 && bytes[at] < 0x80; ++at)
            if (at >= value.size() || value[at] != wchar_t(bytes[at]))
                return false;
        if (bytes[at] == 0)
            return at == value.size();
    }
    return PlainAttributeText(name) == value;
}

void XmlNode::SetAttribute(std::wstring_view name, std::wstring_view value)
{
    if (node_ && node_->type == XML_ELEMENT_NODE)
        xmlSetProp(node_, Utf8(XmlTextFromWide(name)), Utf8(XmlTextFromWide(value)));
}

XmlNode XmlNode::AppendElement(std::wstring_view name, std::wstring_view namespaceUri)
{
    if (!node_)
        return {};
    // A prefixed name takes the namespace its prefix has here, when it has one.
    std::string qualified = XmlTextFromWide(name);
    xmlNsPtr prefixed = nullptr;
    if (const std::size_t colon = qualified.find(':'); colon != std::string::npos && namespaceUri.empty()) {
        prefixed = xmlSearchNs(node_->doc, node_, Utf8(qualified.substr(0, colon)));
        if (prefixed)
            qualified.erase(0, colon + 1);
    }
    xmlNodePtr element = xmlNewDocNode(node_->doc, prefixed, Utf8(qualified), nullptr);
    if (!element)
        return {};
    xmlAddChild(node_, element);
    if (!namespaceUri.empty()) {
        const std::string uri = XmlTextFromWide(namespaceUri);
        xmlNsPtr inScope = xmlSearchNs(node_->doc, node_, nullptr);
        if (inScope && inScope->href && uri == reinterpret_cast<const char*>(inScope->href))
            xmlSetNs(element, inScope);
        else
            xmlSetNs(element, xmlNewNs(element, Utf8(uri), nullptr));
    }
    return XmlNode(element);
}

void XmlNode::AppendText(std::wstring_view text)
{
    if (node_)
        xmlNodeAddContent(node_, Utf8(XmlTextFromWide(text)));
}

XmlNode XmlNode::Parent() const
{
    if (!node_ || !node_->parent || node_->parent->type != XML_ELEMENT_NODE)
        return {};
    return XmlNode(node_->parent);
}

void XmlNode::RemoveAttribute(std::wstring_view name)
{
    if (!node_ || node_->type != XML_ELEMENT_NODE)
        return;
    const std::string qualified = XmlTextFromWide(name);
    xmlAttrPtr attribute = xmlHasProp(node_, Utf8(qualified));
    if (const std::size_t colon = qualified.find(':'); !attribute && colon != std::string::npos) {
        const std::string prefix = qualified.substr(0, colon);
        if (xmlNsPtr ns = xmlSearchNs(node_->doc, node_, Utf8(prefix)))
            attribute = xmlHasNsProp(node_, Utf8(qualified.substr(colon + 1)), ns->href);
    }
    if (attribute)
        xmlRemoveProp(attribute);
}

void XmlNode::SetText(std::wstring_view text)
{
    if (!node_)
        return;
    xmlNodePtr textNode = xmlNewDocTextLen(node_->doc, nullptr, 0);
    xmlNodeAddContent(textNode, Utf8(XmlTextFromWide(text)));
    for (xmlNodePtr child = node_->children; child;) {
        xmlNodePtr next = child->next;
        xmlUnlinkNode(child);
        xmlFreeNode(child);
        child = next;
    }
    xmlAddChild(node_, textNode);
}

bool XmlNode::InsertChildBefore(XmlNode child, XmlNode before)
{
    if (!node_ || !child.node_ || child.node_ == node_ || child.node_->doc != node_->doc ||
        (before.node_ && before.node_->parent != node_))
        return false;
    for (xmlNodePtr up = node_; up; up = up->parent)
        if (up == child.node_)
            return false; // a node cannot move below itself
    if (before.node_ == child.node_)
        return true;
    xmlUnlinkNode(child.node_);
    xmlNodePtr added = before.node_ ? xmlAddPrevSibling(before.node_, child.node_) : xmlAddChild(node_, child.node_);
    return added == child.node_;
}

void XmlNode::Remove()
{
    if (!node_)
        return;
    xmlUnlinkNode(node_);
    xmlFreeNode(node_);
    node_ = nullptr;
}

namespace {

int AppendToText(void* context, const char* bytes, int length)
{
    static_cast<std::string*>(context)->append(bytes, std::size_t(length));
    return length;
}

} // namespace

void* XmlNode::UserData() const
{
    return node_ ? node_->_private : nullptr;
}

void XmlNode::SetUserData(void* data)
{
    if (node_)
        node_->_private = data;
}

void XmlNode::Unlink()
{
    if (node_)
        xmlUnlinkNode(node_);
}

std::string XmlNode::ToUtf8() const
{
    std::string text;
    ToUtf8(text);
    return text;
}

namespace {

// The namespaces that a copy of an element in a document of its own would
// declare on itself beyond its own declarations, found without making the
// copy. The copy declares on its top, in the order of first use, each
// namespace its subtree takes from above it, and then points every use at the
// first declaration on its top with the same URI. Where that second step would
// change a prefix or add a declaration, or where anything else could make the
// element's own text differ from its copy's, there is no answer and the copy
// is made.
class BorrowedNamespaces {
public:
    static constexpr std::size_t kMost = 8;

    bool Find(xmlNodePtr top)
    {
        if (top->type != XML_ELEMENT_NODE || !top->doc || xmlGetIntSubset(top->doc))
            return false;
        top_ = top;
        for (xmlNodePtr node = top; node;) {
            if (node->type == XML_ENTITY_REF_NODE || (node != top && node->type == XML_ELEMENT_NODE && node->nsDef))
                return false;
            if (node->type == XML_ELEMENT_NODE) {
                if (node->ns && !Use(node->ns))
                    return false;
                for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
                    if (attribute->ns && !Use(attribute->ns))
                        return false;
                    for (xmlNodePtr part = attribute->children; part; part = part->next)
                        if (part->type != XML_TEXT_NODE)
                            return false;
                }
            }
            node = Next(node);
        }
        return true;
    }

    // Declarations to put after the element's own while its text is written.
    std::span<xmlNs> Added() { return std::span(added_.data(), addedCount_); }

private:
    xmlNodePtr Next(xmlNodePtr node) const
    {
        if (node->type == XML_ELEMENT_NODE && node->children)
            return node->children;
        for (; node && node != top_; node = node->parent)
            if (node->next)
                return node->next;
        return nullptr;
    }

    static bool SameText(const xmlChar* a, const xmlChar* b) { return xmlStrEqual(a, b) != 0; }

    bool Use(xmlNsPtr ns)
    {
        for (std::size_t i = 0; i < seenCount_; ++i)
            if (seen_[i] == ns)
                return true;
        if (seenCount_ == seen_.size())
            return false;
        seen_[seenCount_++] = ns;
        if (SameText(ns->href, XML_XML_NAMESPACE))
            return SameText(ns->prefix, reinterpret_cast<const xmlChar*>("xml"));
        if (ns->prefix && SameText(ns->prefix, reinterpret_cast<const xmlChar*>("xml")))
            return false;
        // The first declaration on the top with this URI must be this one.
        for (xmlNsPtr own = top_->nsDef; own; own = own->next)
            if (SameText(own->href, ns->href))
                return own == ns;
        // Taken from above: the declaration in scope there for its prefix, and
        // the first with its URI among those the copy adds.
        if (xmlSearchNs(top_->doc, top_, ns->prefix) != ns || addedCount_ == added_.size())
            return false;
        for (std::size_t i = 0; i < addedCount_; ++i)
            if (SameText(added_[i].href, ns->href))
                return false;
        xmlNs& added = added_[addedCount_++];
        added = xmlNs{};
        added.type = XML_NAMESPACE_DECL;
        added.href = ns->href;
        added.prefix = ns->prefix;
        return true;
    }

    xmlNodePtr top_ = nullptr;
    std::array<xmlNsPtr, 16> seen_{};
    std::size_t seenCount_ = 0;
    std::array<xmlNs, kMost> added_{};
    std::size_t addedCount_ = 0;
};

// Writes node as its text stands, with the added declarations after its own,
// and attribute values as a document of no declared encoding writes them; the
// node and its document are left as they were.
void WriteInPlace(xmlNodePtr node, std::span<xmlNs> added, std::string& out)
{
    xmlNsPtr* tail = &node->nsDef;
    while (*tail)
        tail = &(*tail)->next;
    for (std::size_t i = 0; i < added.size(); ++i)
        added[i].next = i + 1 < added.size() ? &added[i + 1] : nullptr;
    if (!added.empty())
        *tail = added.data();
    const xmlChar* encoding = node->doc->encoding;
    node->doc->encoding = nullptr;
    if (xmlOutputBufferPtr output = xmlOutputBufferCreateIO(AppendToText, nullptr, &out, nullptr)) {
        xmlNodeDumpOutput(output, node->doc, node, 0, 0, nullptr);
        xmlOutputBufferClose(output);
    }
    node->doc->encoding = encoding;
    *tail = nullptr;
}

} // namespace

void XmlNode::ToUtf8(std::string& out) const
{
    out.clear();
    if (!node_)
        return;
    // The text is that of a copy in a document of its own, which declares every
    // namespace it uses; where the declarations the copy would add are known,
    // the element is written as it stands with them, and no copy is made.
    if (BorrowedNamespaces borrowed; borrowed.Find(node_)) {
        WriteInPlace(node_, borrowed.Added(), out);
        return;
    }
    xmlDocPtr alone = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr copy = xmlDocCopyNode(node_, alone, 1);
    xmlDocSetRootElement(alone, copy);
    xmlReconciliateNs(alone, copy);
    // Written straight into out through the dump's own small buffer, with no buffer growing to the whole text.
    if (xmlOutputBufferPtr output = xmlOutputBufferCreateIO(AppendToText, nullptr, &out, nullptr)) {
        xmlNodeDumpOutput(output, alone, copy, 0, 0, nullptr);
        xmlOutputBufferClose(output);
    }
    xmlFreeDoc(alone);
}

std::vector<XmlNode> XmlNode::TakeChildren()
{
    std::vector<XmlNode> children = Children();
    for (XmlNode& child : children)
        child.Unlink();
    return children;
}

void XmlNode::CopyContentFrom(XmlNode source)
{
    if (!node_ || !source.node_ || node_->type != XML_ELEMENT_NODE || source.node_->type != XML_ELEMENT_NODE)
        return;
    xmlFreePropList(node_->properties);
    node_->properties = nullptr;
    // Namespaces the source declares on itself are declared here too, so copies find them.
    for (xmlNsPtr ns = source.node_->nsDef; ns; ns = ns->next)
        if (!xmlSearchNsByHref(node_->doc, node_, ns->href))
            xmlNewNs(node_, ns->href, ns->prefix);
    for (xmlAttrPtr attribute = source.node_->properties; attribute; attribute = attribute->next) {
        xmlChar* value = xmlNodeListGetString(source.node_->doc, attribute->children, 1);
        xmlNsPtr ns = attribute->ns ? xmlSearchNsByHref(node_->doc, node_, attribute->ns->href) : nullptr;
        xmlSetNsProp(node_, ns, attribute->name, value);
        xmlFree(value);
    }
    if (xmlNodePtr copies = xmlDocCopyNodeList(node_->doc, source.node_->children))
        xmlAddChildList(node_, copies);
    xmlReconciliateNs(node_->doc, node_);
}

void XmlNode::DeclareNamespace(std::wstring_view prefix, std::wstring_view namespaceUri)
{
    if (!node_ || node_->type != XML_ELEMENT_NODE)
        return;
    const std::string name = XmlTextFromWide(prefix);
    if (xmlSearchNs(node_->doc, node_, Utf8(name)))
        return;
    xmlNewNs(node_, Utf8(XmlTextFromWide(namespaceUri)), Utf8(name));
}

XmlDocument::XmlDocument() = default;

XmlDocument::~XmlDocument()
{
    xmlFreeDoc(document_);
}

bool XmlDocument::Adopt(_xmlDoc* document, void* contextPointer)
{
    auto context = static_cast<xmlParserCtxtPtr>(contextPointer);
    xmlFreeDoc(document_);
    document_ = nullptr;
    lastError_ = {};
    if (!document || !context->wellFormed) {
        xmlFreeDoc(document);
        const xmlError& error = context->lastError;
        lastError_.line = error.line;
        lastError_.column = error.int2;
        lastError_.message = error.message ? WideFromXmlText(reinterpret_cast<const xmlChar*>(error.message))
                                           : L"The document is not well-formed.";
        while (!lastError_.message.empty() && lastError_.message.back() == L'\n')
            lastError_.message.pop_back();
        xmlFreeParserCtxt(context);
        return false;
    }
    // The parse noted its possibly blank text nodes (NewParserContext).
    const auto* blanks = static_cast<const std::vector<xmlNodePtr>*>(context->_private);
    document_ = document;
    if (blanks)
        DropWhitespaceText(*blanks);
    xmlFreeParserCtxt(context);
    return true;
}

bool XmlDocument::LoadBytes(std::span<const std::uint8_t> bytes)
{
    GenericErrorSilence silence;
    std::vector<xmlNodePtr> blanks;
    xmlParserCtxtPtr context = NewParserContext(blanks);
    if (!context)
        return false;
    xmlDocPtr document = xmlCtxtReadMemory(context, reinterpret_cast<const char*>(bytes.data()), int(bytes.size()),
                                           nullptr, nullptr, kParseOptions);
    return Adopt(document, context);
}

bool XmlDocument::LoadText(std::wstring_view text)
{
    const std::string utf8 = XmlTextFromWide(text);
    GenericErrorSilence silence;
    std::vector<xmlNodePtr> blanks;
    xmlParserCtxtPtr context = NewParserContext(blanks);
    if (!context)
        return false;
    xmlDocPtr document = xmlCtxtReadMemory(context, utf8.data(), int(utf8.size()), nullptr, "UTF-8", kParseOptions);
    return Adopt(document, context);
}

bool XmlDocument::LoadFile(const std::filesystem::path& file, std::size_t ceiling)
{
    std::vector<std::uint8_t> bytes;
    if (const files::WholeFileRead read = files::ReadWholeFile(file, bytes, ceiling); !read) {
        xmlFreeDoc(document_);
        document_ = nullptr;
        std::wstring reason = std::wstring(L"The file ") + files::WholeFileErrorText(read.error);
        if (read.error == files::WholeFileError::TooLarge)
            reason += L" (" + std::to_wstring(ceiling) + L" bytes)";
        lastError_ = {0, 0, reason + L"."};
        return false;
    }
    return LoadBytes(bytes);
}

XmlNode XmlDocument::FirstChild() const
{
    return XmlNode(document_ ? document_->children : nullptr);
}

XmlNode XmlDocument::DocumentElement() const
{
    return XmlNode(document_ ? xmlDocGetRootElement(document_) : nullptr);
}

XmlNode XmlDocument::CreateRoot(std::wstring_view name, std::wstring_view namespaceUri)
{
    xmlFreeDoc(document_);
    document_ = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr root = xmlNewDocNode(document_, nullptr, Utf8(XmlTextFromWide(name)), nullptr);
    xmlDocSetRootElement(document_, root);
    if (!namespaceUri.empty())
        xmlSetNs(root, xmlNewNs(root, Utf8(XmlTextFromWide(namespaceUri)), nullptr));
    return XmlNode(root);
}

std::string XmlDocument::ToUtf8(std::string_view head) const
{
    if (!document_)
        return std::string(head);
    // Written straight into the text: a large document is not copied again from a buffer of its own.
    std::string text(head);
    xmlSaveCtxtPtr save = xmlSaveToIO(AppendToText, nullptr, &text, "UTF-8", XML_SAVE_NO_DECL);
    if (save != nullptr) {
        xmlSaveDoc(save, document_);
        xmlSaveClose(save);
    }
    while (text.size() > head.size() && text.back() == '\n')
        text.pop_back();
    return text;
}

bool XmlDocument::SaveFile(const std::filesystem::path& file, std::string* error) const
{
    if (!document_) {
        if (error)
            *error = "There is no document to save.";
        return false;
    }
    return files::WriteFileAtomically(file, std::string_view(ToUtf8()), error);
}

} // namespace rux::xml
