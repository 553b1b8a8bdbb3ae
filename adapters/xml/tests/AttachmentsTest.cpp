// The attached files of the open document: working copies in the adapter's
// own folder, stored in and restored from documents, names that stay in
// their folder, and saves that fail rather than lose a file.

#include "adapters/xml/tests/AdapterTestSupport.h"

#include "common/files/AttachmentFiles.h"
#include "common/files/WidePath.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

#include <algorithm>
#include <set>

using rux::common::GetUserAttachmentsFolder;
using rux::common::PathFromWide;
using rux::common::WideFromPath;

namespace rux::xmladapter {

namespace fs = std::filesystem;

namespace {

// Every file below the per-user attachments folder, by name relative to it.
std::set<std::string> AttachmentFiles()
{
    std::set<std::string> files;
    const fs::path root = PathFromWide(GetUserAttachmentsFolder());
    // With the error code, a root folder that does not exist gives an empty set instead of an
    // exception. The paths keep their subfolders, so equal file names in different folders remain
    // separate entries here.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root, error))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), root).string());
    return files;
}

// Drops the folders so that tests can compare plain names. Equal names from different folders fall
// together, which is why tests that count copies use the size of the full set.
std::set<std::string> FileNames(const std::set<std::string>& paths)
{
    std::set<std::string> names;
    for (const std::string& path : paths)
        names.insert(fs::path(path).filename().string());
    return names;
}

// The index counts from 0 and must exist, as callers use the result without checking it.
CComPtr<IAttachment> AttachmentOf(ITask* task, LONG index)
{
    CComPtr<IAttachments> list;
    CComPtr<IAttachment> attachment;
    task->get_Attachments(&list);
    list->Item(index, &attachment);
    return attachment;
}

LONG AttachmentCount(ITask* task)
{
    CComPtr<IAttachments> list;
    // The count stays -1 if the model gives none, so a failure cannot pass for an empty list.
    LONG count = -1;
    task->get_Attachments(&list);
    list->get_Count(&count);
    return count;
}

// Fetches an attachment's content the way a user would, through the adapter's save command, which
// finds it by task ID and index. The command's result is not checked; the callers compare the
// bytes instead.
std::string SavedCopy(IGanttAdapter* adapter, ITask* task, LONG index, const fs::path& target)
{
    LONG id = 0;
    task->get_ID(&id);
    adapter->AttachmentSaveAs(id, index, CComBSTR(WideFromPath(target)));
    const std::vector<std::uint8_t> bytes = ReadBytes(target);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST_F(AdapterTest, SameNamesGetTheirOwnWorkingCopiesAndBothComeBack)
{
    CComPtr<ITask> first = AddTask(0, L"first"), second = AddTask(0, L"second");
    // Both sources have the same file name but different content, so the content tells later which
    // copy belongs to which task.
    Attach(first, "one/a.txt", "one", L"a.txt");
    Attach(second, "two/a.txt", "two", L"a.txt");
    EXPECT_EQ(FileNames(AttachmentFiles()), (std::set<std::string>{"a.txt", "a (2).txt"}));

    // Renaming to the name it has moves the copy to a new free name.
    ASSERT_EQ(AttachmentOf(first, 0)->Rename(CComBSTR(L"a.txt")), S_OK);
    // The new name is chosen while the old copy still holds "a.txt" and the other task holds "a
    // (2).txt", so the first free one is "a (3).txt". Only then does "a.txt" go.
    EXPECT_EQ(FileNames(AttachmentFiles()), (std::set<std::string>{"a (2).txt", "a (3).txt"}));

    // The second round saves the project that the first round read back, so the attachments pass
    // through the package and then through the plain form.
    for (const char* name : {"plan.rux3", "plan.xml"}) {
        ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText(name))), S_OK) << name;
        ASSERT_EQ(host->Open(PathText(name)), S_OK) << name;
        // Opening replaces the project, so the tasks are fetched again from the tree by ID; the
        // earlier pointers belong to the old content.
        CComPtr<ITask> firstRead, secondRead;
        host->Tree()->GetTask(1, &firstRead);
        host->Tree()->GetTask(2, &secondRead);
        ASSERT_TRUE(firstRead && secondRead);
        EXPECT_EQ(SavedCopy(host->Adapter(), firstRead, 0, folder / "copy1"), "one") << name;
        EXPECT_EQ(SavedCopy(host->Adapter(), secondRead, 0, folder / "copy2"), "two") << name;
    }
}

