#pragma once
// Small helpers over the DOM for the map model: children by qualified name,
// making a child when it is missing, numbers in attribute text.

#include "platform/xml/XmlDocument.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rux::mindmap {

bool IsNamed(xml::XmlNode node, std::wstring_view name);
xml::XmlNode ChildNamed(xml::XmlNode parent, std::wstring_view name);
std::vector<xml::XmlNode> ChildrenNamed(xml::XmlNode parent, std::wstring_view name);
// The same for the schema's names written in ASCII, compared as bytes.
bool IsNamed(xml::XmlNode node, std::string_view name);
xml::XmlNode ChildNamed(xml::XmlNode parent, std::string_view name);
std::vector<xml::XmlNode> ChildrenNamed(xml::XmlNode parent, std::string_view name);
// The child, made at the end of the parent when missing.
xml::XmlNode EnsureChild(xml::XmlNode parent, std::wstring_view name);
// The leading decimal number of a text ("36", "25.", "-3."), or nullopt.
std::optional<double> LeadingNumber(std::wstring_view text);
// A number as the map writes it: whole numbers without a fraction.
std::wstring NumberText(double value);
// Appends a topic's text element ("ap:Text" with its "PlainText" and an empty "ap:Font").
xml::XmlNode AppendTopicText(xml::XmlNode topic, std::wstring_view text);
// A new object id: a GUID's 16 bytes in base64, 24 characters ending in "==".
std::wstring NewObjectId();

} // namespace rux::mindmap
