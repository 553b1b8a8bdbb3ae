/*
 * Finds and makes elements by qualified name and turns numbers into attribute text and back. The
 * lookups walk the direct children only and pass over text and other nodes, and their wide and
 * byte overloads share one template each. Number reading and writing do not depend on the user's
 * locale, so a map reads alike on every machine.
 */
#include "peers/mindmanager/map/MapXml.h"

#include "platform/com/interfaces/Guid.h"
#include "platform/oleaut/text/CLocaleNumbers.h"
#include "platform/xml/XmlText.h"

#include <charconv>
#include <cmath>
#include <cwchar>
#include <system_error>

namespace rux::mindmap {

bool IsNamed(xml::XmlNode node, std::wstring_view name)
{
    return node.IsElementNamed(name);
}

bool IsNamed(xml::XmlNode node, std::string_view name)
{
    return node.IsElementNamed(name);
}

namespace {

template <class Name>
xml::XmlNode FirstChildNamed(xml::XmlNode parent, Name name)
{
    for (xml::XmlNode child = parent.FirstChild(); child; child = child.NextSibling())
        if (child.IsElementNamed(name))
            return child;
    // An empty node, which tests as false, stands for "not found"; EnsureChild relies on that.
    return {};
}

template <class Name>
std::vector<xml::XmlNode> AllChildrenNamed(xml::XmlNode parent, Name name)
{
    std::vector<xml::XmlNode> found;
    for (xml::XmlNode child = parent.FirstChild(); child; child = child.NextSibling())
        if (child.IsElementNamed(name))
            found.push_back(child);
    return found;
}

} // namespace

xml::XmlNode ChildNamed(xml::XmlNode parent, std::wstring_view name)
{
    return FirstChildNamed(parent, name);
}

xml::XmlNode ChildNamed(xml::XmlNode parent, std::string_view name)
{
    return FirstChildNamed(parent, name);
}

std::vector<xml::XmlNode> ChildrenNamed(xml::XmlNode parent, std::wstring_view name)
{
    return AllChildrenNamed(parent, name);
}

std::vector<xml::XmlNode> ChildrenNamed(xml::XmlNode parent, std::string_view name)
{
    return AllChildrenNamed(parent, name);
}

xml::XmlNode EnsureChild(xml::XmlNode parent, std::wstring_view name)
{
    if (xml::XmlNode child = ChildNamed(parent, name))
        return child;
    return parent.AppendElement(name);
}

std::optional<double> LeadingNumber(std::wstring_view text)
{
    // The scan needs a terminated string, which a view does not promise. The cut at 64 characters
    // bounds the copy for an overlong attribute.
    const std::wstring copy(text.substr(0, 64));
    wchar_t* end = nullptr;
    const double value = CLocaleWcstod(copy.c_str(), &end); // map files keep a point in any locale
    // Nothing consumed means no number. Text such as "nan", or a value overflowing to infinity, is
    // refused too, so callers can compare ranges without checking for either.
    if (end == copy.c_str() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::wstring NumberText(double value)
{
    // 36.0 becomes "36". The limit of 1e15 keeps the cast well inside long long; larger values
    // take the general form below.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_wstring(static_cast<long long>(value));
    char text[40];
    // Ten significant digits: 12.5 gives "12.5", a third gives "0.3333333333", so a value read
    // back may differ slightly from the one written.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 10);
    return std::wstring(text, written.ec == std::errc() ? written.ptr : text);
}

xml::XmlNode AppendTopicText(xml::XmlNode topic, std::wstring_view text)
{
    xml::XmlNode element = topic.AppendElement(L"ap:Text");
    element.SetAttribute(L"PlainText", text);
    element.AppendElement(L"ap:Font");
    return element;
}

std::wstring NewObjectId()
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    GUID guid{};
    CoCreateGuid(&guid);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&guid);
    std::wstring text;
    // Six rounds over 16 bytes: five full groups give 20 characters, and the last, at i = 15, has
    // one byte and gives two characters and "==", 24 in all.
    for (int i = 0; i < 16; i += 3) {
        const unsigned group = (unsigned(bytes[i]) << 16) | (i + 1 < 16 ? unsigned(bytes[i + 1]) << 8 : 0u) |
                               (i + 2 < 16 ? unsigned(bytes[i + 2]) : 0u);
        text += wchar_t(kAlphabet[(group >> 18) & 63]);
        text += wchar_t(kAlphabet[(group >> 12) & 63]);
        text += i + 1 < 16 ? wchar_t(kAlphabet[(group >> 6) & 63]) : L'=';
        text += i + 2 < 16 ? wchar_t(kAlphabet[group & 63]) : L'=';
    }
    return text;
}

} // namespace rux::mindmap
