// The map text read as libxml2 parses it, without a tree: every element the
// import reads has a frame on a stack saying what its children mean, and what
// lies below an element it does not read is passed over. The reader sees what
// a tree of the text would show once texts of nothing but blanks are dropped:
// a child is an element, a text (the characters between two other nodes, not
// all blank), a comment, a processing instruction or a reference to an
// unknown entity; where the import takes a first child, it is whichever of
// these comes first.

#include "addins/exchange/mapferry/MapImporter.h"
#include "addins/exchange/mapferry/MapferryTexts.h"
#include "common/files/InstanceFolder.h"
#include "common/files/TaskNestingBound.h"
#include "common/files/WidePath.h"
#include "platform/base/TextEncoding.h"
#include "platform/xml/GenericErrorSilence.h"
#include "platform/xml/SaxHandlers.h"
#include "platform/xml/XmlText.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <deque>

using rux::common::SafeFileName;
using rux::common::WideFromPath;

namespace rux::mapferry {

namespace {

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOCDATA | XML_PARSE_NOERROR |
                              XML_PARSE_NOWARNING;

// Entity declarations are ignored, so a reference to anything but the
// predefined entities is an error (or, with an external subset, an unknown reference).
void IgnoreEntityDeclaration(void*, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {}

std::string_view View(const xmlChar* text)
{
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// Whether a prefix (or none) and a local name spell the qualified name.
bool Spells(const xmlChar* prefix, const xmlChar* localName, std::string_view name)
{
    if (prefix) {
        const std::string_view head = View(prefix);
        if (name.size() <= head.size() || name.substr(0, head.size()) != head || name[head.size()] != ':')
            return false;
        name.remove_prefix(head.size() + 1);
    }
    return View(localName) == name;
}

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::wstring Wide(std::string_view text)
{
    return xml::WideFromXmlText(reinterpret_cast<const xmlChar*>(text.data()), text.size());
}

// An attribute's value as the parser hands it over. A value that held a
// reference comes with an ampersand kept as "&#38;"; it is decoded here.
std::wstring AttributeValue(const xmlChar* value, const xmlChar* end)
{
    const auto length = static_cast<std::size_t>(end - value);
    if (std::memchr(value, '&', length) == nullptr)
        return Wide(std::string_view(reinterpret_cast<const char*>(value), length));
    xmlNodePtr nodes = xmlStringLenGetNodeList(nullptr, value, static_cast<int>(length));
    xmlChar* decoded = xmlNodeListGetString(nullptr, nodes, 1);
    std::wstring text = decoded ? xml::WideFromXmlText(decoded) : std::wstring();
    xmlFree(decoded);
    xmlFreeNodeList(nodes);
    return text;
}

xml::SaxError ParserError(xmlParserCtxtPtr context)
{
    xml::SaxError result;
    const xmlError& error = context->lastError;
    result.line = error.line;
    result.column = error.int2;
    result.message = error.message ? xml::WideFromXmlText(reinterpret_cast<const xmlChar*>(error.message))
                                   : L"The document is not well-formed.";
    while (!result.message.empty() && result.message.back() == L'\n')
        result.message.pop_back();
    return result;
}

} // namespace

class MapImporter::TextWalk {
public:
    TextWalk(MapImporter& importer, ITasks* roots) : importer_(importer), roots_(roots) {}

    // Whether the text is well-formed; where and why not in error.
    static bool WellFormed(std::span<const std::uint8_t> text, xml::SaxError& error)
    {
        bool wellFormed = false;
        Parse(text, nullptr, [&](xmlParserCtxtPtr context, bool parsed) {
            wellFormed = parsed;
            if (!parsed)
                error = ParserError(context);
        });
        return wellFormed;
    }

    void Read(std::span<const std::uint8_t> text)
    {
        Parse(text, this, [](xmlParserCtxtPtr, bool) {});
    }

private:
    enum class Role {
        Root,
        OneTopic,
        Central,
        SubTopics,
        Topic,
        InkGroup,
        InkData,
        Relationships,
        Relationship,
        ConnectionGroup,
        Connection,
        Floating,
        FloatingTopic,
        AttachmentGroup,
        AttachmentData,
        Text, // gathers the text inside it, at any depth
    };
    enum class TextUse { InkUri, InkBase64, Attachment };

    struct Frame {
        Role role = Role::Root;
        TextUse use = TextUse::InkUri;
        std::size_t level = 0;
        std::size_t owner = 0; // the frame this one reports to
        int slot = 0;          // a connection's end
        int children = 0;      // the children met so far
        bool done = false;     // a list stopped, a topic named, a label found
        CComPtr<ITasks> tasks;
        CComPtr<ITask> task;
        CComPtr<IAttachments> attachments;
        std::wstring name;
        std::wstring ends[2];
        std::wstring label;
        std::string text;
    };

    // A child as the reader sees it: an element with its attributes, or a
    // node of another kind with its name ("#text" for a text) and content.
    struct Node {
        const xmlChar* prefix = nullptr;
        const xmlChar* localName = nullptr;
        const xmlChar** attributes = nullptr;
        int attributeCount = 0;
        std::string_view leafName;
        std::string_view content;

        bool IsElement() const { return localName != nullptr; }
        bool Is(std::string_view name) const
        {
            return IsElement() ? Spells(prefix, localName, name) : leafName == name;
        }
        // An unprefixed attribute's value; empty when absent or for a node that is no element.
        std::wstring Attribute(std::string_view name) const
        {
            for (int i = 0; i < attributeCount; ++i) {
                const xmlChar** attribute = attributes + 5 * i;
                if (attribute[1] == nullptr && View(attribute[0]) == name)
                    return AttributeValue(attribute[3], attribute[4]);
            }
            return {};
        }
    };

    template <typename Done>
    static void Parse(std::span<const std::uint8_t> text, TextWalk* walk, const Done& done)
    {
        xml::GenericErrorSilence silence;
        xmlParserCtxtPtr context = xmlNewParserCtxt();
        if (!context)
            return;
        xmlSAXHandler& sax = *context->sax;
        sax.entityDecl = &IgnoreEntityDeclaration;
        sax.startElementNs = &OnStart;
        sax.endElementNs = &OnEnd;
        sax.characters = &OnCharacters;
        sax.ignorableWhitespace = &OnCharacters;
        sax.comment = &OnComment;
        sax.processingInstruction = &OnInstruction;
        sax.reference = &OnReference;
        context->_private = walk;
        xmlDocPtr document = xmlCtxtReadMemory(context, reinterpret_cast<const char*>(text.data()),
                                               static_cast<int>(text.size()), nullptr, nullptr, kParseOptions);
        done(context, document != nullptr && context->wellFormed);
        xmlFreeDoc(document);
        xmlFreeParserCtxt(context);
    }

    static TextWalk* From(void* context)
    {
        return static_cast<TextWalk*>(static_cast<xmlParserCtxtPtr>(context)->_private);
    }

    static void OnStart(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar*, int,
                        const xmlChar**, int attributeCount, int defaulted, const xmlChar** attributes)
    {
        if (TextWalk* walk = From(context)) {
            Node node;
            node.prefix = prefix;
            node.localName = localName;
            node.attributes = attributes;
            // Defaults a declaration gives are not the element's own.
            node.attributeCount = attributeCount - defaulted;
            walk->Start(node);
        }
    }
    static void OnEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        if (TextWalk* walk = From(context))
            walk->End();
    }
    static void OnCharacters(void* context, const xmlChar* text, int length)
    {
        if (TextWalk* walk = From(context))
            walk->Characters(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
    }
    static void OnComment(void* context, const xmlChar* text)
    {
        if (TextWalk* walk = From(context))
            walk->Leaf("comment", View(text));
    }
    static void OnInstruction(void* context, const xmlChar* target, const xmlChar* data)
    {
        if (TextWalk* walk = From(context))
            walk->Leaf(View(target), View(data));
    }
    static void OnReference(void* context, const xmlChar* name)
    {
        if (TextWalk* walk = From(context))
            walk->Leaf(View(name), {});
    }

    Frame& Top() { return frames_[depth_ - 1]; }

    Frame& Push(Role role, std::size_t owner)
    {
        if (depth_ == frames_.size())
            frames_.emplace_back();
        Frame& frame = frames_[depth_++];
        frame.role = role;
        frame.owner = owner;
        frame.level = 0;
        frame.slot = 0;
        frame.children = 0;
        frame.done = false;
        frame.tasks.Release();
        frame.task.Release();
        frame.attachments.Release();
        frame.name.clear();
        frame.ends[0].clear();
        frame.ends[1].clear();
        frame.label.clear();
        frame.text.clear();
        return frame;
    }

    void Start(const Node& node)
    {
        Flush();
        if (skipped_ > 0 || (depth_ > 0 && Top().role == Role::Text)) {
            ++skipped_;
            return;
        }
        if (depth_ == 0) {
            Push(Role::Root, 0);
            return;
        }
        if (!Child(depth_ - 1, node))
            ++skipped_;
    }

    void End()
    {
        Flush();
        if (skipped_ > 0) {
            --skipped_;
            return;
        }
        if (depth_ == 0)
            return;
        Finish(depth_ - 1);
        --depth_;
    }

    void Characters(std::string_view text)
    {
        if (depth_ > 0 && (skipped_ == 0 || Top().role == Role::Text))
            run_.append(text);
    }

    void Leaf(std::string_view name, std::string_view content)
    {
        Flush();
        if (depth_ == 0 || skipped_ > 0 || Top().role == Role::Text)
            return;
        Node node;
        node.leafName = name;
        node.content = content;
        Child(depth_ - 1, node);
    }

    // The characters since the last node are one text; one of only blanks is no node.
    void Flush()
    {
        if (run_.empty())
            return;
        if (!IsBlank(run_)) {
            if (Top().role == Role::Text) {
                Top().text += run_;
            } else {
                Node node;
                node.leafName = "#text";
                node.content = run_;
                Child(depth_ - 1, node);
            }
        }
        run_.clear();
    }

    // What a child means to its parent; true when it has a frame of its own.
    bool Child(std::size_t parent, const Node& node)
    {
        Frame& frame = frames_[parent];
        const bool first = frame.children++ == 0;
        const bool element = node.IsElement();
        switch (frame.role) {
        case Role::Root:
            if (element && node.Is("ap:OneTopic"))
                return Push(Role::OneTopic, parent), true;
            if (element && node.Is("ap:Relationships"))
                return Push(Role::Relationships, parent), true;
            return false;
        case Role::OneTopic: return element && node.Is("ap:Topic") && (Push(Role::Central, parent), true);
        case Role::Central: return element && node.Is("ap:SubTopics") && PushSubTopics(roots_, 1);
        case Role::SubTopics: return TopicChild(parent, node);
        case Role::Topic: return TopicPart(parent, node);
        case Role::InkGroup:
            if (first && element && node.Is("ap:InkData"))
                return Push(Role::InkData, parent).task = frame.task, true;
            return false;
        case Role::InkData: return first && InkValue(parent, node);
        case Role::Relationships: return element && (Push(Role::Relationship, parent), true);
        case Role::Relationship: return RelationshipPart(parent, node, frame.children - 1);
        case Role::ConnectionGroup:
            if (first && element)
                return Push(Role::Connection, frame.owner).slot = frame.slot, true;
            return false;
        case Role::Connection:
            if (first && element)
                frames_[frame.owner].ends[frame.slot] = node.Attribute("OIdRef");
            return false;
        case Role::Floating: return first && element && (Push(Role::FloatingTopic, frame.owner), true);
        case Role::FloatingTopic:
            if (!frame.done && node.Is("ap:Text")) {
                frame.done = true;
                frames_[frame.owner].label = node.Attribute("PlainText");
            }
            return false;
        case Role::AttachmentGroup: return AttachmentChild(parent, node);
        case Role::AttachmentData:
            if (!first)
                return false;
            if (element) {
                Push(Role::Text, parent).use = TextUse::Attachment;
                return true;
            }
            if (!importer_.Attach(frames_[frame.owner].attachments, frame.name, Wide(node.content)))
                frames_[frame.owner].done = true;
            return false;
        case Role::Text: return false;
        }
        return false;
    }

    bool PushSubTopics(ITasks* tasks, std::size_t level)
    {
        if (tasks == nullptr || level > rux::common::kMaxTaskDepth)
            return false; // deeper than a document may nest: the map's deeper topics are not read
        Frame& frame = Push(Role::SubTopics, depth_ - 1);
        frame.tasks = tasks;
        frame.level = level;
        return true;
    }

    static const wchar_t* DefaultName(std::size_t level)
    {
        return level == 0 ? L"Central Topic" : level == 1 ? L"Main Topic" : L"Subtopic";
    }

    // Every child of a sub-topic list, whatever it is, is a task.
    bool TopicChild(std::size_t parent, const Node& node)
    {
        Frame& list = frames_[parent];
        if (list.done)
            return false;
        CComPtr<ITask> task;
        if (FAILED(list.tasks->Add(-1, unnamed_, &task)) || !task) {
            list.done = true;
            return false;
        }
        task->put_BitmappedTask(VARIANT_FALSE);
        LONG id = 0;
        task->get_ID(&id);
        if (!node.IsElement()) {
            task->put_Name(CComBSTR(DefaultName(list.level)));
            return false;
        }
        // A topic without an identifier can be the end of no relationship.
        if (std::wstring oid = node.Attribute("OId"); !oid.empty())
            importer_.topics_.insert_or_assign(std::move(oid), id);
        const std::size_t level = list.level;
        Frame& topic = Push(Role::Topic, parent);
        topic.task = task;
        topic.level = level;
        return true;
    }

    bool TopicPart(std::size_t parent, const Node& node)
    {
        Frame& topic = frames_[parent];
        const bool element = node.IsElement();
        if (node.Is("ap:Text")) {
            topic.task->put_Name(CComBSTR(node.Attribute("PlainText").c_str()));
            topic.done = true;
        } else if (!element) {
            return false;
        } else if (node.Is("ap:SubTopics")) {
            CComPtr<ITasks> subtasks;
            return SUCCEEDED(topic.task->get_Subtasks(&subtasks)) && PushSubTopics(subtasks, topic.level + 1);
        } else if (node.Is("ap:InkGroup")) {
            CComPtr<ITask> task = topic.task;
            Push(Role::InkGroup, parent).task = task;
            return true;
        } else if (node.Is("ap:Task")) {
            importer_.ReadTaskAttributes([&](std::string_view name) { return node.Attribute(name); }, topic.task);
        } else if (node.Is("ap:AttachmentGroup")) {
            CComPtr<IAttachments> list;
            if (FAILED(topic.task->get_Attachments(&list)) || !list)
                return false;
            Push(Role::AttachmentGroup, parent).attachments = list;
            return true;
        }
        return false;
    }

    bool InkValue(std::size_t parent, const Node& node)
    {
        const bool uri = node.Is("cor:Uri");
        if (!uri && !node.Is("cor:Base64"))
            return false;
        CComPtr<ITask> task = frames_[parent].task;
        if (!node.IsElement()) {
            importer_.PutInk(task, uri, Wide(node.content));
            return false;
        }
        Frame& text = Push(Role::Text, parent);
        text.use = uri ? TextUse::InkUri : TextUse::InkBase64;
        text.task = task;
        return true;
    }

    // A relationship's first two children are its connection groups; a third
    // that is a floating topic gives the label, any other third reads as finish-to-start.
    bool RelationshipPart(std::size_t parent, const Node& node, int index)
    {
        const bool element = node.IsElement();
        if (index < 2) {
            if (!element)
                return false;
            Push(Role::ConnectionGroup, parent).slot = index;
            return true;
        }
        if (index > 2)
            return false;
        if (!node.Is("ap:FloatingTopics")) {
            frames_[parent].label = L"FS";
            return false;
        }
        return element && (Push(Role::Floating, parent), true);
    }

    bool AttachmentChild(std::size_t parent, const Node& node)
    {
        Frame& group = frames_[parent];
        if (group.done)
            return false;
        if (!node.IsElement()) {
            group.done = true; // a file needs its reference
            return false;
        }
        std::wstring name = SafeFileName(node.Attribute("FileName"));
        Push(Role::AttachmentData, parent).name = std::move(name);
        return true;
    }

    void Finish(std::size_t index)
    {
        Frame& frame = frames_[index];
        switch (frame.role) {
        case Role::Topic:
            if (!frame.done)
                frame.task->put_Name(CComBSTR(DefaultName(frame.level)));
            break;
        case Role::Relationship:
            if (frame.children >= 2)
                importer_.LinkTopics(frame.ends[0], frame.ends[1], frame.label);
            break;
        case Role::AttachmentData:
            if (frame.children == 0)
                frames_[frame.owner].done = true; // a file needs its reference
            break;
        case Role::Text:
            if (frame.use == TextUse::Attachment) {
                const Frame& data = frames_[frame.owner];
                Frame& group = frames_[data.owner];
                if (!importer_.Attach(group.attachments, data.name, Wide(frame.text)))
                    group.done = true;
            } else {
                importer_.PutInk(frame.task, frame.use == TextUse::InkUri, Wide(frame.text));
            }
            break;
        default: break;
        }
    }

    MapImporter& importer_;
    ITasks* roots_;
    const CComBSTR unnamed_{L""};
    std::deque<Frame> frames_; // a deque: a frame stays where it is while others are pushed
    std::size_t depth_ = 0;    // frames in use
    std::size_t skipped_ = 0;  // elements open below the top frame that nothing reads
    std::string run_;          // characters since the last node
};

HRESULT MapImporter::CheckText(std::span<const std::uint8_t> text, const std::filesystem::path& path,
                               std::wstring& message)
{
    xml::SaxError error;
    if (TextWalk::WellFormed(text, error))
        return S_OK;
    message = MapMessage(document_, L"sMapNotReadable", WideFromPath(path),
                         "line " + std::to_string(error.line) + ", column " + std::to_string(error.column) + ": " +
                             rux::Utf8FromWide(error.message).value_or(std::string()));
    return S_FALSE;
}

void MapImporter::ReadText(std::span<const std::uint8_t> text)
{
    topics_.clear();
    CComPtr<ITasks> roots;
    if (FAILED(tree_->get_RootTasks(&roots)) || !roots)
        return;
    TextWalk(*this, roots).Read(text);
}

} // namespace rux::mapferry
