// The attachment dialogs' rules without a window: the rows and where a fill
// stops, sizes past 2 GiB, local times, the buttons a selection enables,
// removing selected rows with the indices shifting, and the name rules.

#include "app/taskui/attachments/AttachmentRows.h"
#include "app/taskui/attachments/tests/FakeAttachments.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using namespace rux::taskui;
using namespace rux::taskui::testing;

TEST(AttachmentRows, NamesSplitBeforeTheirLastDot)
{
    // The extension keeps its dot, so stem and extension joined give back the full name. A leading
    // dot counts as the last one, which leaves ".profile" with an empty stem.
    const std::tuple<std::wstring, std::wstring, std::wstring> cases[] = {
        {L"report.final.pdf", L"report.final", L".pdf"},
        {L"README", L"README", L""},
        {L".profile", L"", L".profile"},
        {L"draft.", L"draft", L"."},
    };
    for (const auto& [name, stem, extension] : cases) {
        const NameParts parts = SplitAttachmentName(name);
        EXPECT_EQ(parts.stem, stem) << name;
        EXPECT_EQ(parts.extension, extension) << name;
    }
}

TEST(AttachmentRows, RenameTakesOnlyPlainNames)
{
    // Dots and blanks are allowed. "x/y" and "/" fail because a slash counts as a backslash.
    const std::pair<std::wstring, bool> cases[] = {
        {L"summary", true},    {L"report v2.final", true}, {L"x/y", false},
        {L"c:summary", false}, {L"a\\b", false},           {L"/", false},
    };
    for (const auto& [text, accepted] : cases) {
        std::wstring name = text;
        EXPECT_EQ(AcceptRenameText(&name), accepted) << text;
        if (!accepted) {
            EXPECT_EQ(name, text) << "a refused name is left as typed";
        }
    }
}

TEST(AttachmentRows, ButtonsFollowTheSelection)
{
    // The flags stand for open, save as, rename and remove. With two rows just remove stays on, as
    // the others work on a single attachment.
    const std::pair<int, AttachmentButtons> cases[] = {
        {0, {false, false, false, false}},
        {1, {true, true, true, true}},
        {2, {false, false, false, true}},
    };
    for (const auto& [count, expected] : cases) {
        const AttachmentButtons buttons = ButtonsForSelection(count);
        EXPECT_EQ(buttons.open, expected.open) << count;
        EXPECT_EQ(buttons.saveAs, expected.saveAs) << count;
        EXPECT_EQ(buttons.rename, expected.rename) << count;
        EXPECT_EQ(buttons.remove, expected.remove) << count;
    }
}

TEST(AttachmentRows, SizesPastTwoGigabytesShowTheirRealSize)
{
    // The model's 32-bit size of a 2.5 GiB file reads negative with a sign.
    EXPECT_EQ(AttachmentSizeText(LONG(std::uint32_t(2684354560u))), L"2,5 GB");
    // Read without a sign, -1 is 4294967295 bytes, a byte short of 4 GiB. The digits after the
    // first decimal are cut: rounding would show 4,0.
    EXPECT_EQ(AttachmentSizeText(-1), L"3,9 GB");
    EXPECT_EQ(AttachmentSizeText(1536), L"1,5 KB");
}

TEST(AttachmentRows, TimesAreShownInLocalTime)
{
    const char* previous = std::getenv("TZ");
    // Copied because setenv may overwrite the text that getenv points to. The pointer itself later
    // tells an unset variable from an empty one.
    const std::string kept = previous ? previous : "";
    setenv("TZ", "XYZ-1", 1); // one hour east of UTC, in the POSIX form that needs no zone files
    tzset();
    // 1 February 2026, 09:05 UTC, as a file time.
    constexpr ULONGLONG kUnixEpoch = 116444736000000000ull;
    // A file time counts steps of 100 nanoseconds, ten million a second, from 1601; the constant
    // moves the Unix seconds to that start.
    const ULONGLONG time = kUnixEpoch + ULONGLONG(1769936700) * 10000000ull;
    EXPECT_EQ(AttachmentTimeText(time), L"01.02.2026 10:05");
    // The time zone belongs to the whole process, so it is put back for the tests that follow.
    if (previous)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(AttachmentRows, FillStopsAtTheFirstRefusal)
{
    auto log = std::make_shared<FakeLog>();
    CComPtr<FakeAttachments> list = MakeAttachments(log, {L"a.pdf", L"b.txt", L"c.png"});
    bool complete = false;
    EXPECT_EQ(ReadAttachmentRows(list, &complete).size(), 3u);
    EXPECT_TRUE(complete);
    // Set after the complete read, so the same list now refuses its second name. The row before it
    // is kept, and c.png is not reached although it could be read.
    log->failing = L"Name b.txt";
    const std::vector<AttachmentRow> rows = ReadAttachmentRows(list, &complete);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fileName, L"a.pdf");
    EXPECT_EQ(rows[0].size, L"1024 bytes");
    EXPECT_FALSE(complete);
}

TEST(AttachmentRows, RemovingRowsShiftsTheLaterOnesAndStopsAtAFailure)
{
    auto log = std::make_shared<FakeLog>();
    CComPtr<FakeAttachments> list = MakeAttachments(log, {L"a", L"b", L"c"});
    // The rows come in falling order but are removed in rising order, each index lowered by the
    // removals before it: 0 stays 0, then 2 becomes 1.
    EXPECT_EQ(RemoveAttachmentRows(list, {2, 0}), S_OK);
    EXPECT_EQ(list->Names(), std::vector<std::wstring>{L"b"});
    EXPECT_EQ(log->calls, (std::vector<std::wstring>{L"Remove 0", L"Remove 1"}));

    CComPtr<FakeAttachments> other = MakeAttachments(log, {L"a", L"b", L"c", L"d"});
    // Both lists record into the same log, so the first list's calls are dropped here.
    log->calls.clear();
    log->failing = L"Remove 1";
    // Row 0 goes, row 2 is asked for as 1 and fails, and row 3 is not tried. What was removed
    // before the failure stays removed.
    EXPECT_EQ(RemoveAttachmentRows(other, {0, 2, 3}), E_FAIL);
    EXPECT_EQ(other->Names(), (std::vector<std::wstring>{L"b", L"c", L"d"}));
    EXPECT_EQ(log->calls, (std::vector<std::wstring>{L"Remove 0", L"Remove 1"})) << "the loop ends at the failure";
}

} // namespace
