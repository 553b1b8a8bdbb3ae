// What the program lets a user write, it reads back: a note as long as a
// document holds opens again; a longer one is refused by the model; any other
// text the reader would refuse stops the save, naming it, and leaves the old
// file as it was; an attachment's file in a plain document is no text.

#include "adapters/xml/tests/AdapterTestSupport.h"

#include "adapters/xml/ReadBounds.h"

#include <functional>

namespace rux::xmladapter {

namespace {

using rux::common::StoredTextLength;

// A note of exactly `stored` characters as a document holds them: lines ended
// by carriage return and line feed, the returns not counted.
std::wstring NoteOfStoredLength(std::size_t stored)
{
    const std::wstring line = L"a line\r\n";
    const std::size_t lines = stored / (2 * StoredTextLength(line));
    std::wstring note;
    note.reserve(stored + lines);
    for (std::size_t index = 0; index < lines; ++index)
        note += line;
    note.append(stored - lines * StoredTextLength(line), L'x');
    return note;
}

std::string NarrowText(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

LONG IdOf(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

std::wstring NotesOf(ITask* task)
{
    CComBSTR notes;
    task->get_Notes(&notes);
    return notes.m_str ? std::wstring(notes.m_str, notes.Length()) : std::wstring();
}

} // namespace

TEST_F(AdapterTest, ANoteAsLongAsADocumentHoldsOpensAgain)
{
    const std::wstring note = NoteOfStoredLength(kMaxTextLength);
    ASSERT_GT(note.size(), kMaxTextLength);
    CComPtr<ITask> task = AddTask(0, L"noted");
    ASSERT_EQ(task->put_Notes(CComBSTR(note.c_str())), S_OK) << NarrowText(TakeErrorText());
    const LONG id = IdOf(task);
    for (const char* name : {"long.rux3", "long.xml"}) {
        ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText(name))), S_OK) << NarrowText(TakeErrorText());
        ASSERT_EQ(host->Open(PathText(name)), S_OK) << name << ": " << NarrowText(TakeErrorText());
        CComPtr<ITask> read;
        ASSERT_EQ(host->Tree()->GetTask(id, &read), S_OK) << name;
        EXPECT_TRUE(NotesOf(read) == note) << name;
    }
}

TEST_F(AdapterTest, ANoteLongerThanADocumentHoldsIsRefusedNamingTheLimit)
{
    CComPtr<ITask> task = AddTask(0, L"noted");
    ASSERT_EQ(task->put_Notes(CComBSTR(L"kept")), S_OK);
    // One character more, counted as a document counts them; a picture's text as a whole line.
    const std::wstring notes[] = {NoteOfStoredLength(kMaxTextLength + 1),
                                  L"{\\rtf1{\\pict\\pngblip " + std::wstring(kMaxTextLength, L'0') + L"}}"};
    for (const std::wstring& note : notes) {
        EXPECT_EQ(task->put_Notes(CComBSTR(note.c_str())), E_INVALIDARG);
        EXPECT_NE(TakeErrorText().find(L"at most 1048576 characters"), std::wstring::npos);
        EXPECT_EQ(NotesOf(task), L"kept");
    }
}

