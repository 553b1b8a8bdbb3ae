// Reading .xls files through the reader child: its replies, and how a child that
// crashes, hangs or answers nonsense is reported while the session stays as it was.

#include "platform/spread/files/ExcelExchange.h"
#include "platform/spread/files/XlsReply.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace rux::spread {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    // Each char is converted to an unsigned byte, so "\x80" becomes 0x80 even where char is
    // signed.
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

using namespace std::string_literals;

// The length is given explicitly, so the string takes the whole array and does not stop at a zero
// byte.
const std::string kMagic(kXlsReplyMagic, sizeof kXlsReplyMagic);

TEST(XlsReaderTest, RepliesAreReadAndDamagedOnesRefused)
{
    // A number travels as the eight raw bytes of a double in the machine's own byte order.
    std::string half(8, '\0');
    double value = 0.5;
    std::memcpy(half.data(), &value, sizeof value);
    // Rows and columns count from 0 in the reply and from 1 in the session: "N\x00\x01" is row 1,
    // column 2. Texts follow their length. The s suffix keeps the zero bytes, and the literals are
    // split so that a hex escape does not swallow letters such as the "Da" of "Data".
    const std::string good = kMagic +
                             "S\x04"s
                             "Data"s
                             "N\x00\x01"s +
                             half +
                             "T\x01\x00\x02hi"s
                             "D\x02\x00\x0a"s
                             "2023-03-01"s +
                             "S\x02"s
                             "Ok"s
                             "E"s;
    ExcelImportSession session;
    std::wstring error;
    ASSERT_TRUE(ReadXlsReply(Bytes(good), &session, &error)) << std::string(error.begin(), error.end());
    ASSERT_EQ(session.sheets.size(), 2u);
    const ImportedSheet& data = session.sheets[0];
    EXPECT_EQ(data.name, L"Data"s);
    ASSERT_EQ(data.cells.size(), 3u);
    EXPECT_EQ(data.cells[0].col, 2);
    EXPECT_EQ(data.cells[0].row, 1);
    EXPECT_EQ(data.cells[0].value, CellValue::FromNumber(0.5));
    EXPECT_EQ(data.cells[1].value, CellValue::FromText(L"hi"s));
    EXPECT_TRUE(data.cells[2].isDate);
    // The date text 2023-03-01 becomes its day number, 44986.
    EXPECT_EQ(data.cells[2].value, CellValue::FromNumber(44986));

    // Row and column numbers carry seven bits per byte, lowest first. So 80 80 40 is row 64 *
    // 16384 = 1048576 and 80 80 01 is column 16384, each the first one past the end when counting
    // from 0. The length 7F announces 127 bytes where only two follow.
    struct Case {
        std::string what;
        std::string reply;
        std::wstring why;
    } cases[] = {
        {"no magic"s, "hello"s, L"no answer"s},
        {"cut short"s,
         kMagic + "S\x04"s
                  "Da"s,
         L"damaged"s},
        {"no end"s,
         kMagic + "S\x01"s
                  "A"s,
         L"cut short"s},
        {"a cell before any sheet"s, kMagic + "N\x00\x00"s + half + "E"s, L"outside any sheet"s},
        {"a row beyond a sheet"s,
         kMagic + "S\x01"s
                  "A"s
                  "T\x80\x80\x40\x00\x01x"s
                  "E"s,
         L"outside any sheet"s},
        {"a column beyond a sheet"s,
         kMagic + "S\x01"s
                  "A"s
                  "T\x00\x80\x80\x01\x01x"s
                  "E"s,
         L"outside any sheet"s},
        {"a text longer than the reply"s,
         kMagic + "S\x7f"s
                  "A"s
                  "E"s,
         L"damaged"s},
        {"an unknown item"s,
         kMagic + "S\x01"s
                  "A"s
                  "Q\x00\x00"s
                  "E"s,
         L"damaged"s},
        {"bytes after the end"s,
         kMagic + "S\x01"s
                  "A"s
                  "E"s
                  "E"s,
         L"past its end"s},
        {"the reader's own refusal"s,
         kMagic + "F\x07"s
                  "damaged"s,
         L"damaged"s},
    };
    for (const Case& item : cases) {
        error.clear();
        EXPECT_FALSE(ReadXlsReply(Bytes(item.reply), &session, &error)) << item.what;
        EXPECT_NE(error.find(item.why), std::wstring::npos)
            << item.what << ": " << std::string(error.begin(), error.end());
        // The session still holds the two sheets of the good reply, so a refused reply must not
        // have cleared or extended it.
        EXPECT_EQ(session.sheets.size(), 2u) << item.what;
    }
}

class XlsChildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs that go on at the same time out of each other's folders.
        folder = std::filesystem::temp_directory_path() / ("xlschild-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "book.xls") << "not really";
    }
    void TearDown() override
    {
        // The reader settings are shared by the whole process, so they go back to their defaults
        // before another test runs.
        XlsReader() = XlsReaderSettings{};
        std::filesystem::remove_all(folder);
    }

    // A stand-in for the reader child: a shell script.
    std::filesystem::path Script(const std::string& name, const std::string& body)
    {
        std::filesystem::path path = folder / name;
        // The temporary stream closes at the end of this statement. That matters because Linux
        // refuses to run a file that is still open for writing. The file is created without
        // execute permission, hence the chmod that follows.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0755);
        return path;
    }

    std::filesystem::path folder;
};

TEST_F(XlsChildTest, ChildrenThatCrashHangOrFailAreReportedAndTheSessionKept)
{
    ExcelImportSession session;
    session.sheets.push_back(ImportedSheet{L"kept", {}});
    // In the hanging script, exec replaces the shell with sleep, so stopping the child stops the
    // sleep itself and leaves no process behind. In the crashing one, $$ is the shell's own
    // process id. The empty path of the last case selects the real reader.
    struct Case {
        const char* what;
        std::filesystem::path program;
        const wchar_t* why;
    } cases[] = {
        {"crashes", Script("crash.sh", "kill -SEGV $$"), L"stopped on the damaged file (signal 11)"},
        {"hangs", Script("hang.sh", "exec sleep 30"), L"took longer than 200 ms"},
        {"fails", Script("fail.sh", "exit 3"), L"failed (exit status 3)"},
        {"answers nonsense", Script("nonsense.sh", "echo hello"), L"no answer"},
        {"is missing", folder / "missing", L"does not start"},
        {"is the real reader, on a file that is no .xls", {}, L"not a readable .xls workbook"},
    };
    for (const Case& item : cases) {
        XlsReader().program = item.program;
        // The limit is far below the 30 seconds of the hanging script, yet the other children, the
        // real reader included, must answer within it too.
        XlsReader().milliseconds = 200;
        std::wstring error;
        EXPECT_FALSE(ReadXls(folder / "book.xls", &session, &error)) << item.what;
        EXPECT_NE(error.find(item.why), std::wstring::npos)
            << item.what << ": " << std::string(error.begin(), error.end());
        ASSERT_EQ(session.sheets.size(), 1u) << item.what;
        EXPECT_EQ(session.sheets[0].name, L"kept") << item.what;
    }
}

} // namespace
} // namespace rux::spread
