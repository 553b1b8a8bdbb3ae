/*
 * Puts ink into the XML text of a topic, takes it out again and reads it. Inserting and removing
 * search for literal tags and leave the remaining characters untouched, while reading parses the
 * XML. All of it depends on the "ap:" prefix being spelled as here. A topic's own ink is expected
 * after its subtopics, which is how it is told apart from theirs. Inserting does not look for ink
 * already present, so a replacement has to remove first. The changed flags are only ever set to
 * true, and the caller must initialise them.
 */
#include "adapters/mm6/map/TopicInk.h"

#include "platform/xml/XmlDocument.h"

namespace rux::mm6adapter {

namespace {

// Subtopics end with the same tag, so it is the last occurrence that closes the outer topic.
constexpr std::wstring_view kTopicEnd = L"</ap:Topic>";

std::wstring_view OrEmptyInk(std::wstring_view text)
{
    return text.empty() ? std::wstring_view(kEmptyInkText) : text;
}

// The last occurrence of what at position 1 or later.
std::size_t LastFromSecond(std::wstring_view xml, std::wstring_view what)
{
    const std::size_t at = xml.rfind(what);
    return at == std::wstring_view::npos || at == 0 ? std::wstring_view::npos : at;
}

// The end (one past the ">") of the element that opens at start and closes with
// closing; npos when the closing tag or its ">" is missing.
std::size_t ElementEnd(std::wstring_view xml, std::size_t start, std::wstring_view closing)
{
    // Closing tags are passed without their ">", so that "</ap:InkGroup >" is accepted as well.
    // The first closing tag ends the element, which therefore must not contain another of its own
    // kind.
    const std::size_t close = xml.find(closing, start);
    if (close == std::wstring_view::npos)
        return close;
    const std::size_t bracket = xml.find(L'>', close + closing.size());
    return bracket == std::wstring_view::npos ? bracket : bracket + 1;
}

// The next start tag of the element at or after from: its name followed by ">"
// or by blanks and attributes (a writer may repeat namespace declarations on it).
std::size_t FindStartTag(std::wstring_view xml, std::wstring_view tag, std::size_t from)
{
    // The character after the name is checked because a longer element name may begin with the
    // same letters; such a hit is passed over and the search goes on one character later.
    for (std::size_t at = xml.find(tag, from); at != std::wstring_view::npos; at = xml.find(tag, at + 1)) {
        const std::size_t after = at + tag.size();
        if (after < xml.size() && (xml[after] == L'>' || xml[after] == L' ' || xml[after] == L'\t' ||
                                   xml[after] == L'\n' || xml[after] == L'\r'))
            return at;
    }
    return std::wstring_view::npos;
}

// The text of the first child node, empty without one.
std::wstring FirstChildText(xml::XmlNode node)
{
    const xml::XmlNode child = node.FirstChild();
    return child ? child.Text() : std::wstring();
}

} // namespace

std::wstring InsertTopicInk(std::wstring_view xml, std::wstring_view ink, std::wstring_view sketch, bool& changed)
{
    const std::size_t at = LastFromSecond(xml, kTopicEnd);
    if (at == std::wstring_view::npos)
        return std::wstring(xml);
    std::wstring text(xml.substr(0, at));
    text += L"<ap:InkGroup><ap:InkData Dirty=\"0000000000000001\"><cor:Base64 xsi:nil=\"false\">";
    // Both texts go in unescaped, so they must not hold "<" or "&"; Base64 text has neither. The
    // nesting written here is the one ReadTopicInk walks through.
    text += OrEmptyInk(ink);
    text += L"</cor:Base64></ap:InkData></ap:InkGroup><ap:OneInkSketch>"
            L"<ap:InkSketch Dirty=\"0000000000000001\" OId=\"ZGaADs0KHkWcH2hmMhG0sA==\" Gen=\"0000000000000000\">"
            L"<ap:InkData Dirty=\"0000000000000001\"><cor:Base64 xsi:nil=\"false\">";
    text += OrEmptyInk(sketch);
    text += L"</cor:Base64></ap:InkData></ap:InkSketch></ap:OneInkSketch>";
    text += xml.substr(at);
    changed = true;
    return text;
}

std::wstring RemoveTopicInk(std::wstring_view xml, bool& changed)
{
    // Ink before the end of the subtopics belongs to them and must stay. Without subtopics the
    // search covers the whole text.
    const std::size_t subTopicsEnd = LastFromSecond(xml, L"</ap:SubTopics");
    const std::size_t from = subTopicsEnd == std::wstring_view::npos ? 0 : subTopicsEnd;
    const std::size_t group = xml.find(L"<ap:InkGroup", from);
    if (group == std::wstring_view::npos)
        return std::wstring(xml);
    const std::size_t groupEnd = ElementEnd(xml, group, L"</ap:InkGroup");
    // A group that is never closed is left alone, since cutting it would need a guess at its end;
    // changed keeps its value.
    if (groupEnd == std::wstring_view::npos)
        return std::wstring(xml);
    std::wstring text(xml.substr(0, group));
    text += xml.substr(groupEnd);
    const std::wstring_view rest(text);
    // The position from is still valid in the shortened text, because the group that was cut lay
    // at or after it. The view rest is not used again once text is erased.
    if (const std::size_t sketch = FindStartTag(rest, L"<ap:OneInkSketch", from); sketch != std::wstring_view::npos) {
        if (const std::size_t sketchEnd = ElementEnd(rest, sketch, L"</ap:OneInkSketch");
            sketchEnd != std::wstring_view::npos)
            text.erase(sketch, sketchEnd - sketch);
    }
    changed = true;
    return text;
}

// Ink of subtopics counts too, so true is only a hint. False is certain, and spares the caller the
// parsing in ReadTopicInk.
bool MayHoldTopicInk(std::wstring_view xml)
{
    return xml.find(L"<ap:InkGroup") != std::wstring_view::npos ||
           xml.find(L"<ap:OneInkSketch") != std::wstring_view::npos;
}

// False means the XML could not be loaded; a topic without ink gives true with data untouched.
// Nothing in data is reset, so it should come in fresh.
bool ReadTopicInk(std::wstring_view xml, TopicInkData& data)
{
    xml::XmlDocument document;
    if (!document.LoadText(xml))
        return false;
    xml::XmlNode topic;
    // Keeps the last top-level node, which passes over an XML declaration or comments standing
    // before the topic.
    for (xml::XmlNode node = document.FirstChild(); node; node = node.NextSibling())
        topic = node;
    if (!topic)
        return true;
    // Looks at direct children only, so the ink of subtopics is not taken for this topic's.
    for (xml::XmlNode node = topic.FirstChild(); node; node = node.NextSibling()) {
        if (node.NameIs(L"ap:InkGroup")) {
            for (xml::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
                if (child.NameIs(L"ap:InkData")) {
                    // With several InkData elements the last one wins. A group without any does
                    // not count as ink, whereas an empty sketch element below does.
                    data.ink = FirstChildText(child);
                    data.hasInk = true;
                }
            }
        } else if (node.NameIs(L"ap:OneInkSketch")) {
            // The sketch sits one level deeper than the ink: this first child is the InkSketch,
            // and its own first child holds the data.
            const xml::XmlNode first = node.FirstChild();
            data.sketch = first ? FirstChildText(first) : std::wstring();
            data.hasInk = true;
        }
    }
    return true;
}

} // namespace rux::mm6adapter
