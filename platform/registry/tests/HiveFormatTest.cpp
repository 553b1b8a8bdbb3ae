// The hive text: any name and any data come back exactly as written.

#include "platform/registry/HiveFormat.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace rux::registry {
namespace {

// Turns text into the raw bytes a string value stores. The terminator can be copied with the rest
// because c_str() ends in one. Where wchar_t is four bytes, L"ab" gives 12 bytes, or 8 with
// terminated set to false.
std::vector<BYTE> Bytes(const std::wstring& text, bool terminated = true)
{
    std::vector<BYTE> bytes((text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t));
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
}

TEST(HiveFormatTest, EveryNameAndValueSurvivesARoundTrip)
{
    // The null is appended as a character because a literal passed to the wstring constructor
    // would end at it. 0xD800 is half a surrogate pair and 0x110000 is one past the last Unicode
    // code point, so neither is valid text, yet both must come back.
    const std::wstring awkward = std::wstring(L"q\"b\\s\n\r\t") + L'\0' + L"x\u00e9\u20ac\U0001F600" + wchar_t(0xD800) +
                                 wchar_t(0x7F) + wchar_t(0x110000) + wchar_t(-1) + L"%[]=@;";
    // The brackets, the line break and the outer spaces could each be mistaken for part of the key
    // line's own syntax.
    const std::wstring awkwardKey = std::wstring(L" spaced [key] %41 ") + wchar_t(0xDC00) + L"\u00fc\n";
    struct Case {
        const char* what;
        RegistryValue value;
    };
    // Several rows hold data that does not suit its type, such as a REG_SZ of three bytes or a
    // REG_DWORD of two. Type and bytes must still come back unchanged, not padded or cut.
    const std::vector<Case> cases = {
        {"default string", {L"", REG_SZ, Bytes(L"plain")}},
        {"awkward string", {awkward, REG_SZ, Bytes(awkward)}},
        {"expandable", {L"Path", REG_EXPAND_SZ, Bytes(L"%HOME%\\x")}},
        {"empty string", {L"Empty", REG_SZ, Bytes(L"")}},
        {"string without terminator", {L"Open", REG_SZ, Bytes(L"ab", false)}},
        {"string of odd bytes", {L"Odd", REG_SZ, {0x41, 0, 0}}},
        {"empty string data", {L"NoBytes", REG_SZ, {}}},
        {"dword", {L"Number", REG_DWORD, {0x78, 0x56, 0x34, 0x12}}},
        {"short dword", {L"Short", REG_DWORD, {1, 2}}},
        {"binary", {L"Binary", REG_BINARY, {0, 0xff, 0x10}}},
        {"empty binary", {L"Nothing", REG_BINARY, {}}},
        {"none", {L"None", REG_NONE, {}}},
        {"unknown type", {L"Other", 0x12345678, {9}}},
    };
    KeyNode root(L"");
    const auto key = root.AddChild(L"Software")->AddChild(awkwardKey);
    // With no values and no children, this key survives only if the writer gives it a line of its
    // own.
    root.AddChild(L"Empty Key");
    for (const auto& row : cases)
        key->SetValue(row.value);
    root.SetValue({L"AtRoot", REG_DWORD, {1, 0, 0, 0}});

    const std::string text = HiveFormat::Write(root);
    const HiveParseResult read = HiveFormat::Read(text);
    // A failed read leaves root null, so the test has to stop here before it is dereferenced.
    ASSERT_TRUE(read.root) << read.error << "\n" << text;

    ASSERT_TRUE(read.root->FindChild(L"Empty Key"));
    ASSERT_TRUE(read.root->FindValue(L"AtRoot"));
    const auto software = read.root->FindChild(L"Software");
    ASSERT_TRUE(software);
    ASSERT_EQ(software->Children().size(), 1u);
    // Taken by position, not by name, so that the exact spelling is what the next check compares.
    const auto& readKey = software->Children()[0];
    EXPECT_EQ(readKey->Name(), awkwardKey);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const RegistryValue* value = readKey->FindValue(row.value.name);
        ASSERT_TRUE(value);
        // FindValue ignores case, so finding the value does not yet prove that its name was kept
        // exactly.
        EXPECT_EQ(value->name, row.value.name);
        EXPECT_EQ(value->type, row.value.type);
        EXPECT_EQ(value->data, row.value.data);
    }
    // This also covers what the checks above skip, such as the data of AtRoot.
    EXPECT_EQ(HiveFormat::Write(*read.root), text) << "writing again gives the same text";
}

TEST(HiveFormatTest, TheTextIsPlainWhereTheContentIs)
{
    KeyNode root(L"");
    const auto key = root.AddChild(L"Software")->AddChild(L"Classes")->AddChild(L"Rux.Class");
    key->SetValue({L"", REG_SZ, Bytes(L"A class")});
    key->SetValue({L"Flags", REG_DWORD, {3, 0, 0, 0}});
    // Each key has its own line with the full path, parents first, even when it holds no values.
    // The unnamed value is written as @, and the little-endian bytes 3, 0, 0, 0 become 00000003.
    EXPECT_EQ(HiveFormat::Write(root), "RuxRegistryHive 1\n"
                                       "[Software]\n"
                                       "[Software\\Classes]\n"
                                       "[Software\\Classes\\Rux.Class]\n"
                                       "@=sz:\"A class\"\n"
                                       "\"Flags\"=dword:00000003\n"
                                       "END\n");
}

TEST(HiveFormatTest, CommentsBlankLinesAndCarriageReturnsAreAccepted)
{
    // The comment stands before the header line, and the value line has spaces around its equals
    // sign.
    const HiveParseResult read = HiveFormat::Read("; hand-edited\r\nRuxRegistryHive 1\r\n\r\n[A]\r\n"
                                                  "\"V\" = sz:\"x\"\r\nEND\r\n");
    ASSERT_TRUE(read.root) << read.error;
    // The lookups use the other case on purpose: key A is found as a, and value V as v.
    ASSERT_TRUE(read.root->FindChild(L"a"));
    EXPECT_TRUE(read.root->FindChild(L"A")->FindValue(L"v"));
}

} // namespace
} // namespace rux::registry
