// The topic fields of MapDocument: text and task information in the map
// schema, the rest in elements of our own namespace.

#include "peers/mindmanager/map/MapDocument.h"

#include "peers/mindmanager/map/MapXml.h"
#include "platform/xml/XmlText.h"

#include <cwchar>

namespace rux::mindmap {

namespace {

// The names below are built from this one when the program starts, in the order they stand here,
// so kPrefix has to stay first: a name defined above it would be joined from a string not yet
// constructed.
const std::wstring kPrefix = std::wstring(kStandinPrefix) + L":";
const std::wstring kAttributes = kPrefix + L"Attributes";
const std::wstring kAttribute = kPrefix + L"Attribute";
const std::wstring kNotes = kPrefix + L"Notes";
const std::wstring kHyperlink = kPrefix + L"Hyperlink";
const std::wstring kColors = kPrefix + L"Colors";
const std::wstring kState = kPrefix + L"State";
const std::wstring kDescription = kPrefix + L"Description";

// A value outside the three enumerators gives an empty name. The same mapping serves Color and
// SetColor, so what one writes the other finds.
const wchar_t* ColorAttribute(TopicColor which)
{
    switch (which) {
    case TopicColor::Text: return L"TextColor";
    case TopicColor::Fill: return L"FillColor";
    case TopicColor::Line: return L"LineColor";
    }
    return L"";
}

// Whatever is not Collapsed counts as Filtered, so a further TopicFlag would share the Filtered
// attribute until it gets a case of its own.
const wchar_t* FlagAttribute(TopicFlag which)
{
    return which == TopicFlag::Collapsed ? L"Collapsed" : L"Filtered";
}

// The two element names the attribute lookups test on every child, as bytes.
constexpr std::string_view kAttributesBytes = "rm:Attributes";
constexpr std::string_view kAttributeBytes = "rm:Attribute";
// The byte names spell the prefix out while the wide names are joined from kStandinPrefix.
// Elements are created under the wide names and looked up by the byte ones, so a changed prefix
// has to stop the build here; otherwise attributes would be written and not found again.
static_assert(kStandinPrefix == L"rm");

// One set holds the attributes of one namespace. The first set whose Namespace matches wins, for
// reading and for writing alike.
xml::XmlNode AttributeSet(xml::XmlNode topic, std::wstring_view ns)
{
    for (xml::XmlNode set = topic.FirstChild(); set; set = set.NextSibling())
        if (set.IsElementNamed(kAttributesBytes) && set.PlainAttributeIs("Namespace", ns))
            return set;
    return {};
}

xml::XmlNode NamedAttribute(xml::XmlNode set, std::wstring_view name)
{
    for (xml::XmlNode each = set.FirstChild(); each; each = each.NextSibling())
        if (each.IsElementNamed(kAttributeBytes) && each.PlainAttributeIs("Name", name))
            return each;
    return {};
}

} // namespace

std::wstring MapDocument::Text(xml::XmlNode topic) const
{
    return ChildNamed(topic, "ap:Text").AttributeText(L"PlainText");
}

// The text element is looked up inside the edit, after the first event, because a listener may
// have changed the topic by then. Setting the text the topic already has still counts as an edit
// and is heard.
bool MapDocument::SetText(xml::XmlNode topic, std::wstring_view text)
{
    if (!topic || !IsNamed(topic, "ap:Topic"))
        return false;
    Touch(topic, false, [&] {
        if (xml::XmlNode element = ChildNamed(topic, "ap:Text"))
            element.SetAttribute(L"PlainText", text);
        else
            AppendTopicText(topic, text);
    });
    return true;
}

TaskInfo MapDocument::Task(xml::XmlNode topic) const
{
    return ReadTaskInfo(ChildNamed(topic, "ap:Task"));
}

bool MapDocument::SetTask(xml::XmlNode topic, const TaskInfo& task)
{
    if (!topic || !IsNamed(topic, "ap:Topic"))
        return false;
    return SetTask(topic, Task(topic), task);
}

// before has to be what the topic holds at this moment: only the differences between before and
// task are written, so a field wrongly given as equal in both would keep its old value. When the
// two are equal there is no event and no new task revision.
bool MapDocument::SetTask(xml::XmlNode topic, const TaskInfo& before, const TaskInfo& task)
{
    if (!topic || !IsNamed(topic, "ap:Topic"))
        return false;
    if (before == task)
        return true;
    EnsureStandinNamespace();
    Touch(topic, false, [&] {
        WriteTaskInfo(topic, before, task);
        // One counter serves all topics and is raised before it is stored, so a stored number is
        // at least 1 and 0 stays free for "never written". Writing topic A, then B, then A again
        // leaves A at 3 and B at 2.
        taskRevisions_[topic.Raw()] = ++taskWrites_;
    });
    return true;
}

std::uint64_t MapDocument::TaskRevision(xml::XmlNode topic) const
{
    const auto found = taskRevisions_.find(topic.Raw());
    return found == taskRevisions_.end() ? 0 : found->second;
}

std::wstring MapDocument::AttributeValue(xml::XmlNode topic, std::wstring_view ns, std::wstring_view name) const
{
    return NamedAttribute(AttributeSet(topic, ns), name).PlainAttributeText("Value");
}

bool MapDocument::SetAttributeValue(xml::XmlNode topic, std::wstring_view ns, std::wstring_view name,
                                    std::wstring_view value)
{
    if (!topic || !IsNamed(topic, "ap:Topic") || name.empty())
        return false;
    EnsureStandinNamespace();
    // A value the attribute already has changes nothing, like a task field set to what it is.
    const xml::XmlNode heldSet = AttributeSet(topic, ns);
    // Both elements are looked up before the first event to spare a second search in the usual
    // case; the edit below decides whether they may still be used.
    const xml::XmlNode held = NamedAttribute(heldSet, name);
    if (held && held.PlainAttributeIs("Value", value))
        return true;
    // The revision the first event leaves when its listeners change nothing:
    // then the elements found above are still the ones to write.
    const std::uint64_t unchanged = revision_ + 1;
    Touch(topic, false, [&] {
        // With revision_ at 7 before Touch, unchanged is 8. If a listener edits the map during the
        // first event the revision goes past 8, and the set and the attribute are searched again,
        // since either may have been removed or added meanwhile. A null heldSet or held is reused
        // as well and then means that the element has to be created.
        const bool found = revision_ == unchanged;
        xml::XmlNode set = found ? heldSet : AttributeSet(topic, ns);
        if (!set) {
            set = topic.AppendElement(kAttributes);
            set.SetAttribute(L"Namespace", ns);
        }
        xml::XmlNode attribute = found ? held : NamedAttribute(set, name);
        if (!attribute) {
            attribute = set.AppendElement(kAttribute);
            attribute.SetAttribute(L"Name", name);
        }
        attribute.SetAttribute(L"Value", value);
    });
    return true;
}

std::wstring MapDocument::Notes(xml::XmlNode topic) const
{
    return ChildNamed(topic, kNotes).Text();
}

// Empty text takes the element away instead of leaving an empty one. It goes through Detach, so a
// handle to it held elsewhere stays usable.
bool MapDocument::SetNotes(xml::XmlNode topic, std::wstring_view text)
{
    if (!topic || !IsNamed(topic, "ap:Topic"))
        return false;
    EnsureStandinNamespace();
    Touch(topic, false, [&] {
        xml::XmlNode notes = ChildNamed(topic, kNotes);
        if (text.empty())
            notes ? Detach(notes) : void();
        else
            (notes ? notes : topic.AppendElement(kNotes)).SetText(text);
    });
    return true;
}

Hyperlink MapDocument::Link(xml::XmlNode topic) const
{
    const xml::XmlNode element = ChildNamed(topic, kHyperlink);
    if (!element)
        return {};
    // Only the exact text "true" makes the link absolute; a missing attribute or another spelling
    // reads as false.
    return {element.AttributeText(L"Address"), element.AttributeText(L"Title"), element.AttributeText(L"Arguments"),
            element.AttributeText(L"Absolute") == L"true"};
}

bool MapDocument::SetLink(xml::XmlNode topic, const Hyperlink& link)
{
    if (!topic || !IsNamed(topic, "ap:Topic"))
        return false;
    EnsureStandinNamespace();
    Touch(topic, false, [&] {
        xml::XmlNode element = ChildNamed(topic, kHyperlink);
        // The address decides whether there is a link at all: without one the title, the arguments
        // and the absolute mark go too, whatever link holds in them.
        if (link.address.empty()) {
            if (element)
                Detach(element);
            return;
        }
        if (!element)
            element = topic.AppendElement(kHyperlink);
        element.SetAttribute(L"Address", link.address);
        element.SetAttribute(L"Title", link.title);
        element.SetAttribute(L"Arguments", link.arguments);
        element.SetAttribute(L"Absolute", link.absolute ? L"true" : L"false");
    });
    return true;
}

// The text has to be eight characters that wcstoul reads to the end. "ff00ff00" gives 0xFF00FF00,
// opaque green; "ff00zz00" stops after four characters and counts as automatic, as does a missing
// attribute, whose text is not eight long.
std::optional<ULONG> MapDocument::Color(xml::XmlNode topic, TopicColor which) const
{
    const std::wstring text = ChildNamed(topic, kColors).AttributeText(ColorAttribute(which));
    if (text.size() != 8)
        return std::nullopt;
    wchar_t* end = nullptr;
    const unsigned long value = std::wcstoul(text.c_str(), &end, 16);
    return end == text.c_str() + 8 ? std::optional<ULONG>(ULONG(value)) : std::nullopt;
}

bool MapDocument::SetColor(xml::XmlNode topic, TopicColor which, std::optional<ULONG> value)
{
    if (!topic || !IsNamed(topic, "ap:Topic"))
        return false;
    EnsureStandinNamespace();
    Touch(topic, false, [&] {
        xml::XmlNode colors = EnsureChild(topic, kColors);
        if (!value) {
            colors.RemoveAttribute(ColorAttribute(which));
            return;
        }
        wchar_t text[16];
        // Padding to eight digits matters because Color refuses other lengths: 0x00FF0000 becomes
        // "00ff0000", where a plain %x would give "ff0000" and read back as automatic. The cast
        // makes the argument the unsigned int that %x expects.
        std::swprintf(text, 16, L"%08x", unsigned(*value));
        colors.SetAttribute(ColorAttribute(which), text);
    });
    return true;
}

bool MapDocument::Flag(xml::XmlNode topic, TopicFlag which) const
{
    return ChildNamed(topic, kState).AttributeText(FlagAttribute(which)) == L"true";
}

// A cleared flag is stored as no attribute, which Flag reads as false. Setting a flag to the value
// it has returns early, so lists of topics kept by tree revision are not thrown away for nothing.
bool MapDocument::SetFlag(xml::XmlNode topic, TopicFlag which, bool value)
{
    if (!topic || !IsNamed(topic, "ap:Topic"))
        return false;
    if (Flag(topic, which) == value)
        return true;
    EnsureStandinNamespace();
    Touch(topic, false, [&] {
        xml::XmlNode state = EnsureChild(topic, kState);
        if (value)
            state.SetAttribute(FlagAttribute(which), L"true");
        else
            state.RemoveAttribute(FlagAttribute(which));
        // Raised within the edit, so that a listener of the second event already sees the new tree
        // revision and reads its topic list again.
        ++treeRevision_;
    });
    return true;
}

// The element is written as UTF-8 and then widened, both into members that are reused. The view
// points into topicXml_, so a caller that compares two topics has to copy the first text before
// asking for the second.
std::wstring_view MapDocument::TopicXml(xml::XmlNode topic) const
{
    topic.ToUtf8(topicXmlUtf8_);
    xml::AssignWideFromXmlText(topicXml_, reinterpret_cast<const unsigned char*>(topicXmlUtf8_.data()),
                               topicXmlUtf8_.size());
    return topicXml_;
}

bool MapDocument::SetTopicXml(xml::XmlNode topic, std::wstring_view text, std::wstring* error)
{
    if (!topic || !IsNamed(topic, "ap:Topic") || !IsLive(topic)) {
        *error = L"The topic is no longer in the map.";
        return false;
    }
    // The text is parsed into a document of its own before anything is touched, so text that does
    // not parse or has another root element leaves the topic unchanged and no listener hears of
    // it.
    xml::XmlDocument fragment;
    if (!fragment.LoadText(text) || !IsNamed(fragment.DocumentElement(), "ap:Topic")) {
        *error = L"The topic's XML is not one ap:Topic element: " + fragment.LastError().message;
        return false;
    }
    const std::wstring id = topic.AttributeText(L"OId");
    Touch(topic, false, [&] {
        // The old subtopics leave the index while they are still below the topic; once the
        // children are taken, AllTopicsBelow no longer reaches them and their Guids would go on
        // leading to removed elements.
        for (xml::XmlNode old : AllTopicsBelow(topic))
            topicsByGuid_.erase(old.AttributeText(L"OId"));
        // The old children are kept in detached_, not freed, because callers may still hold
        // handles to them.
        for (xml::XmlNode child : topic.TakeChildren())
            detached_.push_back(child);
        topic.CopyContentFrom(fragment.DocumentElement());
        ++treeRevision_;
        taskRevisions_[topic.Raw()] = ++taskWrites_;
        // The copy replaces the attributes too, and with them the Guid. If the topic was "abc" and
        // the text names none, "abc" is put back here and the index entry below stays as it is. If
        // the text says "xyz", the entry for "abc" is replaced by one for "xyz".
        if (topic.AttributeText(L"OId").empty() && !id.empty())
            topic.SetAttribute(L"OId", id);
        for (xml::XmlNode added : AllTopicsBelow(topic))
            if (std::wstring each = added.AttributeText(L"OId"); !each.empty())
                topicsByGuid_.emplace(std::move(each), added.Raw());
        if (std::wstring own = topic.AttributeText(L"OId"); own != id) {
            topicsByGuid_.erase(id);
            topicsByGuid_.emplace(std::move(own), topic.Raw());
        }
    });
    return true;
}

std::wstring MapDocument::Description() const
{
    return ChildNamed(MapRoot(), kDescription).Text();
}

// This belongs to the map and not to a topic, so it does not go through Touch: it marks the map
// modified itself and sends no event.
bool MapDocument::SetDescription(std::wstring_view text)
{
    if (!dom_)
        return false;
    EnsureStandinNamespace();
    EnsureChild(MapRoot(), kDescription).SetText(text);
    modified_ = true;
    return true;
}

} // namespace rux::mindmap