TEST_F(AdapterTest, APackageWithoutOneAttachmentOpensWithTheOthers)
{
    CComPtr<ITask> first = AddTask(0, L"first"), second = AddTask(0, L"second");
    Attach(first, "a.txt", "kept", L"a.txt");
    Attach(second, "b.txt", "lost", L"b.txt");
    CComBSTR lostId;
    // The package names an attachment's entry by the attachment's ID and not by its file name, so
    // the ID is what finds the entry to leave out.
    AttachmentOf(second, 0)->get_ID(&lostId);
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("whole.rux3"))), S_OK);

    // The same package without the second file.
    rux::zip::ZipReader whole;
    rux::zip::ZipWriter damaged;
    ASSERT_TRUE(whole.Open(folder / "whole.rux3"));
    ASSERT_TRUE(damaged.Create(folder / "damaged.rux3"));
    const std::string lostEntry = "rux_attachments/" + PathFromWide(lostId.m_str).string();
    // The remaining entries are copied unchanged, so the document inside still lists the
    // attachment whose file is gone.
    for (const std::string& entry : whole.EntryNames()) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(whole.ReadEntry(entry, &bytes));
        if (entry != lostEntry) {
            ASSERT_TRUE(damaged.AddEntry(entry, bytes));
        }
    }
    ASSERT_TRUE(damaged.Commit());

    // The code is neither S_OK nor the E_FAIL of a refused document. It has the failure bit set,
    // so FAILED is true for it although the project is loaded.
    EXPECT_EQ(host->Open(PathText("damaged.rux3")), HRESULT(0x80000301));
    CComPtr<ITask> firstRead, secondRead;
    host->Tree()->GetTask(1, &firstRead);
    host->Tree()->GetTask(2, &secondRead);
    ASSERT_TRUE(firstRead && secondRead);
    EXPECT_EQ(AttachmentCount(firstRead), 1);
    // The attachment without a file is dropped from its task; it does not stay behind as an empty
    // entry.
    EXPECT_EQ(AttachmentCount(secondRead), 0);
    EXPECT_EQ(SavedCopy(host->Adapter(), firstRead, 0, folder / "copy"), "kept");
}

TEST_F(AdapterTest, AttachmentNamesFromAFileStayInTheAttachmentsFolder)
{
    // The five names stand for five cases: a path that climbs, an absolute path, a name that is
    // nothing but "..", an attachment without data and one whose data cannot be decoded.
    const std::string document = R"(<project><tasks><task id="1" name="t">
  <attachments>
    <attachment file_name="{1}" attachment_name="../../escaped.txt" data="b3V0c2lkZQ=="/>
    <attachment file_name="{2}" attachment_name="/tmp/absolute.txt" data="YWJz"/>
    <attachment file_name="{3}" attachment_name=".." data="ZG90cw=="/>
    <attachment file_name="{4}" attachment_name="empty.txt"/>
    <attachment file_name="{5}" attachment_name="damaged.txt" data="#not base64#"/>
  </attachments>
</task></tasks></project>)";
    WriteBytes(folder / "names.xml", document);
    EXPECT_EQ(host->Open(PathText("names.xml")), HRESULT(0x80000301)) << "the damaged data is not restored";
    const std::set<std::string> files = AttachmentFiles();
    // Only the last part of a path is kept, so "../../escaped.txt" becomes "escaped.txt". The name
    // ".." leaves nothing usable and is replaced by "attachment". Missing data makes an empty
    // file, while damaged data makes none.
    EXPECT_EQ(FileNames(files), (std::set<std::string>{"escaped.txt", "absolute.txt", "attachment", "empty.txt"}));
    // FileNames has looked at the last part only; here the whole path below the attachments folder
    // is checked.
    for (const std::string& file : files)
        EXPECT_EQ(file.find(".."), std::string::npos) << file;
    EXPECT_FALSE(fs::exists(PathFromWide(GetUserAttachmentsFolder()) / ".." / ".." / "escaped.txt"));
    CComPtr<ITask> task;
    host->Tree()->GetTask(1, &task);
    // The damaged attachment is last in the document, so dropping it does not shift the others:
    // index 0 is still the climbing name and index 3 the one without data.
    ASSERT_EQ(AttachmentCount(task), 4);
    EXPECT_EQ(SavedCopy(host->Adapter(), task, 0, folder / "copy0"), "outside");
    EXPECT_EQ(SavedCopy(host->Adapter(), task, 3, folder / "copy3"), "");
}

