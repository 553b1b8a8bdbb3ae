/*
 * Converts the sheets' attribute lists to XML text and back. Writing keeps the sheet names, while
 * reading ignores them and identifies a sheet by its position alone. The order of the sheets
 * therefore has to be the same on both sides.
 */
#include "adapters/mm6/map/GridsInfo.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlText.h"

namespace rux::mm6adapter {

std::wstring WriteGridsInfo(const std::vector<GridsInfoSheet>& sheets)
{
    xml::XmlDocument document;
    xml::XmlNode root = document.CreateRoot(L"grids");
    for (const GridsInfoSheet& sheet : sheets) {
        xml::XmlNode grid = root.AppendElement(L"grid");
        grid.SetAttribute(L"name", sheet.name);
        for (const auto& [name, value] : sheet.attributes) {
            xml::XmlNode attribute = grid.AppendElement(L"attributes");
            attribute.SetAttribute(L"name", name);
            attribute.SetAttribute(L"value", value);
        }
    }
    // The document produces UTF-8, which is decoded because the map attributes are written as wide
    // text.
    const std::string text = document.ToUtf8();
    return xml::WideFromXmlText(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::optional<std::vector<SheetAttributeList>> ReadGridsInfo(std::wstring_view text)
{
    xml::XmlDocument document;
    if (!document.LoadText(text))
        return std::nullopt;
    const xml::XmlNode root = document.DocumentElement();
    if (!root)
        return std::nullopt;
    std::vector<SheetAttributeList> sheets;
    for (xml::XmlNode node = root.FirstChild(); node; node = node.NextSibling()) {
        // The entry is added before the kind check, so a child that is no element still takes up a
        // number: after a leading comment, the first grid element becomes entry 1 and belongs to
        // sheet 2.
        SheetAttributeList& attributes = sheets.emplace_back();
        if (node.NodeKind() != xml::XmlNode::Kind::Element)
            continue;
        for (xml::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
            if (child.NodeKind() != xml::XmlNode::Kind::Element || child.LocalName() != L"attributes")
                continue;
            std::wstring name = child.AttributeText(L"name");
            if (!name.empty())
                attributes.emplace_back(std::move(name), child.AttributeText(L"value"));
        }
    }
    return sheets;
}

} // namespace rux::mm6adapter
