// The resource-pool path a document names is data: opening and saving the
// document never write a file the user did not choose, and the user is asked
// once before a save may update a real pool file.

#include "app/shell/tests/ShellFixture.h"

#include <QApplication>

#include <fstream>
#include <iterator>
#include <optional>

#include <sys/stat.h>

namespace rux::shell::testing {

namespace {

// Gives nullopt for whatever is not a regular file, so a missing file and a named pipe look the
// same here. The check comes before the open because reading a pipe without a writer would block
// the test.
std::optional<std::string> Content(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::filesystem::path& file, const std::string& text)
{
    // Binary mode keeps the bytes as given, so a later comparison sees no changed line ends.
    std::ofstream(file, std::ios::binary) << text;
}

// A plain document whose resource pool is the path.
void WriteDocument(const std::filesystem::path& file, const std::filesystem::path& pool)
{
    WriteText(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project name=\"Plan\"><ResourcesPoolPath>" +
                        pool.string() +
                        "</ResourcesPoolPath><tasks><task id=\"1\" name=\"Move\"/></tasks>"
                        "<resources><resource id=\"1\" name=\"Ann\"/></resources></project>");
}

// The document is written in UTF-16LE; the texts here are ASCII.
std::string Utf16Le(const std::string& text)
{
    std::string bytes;
    // Adds a zero byte after each character: "Ann" becomes A 0 n 0 n 0. The zero is given as a
    // character in a list, because a C string would end at it.
    for (char c : text)
        bytes += {c, '\0'};
    return bytes;
}

std::wstring PoolPath(RuxGanttDisplayApplication& central)
{
    CComBSTR path;
    central.get_ResourcesPoolPath(&path);
    return path.m_str ? std::wstring(path.m_str) : std::wstring();
}

// The pool holds Ben but not Ann, who exists only in the document, so finding Ann in the file
// later proves that the save updated it.
constexpr const char* kPoolFile = "<?xml version=\"1.0\"?><Root xmlns=\"Parameters\"><Calendars/>"
                                  "<Resource name=\"Ben\"/></Root>";

} // namespace

TEST_F(ShellTest, APoolPathFromADocumentIsWrittenOnlyAfterTheUserAgreed)
{
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    enum class Target { Text, Missing, Pipe, Pool };
    struct Row {
        const char* what;
        Target target;
        std::deque<int> answers;
        bool question; // asked whether saves may update the pool; otherwise told it cannot be used
        bool written;
    };
    // Only a real pool file leads to a question, so the first three rows supply no answer; for
    // them the single message is a notice.
    const Row rows[] = {
        {"a dot file", Target::Text, {}, false, false},
        {"a missing file", Target::Missing, {}, false, false},
        {"a named pipe", Target::Pipe, {}, false, false},
        {"a pool file, declined", Target::Pool, {IDNO}, true, false},
        {"a pool file, agreed", Target::Pool, {IDYES}, true, true},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The number is raised here and used again for the document, giving target1 with
        // plan1.xml. Fresh names matter because mkfifo fails on a path that already exists.
        const std::filesystem::path target = TempFile("target" + std::to_string(++index));
        const std::filesystem::path document = TempFile("plan" + std::to_string(index) + ".xml");
        switch (row.target) {
        case Target::Text: WriteText(target, "export SECRET=1\n"); break;
        case Target::Missing: break;
        // Opening a pipe that has no other end normally blocks, so the mere end of this row shows
        // that the program did not wait on it.
        case Target::Pipe: ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0); break;
        case Target::Pool: WriteText(target, kPoolFile); break;
        }
        const std::optional<std::string> before = Content(target);
        WriteDocument(document, target);

        dialogs.messages.clear();
        dialogs.answers = row.answers;
        ASSERT_EQ(Central().OpenFile(document.wstring()), S_OK);
        QApplication::processEvents();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].find(target.wstring()), std::wstring::npos);
        // The question mark is what tells a question from a notice, so this check depends on the
        // wording of the messages.
        EXPECT_EQ(dialogs.messages[0].find(L"?") != std::wstring::npos, row.question) << dialogs.messages[0];
        // The path stays the document's, as text.
        EXPECT_EQ(PoolPath(Central()), target.wstring());
        // The agreed row is left out: once the user has said yes, this test does not settle
        // whether the file changes at the open or at the save.
        if (!row.written) {
            EXPECT_EQ(Content(target), before) << "the open writes nothing";
        }

        ASSERT_EQ(Central().Files().OnFileSave(), S_OK);
        // The count is still 1 after the save, so the answer given at the open holds and is not
        // asked for again.
        EXPECT_EQ(dialogs.messages.size(), 1u) << "asked or told once";
        if (row.written) {
            const std::optional<std::string> after = Content(target);
            ASSERT_TRUE(after.has_value());
            EXPECT_NE(after, before);
            EXPECT_NE(after->find("Ann"), std::string::npos);
        } else {
            EXPECT_EQ(Content(target), before);
            // Needed besides the content, which is nullopt for the pipe whether it still exists or
            // not. The missing file must not have been created and the others must not have been
            // removed.
            EXPECT_EQ(std::filesystem::exists(target), row.target != Target::Missing);
        }
        const std::optional<std::string> saved = Content(document);
        ASSERT_TRUE(saved.has_value());
        // Whatever the answer was, the saved document keeps the path. It is searched as UTF-16LE
        // bytes because the file is read back as raw bytes.
        EXPECT_NE(saved->find(Utf16Le("<ResourcesPoolPath>" + target.string() + "</ResourcesPoolPath>")),
                  std::string::npos);
    }
}

} // namespace rux::shell::testing