TEST_F(AdapterTest, WorkingCopiesSurviveAnotherConnectionAndGoWithTheAdapter)
{
    CComPtr<ITask> task = AddTask(0, L"t");
    Attach(task, "a.txt", "content", L"a.txt");
    ASSERT_EQ(AttachmentFiles().size(), 1u);

    // A second adapter (the template export connects one) leaves this one's copies alone.
    CComPtr<IDispatch> other;
    {
        CComPtr<IGanttAdapter> second;
        ASSERT_EQ(CoCreateInstance(MakeGuid("1A0A6249-8009-48AF-9B5F-F1C3E7476CC4"), nullptr, CLSCTX_INPROC_SERVER,
                                   IGanttAdapter::iid, reinterpret_cast<void**>(&second)),
                  S_OK);
        ASSERT_EQ(second->Connect(host->Document()), S_OK);
        ASSERT_EQ(second->FileExport(0, CComBSTR(PathText("export.rux3")), VARIANT_FALSE), S_OK);
        // The second adapter is disconnected here and released at the end of the block, so its own
        // clean-up is over before the copies are counted.
        second->Disconnect();
    }
    EXPECT_EQ(AttachmentFiles().size(), 1u);
    // A save needs the content of the working copy, so its success shows that the copy is still
    // there and not only listed.
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("plan.rux3"))), S_OK);

    // Deleting the attachment deletes its copy; destroying the adapter deletes the rest.
    Attach(task, "b.txt", "other", L"b.txt");
    ASSERT_EQ(AttachmentFiles().size(), 2u);
    CComPtr<IAttachments> list;
    task->get_Attachments(&list);
    // Index 0 is "a.txt", the first one attached; the copy of "b.txt" must stay.
    ASSERT_EQ(list->Remove(0), S_OK);
    EXPECT_EQ(FileNames(AttachmentFiles()), std::set<std::string>{"b.txt"});
    // The variables task and list still hold references here, so the copies go with the adapter
    // and do not wait for the last user of the model.
    host.reset();
    EXPECT_TRUE(AttachmentFiles().empty());
}

TEST_F(AdapterTest, ASaveThatCannotStoreAFileFailsAndKeepsTheOldFile)
{
    CComPtr<ITask> task = AddTask(0, L"t");
    Attach(task, "a.txt", "content", L"a.txt");
    for (const char* name : {"plan.rux3", "plan.xml"})
        ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText(name))), S_OK);
    // The bytes of both good files are kept for comparison after the failed saves.
    const std::vector<std::uint8_t> package = ReadBytes(folder / "plan.rux3"), plain = ReadBytes(folder / "plan.xml");

    // The working copy disappears behind the adapter's back.
    for (const std::string& file : AttachmentFiles())
        fs::remove(PathFromWide(GetUserAttachmentsFolder()) / file);
    // The extra task makes the project differ from what was saved, so a file that had been
    // overwritten would show up in the byte comparison.
    AddTask(0, L"changed");
    for (const char* name : {"plan.rux3", "plan.xml"}) {
        EXPECT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText(name))), E_FAIL) << name;
        EXPECT_EQ(TakeErrorText(), L"Failed to save document.") << name;
    }
    EXPECT_EQ(ReadBytes(folder / "plan.rux3"), package);
    EXPECT_EQ(ReadBytes(folder / "plan.xml"), plain);
    std::vector<std::string> left;
    // The iterator does not descend, so the "sources" folder made by Attach counts as one name.
    // The order of entries is unspecified, hence the sort before comparing.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"plan.rux3", "plan.xml", "sources"})) << "no temporary file is left";
}

TEST_F(AdapterTest, AnAttachmentWhoseSourceIsMissingIsRefused)
{
    CComPtr<ITask> task = AddTask(0, L"t");
    CComPtr<IAttachments> list;
    CComPtr<IAttachment> attachment;
    task->get_Attachments(&list);
    // Any failure code will do. What matters is that the refusal leaves neither an entry in the
    // task's list nor a file in the attachments folder.
    EXPECT_TRUE(FAILED(list->Add(CComBSTR(PathText("nothing.txt")), CComBSTR(L"nothing.txt"), &attachment)));
    EXPECT_EQ(AttachmentCount(task), 0);
    EXPECT_TRUE(AttachmentFiles().empty());
}

} // namespace rux::xmladapter
