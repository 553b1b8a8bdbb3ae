// Values: the query buffer rules, writing and deleting, the short forms over
// the default value, and names compared without regard to case.

#include "platform/registry/tests/RegistryTestSupport.h"

#include <cstring>
#include <vector>

namespace rux::registry::tests {
namespace {

// Starts each test with an open key that holds a number, a text, three bytes and a value with no
// data. The key has no default value, and some tests depend on that.
class RegistryValuesTest : public RegistryTest {
protected:
    void SetUp() override
    {
        // The base must run first, because it provides the folder in which the key is then
        // created.
        RegistryTest::SetUp();
        key_ = CreateKey(HKEY_CURRENT_USER, L"Software\\Test");
        ASSERT_EQ(SetDword(key_, L"Number", 5), ERROR_SUCCESS);
        ASSERT_EQ(SetString(key_, L"Text", L"abc"), ERROR_SUCCESS);
        const BYTE bytes[] = {1, 2, 3};
        ASSERT_EQ(RegSetValueExW(key_, L"Bytes", 0, REG_BINARY, bytes, sizeof bytes), ERROR_SUCCESS);
        // A null pointer is accepted here because the size is 0.
        ASSERT_EQ(RegSetValueExW(key_, L"Nothing", 0, REG_NONE, nullptr, 0), ERROR_SUCCESS);
    }
    void TearDown() override
    {
        // The handle is closed before the base deletes the hive folder, the reverse of the order
        // in SetUp.
        RegCloseKey(key_);
        RegistryTest::TearDown();
    }

