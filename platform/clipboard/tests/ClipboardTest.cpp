/*
 * Runs the clipboard calls and their byte helpers against Qt's real clipboard, so a running
 * QGuiApplication is needed. The tests share that clipboard and the format registry, which is why
 * they register names of their own and put their data in place before reading. Some write or read
 * through Qt directly, standing in for another program.
 */
#include "platform/clipboard/ClipboardApi.h"
#include "platform/clipboard/ClipboardBytes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rux::clipboard::GetBytes;
using rux::clipboard::PutBytes;

// One tebibyte, far above the largest block used here.
constexpr std::size_t kNoLimit = std::size_t(1) << 40;

std::vector<BYTE> Pattern(std::size_t size)
{
    // The i / 256 term makes each stretch of 256 bytes differ from the one before, so shifted or
    // repeated stretches show: byte 1 is 131, byte 257 is 132.
    std::vector<BYTE> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = BYTE((i * 131 + i / 256) & 0xFF);
    return bytes;
}

TEST(ClipboardTest, RegisteredNamesKeepOneNumber)
{
    const UINT task = RegisterClipboardFormatW(L"RuxGanttDisplay Task Clipboard Format");
    EXPECT_GE(task, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatW(L"ruxganttdisplay task clipboard format"), task);
    const UINT resource = RegisterClipboardFormatW(L"RuxGanttDisplay Resource Clipboard Format");
    EXPECT_NE(resource, task);
    EXPECT_EQ(RegisterClipboardFormatW(L""), 0u);
    EXPECT_EQ(RegisterClipboardFormatW(nullptr), 0u);
    wchar_t name[64];
    // The length leaves out the terminator: the name has 37 characters.
    EXPECT_EQ(GetClipboardFormatNameW(task, name, 64), 37);
    EXPECT_EQ(std::wstring(name), L"RuxGanttDisplay Task Clipboard Format");
    // Just below the first registered number, so it can never have a name.
    EXPECT_EQ(GetClipboardFormatNameW(0xBFFF, name, 64), 0);
}

TEST(ClipboardTest, BytesRoundTripExactly)
{
    const UINT format = RegisterClipboardFormatW(L"Kit Round Trip Format");
    struct Row {
        const char* what;
        std::vector<BYTE> bytes;
    };
    // The empty row matters most: no bytes must still read back as present data, not as an absent
    // format. Zeros inside a row show that nothing treats the bytes as a string.
    const Row rows[] = {
        {"empty", {}},
        {"one byte", {0x2A}},
        {"odd length with zeros and high bytes", {0x00, 0xFF, 0x00, 0x80, 0x7F}},
        {"a task stream's terminator alone", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"eight megabytes", Pattern(8u << 20)},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(PutBytes(nullptr, format, row.bytes)) << row.what;
        EXPECT_TRUE(IsClipboardFormatAvailable(format)) << row.what;
        const auto read = GetBytes(nullptr, format, kNoLimit);
        ASSERT_TRUE(read) << row.what;
        // Compared as a plain truth so that a failure prints the size and not eight megabytes of
        // values.
        EXPECT_TRUE(*read == row.bytes) << row.what << ": " << read->size() << " bytes read";
    }
}

TEST(ClipboardTest, ReadsAreBoundedAndFormatsKeptApart)
{
    const UINT format = RegisterClipboardFormatW(L"Kit Bounded Format");
    const UINT other = RegisterClipboardFormatW(L"Kit Other Format");
    ASSERT_TRUE(PutBytes(nullptr, format, Pattern(100)));
    EXPECT_TRUE(GetBytes(nullptr, format, 100));
    EXPECT_FALSE(GetBytes(nullptr, format, 99)) << "more than the reader accepts is refused";
    // Putting data emptied the clipboard first, so only the one format can be on it.
    EXPECT_FALSE(GetBytes(nullptr, other, kNoLimit));
    EXPECT_FALSE(IsClipboardFormatAvailable(other));
    EXPECT_FALSE(IsClipboardFormatAvailable(0xBEEF));
}

TEST(ClipboardTest, DataFromAnotherProgramArrivesUnderTheNamesType)
{
    // Another instance registers the same name under a number of its own; the
    // clipboard carries the name, so the bytes still meet.
    const UINT format = RegisterClipboardFormatW(L"Kit Shared Format");
    // The clipboard takes ownership in setMimeData, so the test does not delete it.
    auto* data = new QMimeData;
    // The explicit length is needed: without it the array would end at the first zero, after one
    // byte.
    const QByteArray sent("\x01\x00\x00\x00\x00\x00\x00\x00\xff\xff\xff\xff", 12);
    // Within one process both spellings share a number, so what this shows is that the type
    // ignores case.
    data->setData(rux::clipboard::MimeTypeOf(RegisterClipboardFormatW(L"KIT SHARED FORMAT")), sent);
    QGuiApplication::clipboard()->setMimeData(data);
    const auto read = GetBytes(nullptr, format, kNoLimit);
    ASSERT_TRUE(read);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(read->data()), qsizetype(read->size())), sent);
}

TEST(ClipboardTest, TheCallsKeepTheOpenEmptySetCloseOrder)
{
    const UINT format = RegisterClipboardFormatW(L"Kit Order Format");
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
    EXPECT_EQ(SetClipboardData(format, block), nullptr) << "not open";
    EXPECT_EQ(GetClipboardData(format), nullptr) << "not open";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "one owner at a time";
    // The refused calls leave the block with the test, which is why the same handle can be set
    // below.
    EXPECT_EQ(SetClipboardData(format, block), nullptr) << "not emptied";
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(format, block), block);
    EXPECT_EQ(SetClipboardData(0x1234, GlobalAlloc(GMEM_MOVEABLE, 1)), nullptr) << "unknown format";
    EXPECT_TRUE(CloseClipboard());
    // A size of 0 is the answer for an unknown handle, and the block had 3 bytes before.
    EXPECT_EQ(GlobalSize(block), 0u) << "the clipboard freed the block it owned";
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    // The data outlives the freed block because the desktop's clipboard holds its own copy; this
    // is a new block made from it.
    HGLOBAL read = GetClipboardData(format);
    ASSERT_TRUE(read);
    EXPECT_EQ(GlobalSize(read), 3u);
    EXPECT_TRUE(CloseClipboard());
}

TEST(ClipboardTest, TextIsTheDesktopsText)
{
    // Characters outside ASCII would expose a loss in the conversion to UTF-8 and back.
    const std::wstring text = L"Tâche \u6f22 one";
    ASSERT_TRUE(PutBytes(nullptr, CF_UNICODETEXT,
                         {reinterpret_cast<const BYTE*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t)}));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdWString(), text);
    QGuiApplication::clipboard()->setText(QStringLiteral("from the desktop"));
    const auto read = GetBytes(nullptr, CF_UNICODETEXT, kNoLimit);
    ASSERT_TRUE(read);
    // Building a string from the bare pointer relies on the terminator that the read adds to the
    // desktop's text.
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(read->data())), L"from the desktop");
}

} // namespace