TEST_F(AdapterTest, ASaveThatCouldNotBeReadBackIsRefusedAndTheFileKept)
{
    const std::wstring longText(kMaxTextLength + 1, L'n');
    const struct {
        const char* what;
        std::function<void(ITask*)> lengthen;
        const wchar_t* named; // what the message names
    } cases[] = {
        {"name", [&](ITask* task) { task->put_Name(CComBSTR(longText.c_str())); }, L"The name of task "},
        {"attribute",
         [&](ITask* task) {
             CComPtr<IAttributes> attributes;
             task->get_Attributes(&attributes);
             attributes->SetAttribute(CComBSTR(L"big"), CComBSTR(longText.c_str()));
         },
         L"The value of task "},
        {"description",
         [&](ITask*) {
             CComPtr<IDocumentProperties> properties;
             host->Document()->get_Properties(&properties);
             properties->put_Description(CComBSTR(longText.c_str()));
         },
         L"A text (description) of the document "},
    };
    for (const auto& c : cases) {
        host->Tree()->DeleteAllTasks();
        CComPtr<IDocumentProperties> properties;
        host->Document()->get_Properties(&properties);
        properties->put_Description(CComBSTR(L""));
        CComPtr<ITask> task = AddTask(0, L"short");
        for (const char* name : {"kept.rux3", "kept.xml"}) {
            ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText(name))), S_OK) << TakeErrorText();
            const std::vector<std::uint8_t> before = ReadBytes(folder / name);
            c.lengthen(task);
            EXPECT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText(name))), E_FAIL) << c.what << " " << name;
            const std::wstring error = TakeErrorText();
            EXPECT_EQ(error.rfind(std::wstring(L"Failed to save document.\n") + c.named, 0), 0u)
                << c.what << " " << name << ": " << NarrowText(error);
            EXPECT_NE(error.find(L"longer than 1048576 characters"), std::wstring::npos) << c.what;
            EXPECT_TRUE(ReadBytes(folder / name) == before) << c.what << " " << name;
            // The file left in place opens, and the next form starts from what it holds.
            const LONG id = IdOf(task);
            ASSERT_EQ(host->Open(PathText(name)), S_OK) << c.what << " " << name;
            task.Release();
            ASSERT_EQ(host->Tree()->GetTask(id, &task), S_OK);
        }
    }
}

// A package whose document is larger than one piece written at a time: the document goes into the
// package as it is written and reads back whole; a save refused after pieces of it were written leaves
// the old file as it was.
TEST_F(AdapterTest, ADocumentWrittenIntoItsPackageInPiecesReadsBackWhole)
{
    const std::wstring note = NoteOfStoredLength(kMaxTextLength);
    std::vector<LONG> ids;
    for (int task = 0; task < 4; ++task) {
        CComPtr<ITask> noted = AddTask(0, (L"noted " + std::to_wstring(task)).c_str());
        ASSERT_EQ(noted->put_Notes(CComBSTR(note.c_str())), S_OK);
        ids.push_back(IdOf(noted));
    }
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("pieces.rux3"))), S_OK) << NarrowText(TakeErrorText());
    const std::vector<std::uint8_t> saved = ReadBytes(folder / "pieces.rux3");
    ASSERT_EQ(host->Open(PathText("pieces.rux3")), S_OK) << NarrowText(TakeErrorText());
    for (LONG id : ids) {
        CComPtr<ITask> read;
        ASSERT_EQ(host->Tree()->GetTask(id, &read), S_OK);
        EXPECT_TRUE(NotesOf(read) == note) << id;
    }
    CComPtr<ITask> last = AddTask(0, L"last");
    last->put_Name(CComBSTR(std::wstring(kMaxTextLength + 1, L'n').c_str()));
    EXPECT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("pieces.rux3"))), E_FAIL);
    EXPECT_NE(TakeErrorText().find(L"longer than 1048576 characters"), std::wstring::npos);
    EXPECT_TRUE(ReadBytes(folder / "pieces.rux3") == saved);
}

TEST_F(AdapterTest, AnAttachmentInAPlainDocumentIsNoText)
{
    // Its base64 text is longer than a text may be.
    std::string content(900 * 1024, '\0');
    for (std::size_t index = 0; index < content.size(); ++index)
        content[index] = char(index * 7919 % 251);
    CComPtr<ITask> task = AddTask(0, L"attached");
    Attach(task, "big.bin", content, L"big.bin");
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("attached.xml"))), S_OK) << TakeErrorText();
    const LONG id = IdOf(task);
    ASSERT_EQ(host->Open(PathText("attached.xml")), S_OK) << NarrowText(TakeErrorText());
    CComPtr<ITask> read;
    ASSERT_EQ(host->Tree()->GetTask(id, &read), S_OK);
    CComPtr<IAttachments> attachments;
    LONG count = 0;
    read->get_Attachments(&attachments);
    attachments->get_Count(&count);
    EXPECT_EQ(count, 1);
}

} // namespace rux::xmladapter