    HKEY key_ = nullptr;
};

// One query and its expected outcome.
struct QueryCase {
    const wchar_t* name;
    // When false, a null buffer is passed, which makes the call a question about size only.
    bool withBuffer;
    DWORD bufferBytes;
    LONG result;
    // What the size variable holds after the call: the size of the data if the value exists,
    // otherwise the number passed in.
    DWORD reportedBytes;
    DWORD reportedType;
};

TEST_F(RegistryValuesTest, QueryFollowsTheBufferRules)
{
    // The text abc and its terminator.
    constexpr DWORD textBytes = 4 * sizeof(wchar_t);
    // A marker that is none of the expected types. If it is still there afterwards, the call did
    // not write a type.
    constexpr DWORD untouched = 0xDEAD;
    // Without a buffer the query succeeds and reports the size. A buffer that is one byte short
    // gives ERROR_MORE_DATA with the full size and type, as when Number is offered 3 bytes and
    // reports 4. For a missing value neither size nor type changes.
    const QueryCase cases[] = {
        {L"Number", false, 0, ERROR_SUCCESS, 4, REG_DWORD},
        {L"Number", true, 4, ERROR_SUCCESS, 4, REG_DWORD},
        {L"Number", true, 64, ERROR_SUCCESS, 4, REG_DWORD},
        {L"Number", true, 3, ERROR_MORE_DATA, 4, REG_DWORD},
        {L"Text", false, 0, ERROR_SUCCESS, textBytes, REG_SZ},
        {L"Text", true, textBytes - 1, ERROR_MORE_DATA, textBytes, REG_SZ},
        {L"Text", true, textBytes, ERROR_SUCCESS, textBytes, REG_SZ},
        {L"Bytes", true, 0, ERROR_MORE_DATA, 3, REG_BINARY},
        {L"Nothing", true, 0, ERROR_SUCCESS, 0, REG_NONE},
        {L"NUMBER", true, 4, ERROR_SUCCESS, 4, REG_DWORD},
        {L"Missing", true, 64, ERROR_FILE_NOT_FOUND, 64, untouched},
        {L"", true, 64, ERROR_FILE_NOT_FOUND, 64, untouched},
        {nullptr, false, 0, ERROR_FILE_NOT_FOUND, 0, untouched},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << (row.name ? row.name : L"(null)") << ", buffer "
                                          << row.withBuffer << "/" << row.bufferBytes);
        // At 64 bytes the buffer covers the largest size in the table. No stored value starts with
        // 0xCC, so a changed first byte reveals a copy.
        std::vector<BYTE> buffer(64, 0xCC);
        DWORD bytes = row.bufferBytes;
        DWORD type = untouched;
        EXPECT_EQ(RegQueryValueExW(key_, row.name, nullptr, &type, row.withBuffer ? buffer.data() : nullptr, &bytes),
                  row.result);
        EXPECT_EQ(bytes, row.reportedBytes);
        EXPECT_EQ(type, row.reportedType);
        if (row.result != ERROR_SUCCESS || !row.withBuffer) {
            EXPECT_EQ(buffer[0], 0xCC) << "the buffer must stay untouched";
        }
    }
}

TEST_F(RegistryValuesTest, QueryCopiesTheStoredBytes)
{
    DWORD number = 0;
    DWORD bytes = sizeof number;
    ASSERT_EQ(RegQueryValueExW(key_, L"Number", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(number, 5u);
    EXPECT_EQ(QueryString(key_, L"Text"), L"abc");
}

TEST_F(RegistryValuesTest, QueryRefusesABufferWithoutItsSize)
{
    BYTE buffer[8];
    EXPECT_EQ(RegQueryValueExW(key_, L"Number", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
    // The reserved argument has to be a null pointer; pointing it at a zero is refused too.
    DWORD reserved = 0;
    DWORD bytes = sizeof buffer;
    EXPECT_EQ(RegQueryValueExW(key_, L"Number", &reserved, nullptr, buffer, &bytes), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryValuesTest, NamesIgnoreCaseAndKeepTheFirstSpelling)
{
    // Number already exists, so this changes its data but not its spelling, which the list below
    // confirms.
    ASSERT_EQ(SetDword(key_, L"NUMBER", 7), ERROR_SUCCESS);
    // Ignoring case must work beyond ASCII: the value is written with a capital first letter and a
    // small last one, and read with the two swapped.
    ASSERT_EQ(SetString(key_, L"\u00c9t\u00e9", L"summer"), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key_, L"\u00e9T\u00c9"), L"summer");

    wchar_t name[32];
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index) {
        DWORD chars = 32;
        const LONG status = RegEnumValueW(key_, index, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        names.emplace_back(name, chars);
    }
    // The accented name comes last because its first letter has a higher character code than the
    // ASCII letters.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Bytes", L"Nothing", L"Number", L"Text", L"\u00c9t\u00e9"}));
    DWORD number = 0;
    DWORD bytes = sizeof number;
    RegQueryValueExW(key_, L"number", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &bytes);
    EXPECT_EQ(number, 7u);
}

TEST_F(RegistryValuesTest, SetReplacesTypeAndDataAndDeleteRemoves)
{
    ASSERT_EQ(SetString(key_, L"Number", L"five"), ERROR_SUCCESS);
    DWORD type = 0;
    // Both the buffer and the size may be null when only the type is wanted.
    EXPECT_EQ(RegQueryValueExW(key_, L"Number", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(RegDeleteValueW(key_, L"number"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key_, L"Number", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueW(key_, L"Number"), ERROR_FILE_NOT_FOUND);
    // Null data is allowed only with a size of 0, as in SetUp; here it claims 4 bytes.
    EXPECT_EQ(RegSetValueExW(key_, L"Bad", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryValuesTest, ShortFormsWorkOnTheDefaultValueOfASubKey)
{
    // Creates both Sub and Inner on the way. The size argument is 0, yet the whole text is stored,
    // so the length comes from the text itself.
    ASSERT_EQ(RegSetValueW(key_, L"Sub\\Inner", REG_SZ, L"inner text", 0), ERROR_SUCCESS);
    HKEY inner = nullptr;
    ASSERT_EQ(RegOpenKeyExW(key_, L"sub\\inner", 0, KEY_READ, &inner), ERROR_SUCCESS);
    // A null name means the default value, which is where the short form put the text.
    EXPECT_EQ(QueryString(inner, nullptr), L"inner text");
    RegCloseKey(inner);

    wchar_t text[32];
    LONG bytes = sizeof text;
    ASSERT_EQ(RegQueryValueW(key_, L"Sub\\Inner", text, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(text), L"inner text");
    // The size is in bytes and counts the terminator: 10 characters and 1 more.
    EXPECT_EQ(bytes, LONG(11 * sizeof(wchar_t)));

    // Too small for the text, so the call fails but reports the full size needed.
    bytes = 4;
    EXPECT_EQ(RegQueryValueW(key_, L"Sub\\Inner", text, &bytes), ERROR_MORE_DATA);
    EXPECT_EQ(bytes, LONG(11 * sizeof(wchar_t)));

    // A key without a default value reads as an empty text.
    bytes = sizeof text;
    // Sub exists only because Inner was created below it. The short form reports one terminator
    // here, whereas RegQueryValueExW reports a missing default value as ERROR_FILE_NOT_FOUND.
    ASSERT_EQ(RegQueryValueW(key_, L"Sub", text, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, LONG(sizeof(wchar_t)));
    EXPECT_EQ(text[0], L'\0');

    EXPECT_EQ(RegQueryValueW(key_, L"NoSuchKey", text, &bytes), ERROR_FILE_NOT_FOUND);
    // The short form sets text only, so another type is refused.
    EXPECT_EQ(RegSetValueW(key_, L"Sub", REG_DWORD, L"x", 0), ERROR_INVALID_PARAMETER);
}

} // namespace
} // namespace rux::registry::tests
