// The reader's lookup of attributes by a fixed list of names gives what a
// lookup by name gives, element after element and parse after parse.

#include "adapters/xml/AttributeSlots.h"

#include "platform/xml/SaxReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rux::xmladapter {

namespace {

using rux::xml::SaxAttributes;

const std::vector<std::wstring_view> kNames = {L"id", L"name", L"p:name", L"start", L"missing"};

// Checks every element's slots against the lookup by name.
class SlotChecker : public rux::xml::SaxContentHandler {
public:
    HRESULT StartDocument() override
    {
        slots.ForgetNames();
        return S_OK;
    }
    HRESULT EndDocument() override { return S_OK; }
    HRESULT StartElement(std::wstring_view, std::wstring_view local, std::wstring_view,
                         const SaxAttributes& attributes) override
    {
        slots.Read(attributes);
        for (std::size_t slot = 0; slot < kNames.size(); ++slot) {
            const std::wstring* expected = attributes.ValueFromQName(kNames[slot]);
            const std::wstring* found = slots.Value(slot);
            EXPECT_EQ(found == nullptr, expected == nullptr)
                << std::wstring(local) << " " << std::wstring(kNames[slot]);
            if (found != nullptr && expected != nullptr) {
                EXPECT_EQ(*found, *expected);
            }
            EXPECT_EQ(slots.Text(slot), expected == nullptr ? L"" : *expected);
        }
        ++elements;
        return S_OK;
    }
    HRESULT EndElement(std::wstring_view, std::wstring_view, std::wstring_view) override { return S_OK; }
    HRESULT Characters(std::wstring_view) override { return S_OK; }

    AttributeSlots slots{kNames};
    int elements = 0;
};

void Parse(SlotChecker& checker, const std::string& document)
{
    rux::xml::SaxReader reader;
    reader.SetContentHandler(&checker);
    ASSERT_EQ(reader.ParseMemory(std::vector<std::uint8_t>(document.begin(), document.end())), S_OK);
}

TEST(AttributeSlotsTest, FindsWhatTheLookupByNameFinds)
{
    SlotChecker checker;
    // Orders change, names come and go, a prefixed name stands beside the plain one.
    Parse(checker, "<r xmlns:p=\"urn:p\"><t id=\"1\" name=\"a\" start=\"s\"/><t start=\"s2\" id=\"2\"/>"
                   "<t p:name=\"pn\" name=\"n\" other=\"o\"/><t/><t name=\"\" id=\"3\"/></r>");
    // A second parse numbers its names anew, in another order.
    Parse(checker, "<r xmlns:p=\"urn:p\"><t start=\"x\" p:name=\"y\" name=\"z\" id=\"4\"/><t id=\"5\"/></r>");
    EXPECT_EQ(checker.elements, 9);
}

TEST(AttributeSlotsTest, ListsFilledByHandKeepTheFirstOfARepeatedName)
{
    SaxAttributes attributes;
    attributes.Add({L"name", L"name", L"", L"first"});
    attributes.Add({L"id", L"id", L"", L"7"});
    attributes.Add({L"name", L"name", L"", L"second"});
    const std::wstring_view names[] = {L"id", L"name", L"start"};
    AttributeSlots slots{names};
    slots.Read(attributes);
    ASSERT_NE(slots.Value(0), nullptr);
    EXPECT_EQ(*slots.Value(0), L"7");
    ASSERT_NE(slots.Value(1), nullptr);
    EXPECT_EQ(*slots.Value(1), L"first");
    EXPECT_EQ(slots.Value(2), nullptr);
    EXPECT_EQ(slots.Text(2), L"");
}

} // namespace

} // namespace rux::xmladapter
