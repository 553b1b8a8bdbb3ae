#pragma once
// The ink of an ink task inside a topic's XML: "ap:InkGroup" (the task's ink)
// and "ap:OneInkSketch" (the sketch), cut into and out of the XML text as
// literal pieces, and read back through the DOM. The XML comes from the map:
// every search and cut stays inside the text.

#include <string>
#include <string_view>

namespace rux::mm6adapter {

// The base64 text that stands for no ink.
inline constexpr const wchar_t* kEmptyInkText = L"AAUcA4CABA==";

// The XML with both ink elements put immediately before its last "</ap:Topic>"
// (not counting one at the very start); an empty ink or sketch is written as
// the empty-ink text. Without such a closing tag the text comes back unchanged
// and changed stays as it was.
std::wstring InsertTopicInk(std::wstring_view xml, std::wstring_view ink, std::wstring_view sketch, bool& changed);

// The XML without the ink group (and the sketch, whose start tag may carry
// attributes) that follow the topic's last "</ap:SubTopics". Without an ink group, or when its closing tag is missing,
// the text comes back unchanged and changed stays as it was.
std::wstring RemoveTopicInk(std::wstring_view xml, bool& changed);

struct TopicInkData {
    bool hasInk = false;
    std::wstring ink;
    std::wstring sketch;
};

// The ink and sketch of the topic element (the document's last top-level node).
// False when the text does not parse; data keeps what it held then.
bool ReadTopicInk(std::wstring_view xml, TopicInkData& data);

// Whether the text holds a start tag of either ink element anywhere. Without
// one, ReadTopicInk finds no ink, so a reader can skip parsing the topic (and
// the subtree that comes with it).
bool MayHoldTopicInk(std::wstring_view xml);

} // namespace rux::mm6adapter
