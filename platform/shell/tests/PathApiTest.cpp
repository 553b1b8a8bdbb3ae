/*
 * Checks the Windows-style path calls against slash-separated paths. Most cases are tables of a
 * path and the results expected for it; buffer limits and refusals are checked on their own,
 * including that a refused call leaves the caller's buffer alone.
 */
#include "platform/shell/PathApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// The paths in the table need not exist, because dots and doubled separators are resolved in the
// text alone.
TEST(PathApiTest, FullPathsResolveRelativePartsByText)
{
    char current[4096];
    ASSERT_TRUE(::getcwd(current, sizeof current));
    // Widened byte by byte, so the relative rows expect a working directory with an ASCII path.
    const std::wstring here(current, current + std::strlen(current));
    struct Row {
        std::wstring path;
        std::wstring full;
        std::wstring name;
    };
    // The last row expects the parent of the working directory with its separator kept. For a
    // working directory such as "/tmp" the text before the last slash is empty, and "/" is
    // expected instead.
    const Row rows[] = {
        {L"/home/u/plan.rux3", L"/home/u/plan.rux3", L"plan.rux3"},
        {L"/home/u/./a/../plan.rux3", L"/home/u/plan.rux3", L"plan.rux3"},
        {L"//home///u/x", L"/home/u/x", L"x"},
        {L"/../..", L"/", L""},
        {L"/home/u/", L"/home/u/", L""},
        {L"plan.rux3", here + L"/plan.rux3", L"plan.rux3"},
        {L"../", here.substr(0, here.rfind(L'/')).empty() ? L"/" : here.substr(0, here.rfind(L'/')) + L"/", L""},
    };
    for (const Row& row : rows) {
        wchar_t buffer[4096];
        LPWSTR name = nullptr;
        const DWORD length = GetFullPathNameW(row.path.c_str(), 4096, buffer, &name);
        EXPECT_EQ(std::wstring(buffer), row.full);
        EXPECT_EQ(length, row.full.size());
        // A path that ends in a separator has no file name; a null name pointer then counts as the
        // empty name.
        EXPECT_EQ(name ? std::wstring(name) : std::wstring(), row.name);
    }
    wchar_t small[4] = L"abc";
    // "/home/u" has 7 characters, so 8 are asked for; on success, as in the table above, the
    // length leaves the terminator out.
    EXPECT_EQ(GetFullPathNameW(L"/home/u", 4, small, nullptr), 8u) << "the size needed with the terminator";
    EXPECT_EQ(std::wstring(small), L"abc") << "nothing written";
    EXPECT_EQ(GetFullPathNameW(L"", 4, small, nullptr), 0u);
}

TEST(PathApiTest, NamesExtensionsAndParts)
{
    struct Row {
        std::wstring path;
        std::wstring name;
        std::wstring extension;
        std::wstring withoutExtension;
        std::wstring withoutName;
    };
    // The dot in "b.d" belongs to a folder and the one in ".hidden" starts the name, so neither
    // begins an extension.
    const Row rows[] = {
        {L"/a/b/plan.rux3", L"plan.rux3", L".rux3", L"/a/b/plan", L"/a/b"},
        {L"/a/b.d/plan", L"plan", L"", L"/a/b.d/plan", L"/a/b.d"},
        {L"/a/archive.tar.gz", L"archive.tar.gz", L".gz", L"/a/archive.tar", L"/a"},
        {L"/home/u/.hidden", L".hidden", L"", L"/home/u/.hidden", L"/home/u"},
        {L"/plan.xml", L"plan.xml", L".xml", L"/plan", L"/"},
        {L"plan.xml", L"plan.xml", L".xml", L"plan", L""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(std::wstring(PathFindFileNameW(row.path.c_str())), row.name) << row.path;
        EXPECT_EQ(std::wstring(PathFindExtensionW(row.path.c_str())), row.extension) << row.path;
        std::wstring cut = row.path;
        // The call shortens the text in place and the string's own size does not follow, so the
        // result is read through c_str().
        PathRemoveExtensionW(cut.data());
        EXPECT_EQ(std::wstring(cut.c_str()), row.withoutExtension) << row.path;
        // Started afresh from the full path, since the call before has already cut this copy.
        cut = row.path;
        EXPECT_TRUE(PathRemoveFileSpecW(cut.data())) << row.path;
        EXPECT_EQ(std::wstring(cut.c_str()), row.withoutName) << row.path;
    }
    // Nothing can be removed from the root, which the call reports as false.
    wchar_t root[] = L"/";
    EXPECT_FALSE(PathRemoveFileSpecW(root));
}

TEST(PathApiTest, AppendKeepsOneSeparatorAndRefusesTooLongResults)
{
    wchar_t path[MAX_PATH] = L"/opt/rux";
    ASSERT_TRUE(PathAppendW(path, L"Languages"));
    ASSERT_TRUE(PathAppendW(path, L"/English.xml"));
    EXPECT_EQ(std::wstring(path), L"/opt/rux/Languages/English.xml");
    // MAX_PATH characters fill the buffer without a terminator, so this part could not fit even
    // into an empty path.
    const std::wstring tooLong(MAX_PATH, L'x');
    EXPECT_FALSE(PathAppendW(path, tooLong.c_str()));
    EXPECT_EQ(std::wstring(path), L"/opt/rux/Languages/English.xml");
    EXPECT_TRUE(PathFileExistsW(L"/"));
    EXPECT_FALSE(PathFileExistsW(L"/no/such/rux/file"));
}

} // namespace
