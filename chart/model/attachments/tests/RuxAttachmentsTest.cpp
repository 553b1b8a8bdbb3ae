/*
 * Pins down the contract of the attachment list and its attachments as clients see it. Calls go
 * through the COM interfaces, the recording sink logs the notices it gets with task ID and index,
 * and FakeTask counts change announcements, so a test can tell refused, silent and announced
 * operations apart. Setting sinks.attachmentResult makes the sink refuse. Several tests clear the
 * log, and where needed the counter, after their setup so that only the calls under test remain.
 */
#include "chart/model/attachments/tests/AttachmentTestSupport.h"

#include "chart/model/core/tests/RecordingModelSinks.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/dispatch/EnumVariant.h"
#include "platform/oleaut/variant/Variant.h"

#include <gtest/gtest.h>

#include <cwctype>

namespace rux::model {

namespace {

class RuxAttachmentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        task.sink = &sinks;
        list = task.List();
        // A fatal failure in SetUp skips the test body, so no test runs with a null list.
        ASSERT_TRUE(list);
    }

    CComPtr<IAttachment> Add(const wchar_t* path, const wchar_t* name)
    {
        CComPtr<IAttachment> attachment;
        EXPECT_EQ(list->Add(CComBSTR(path), CComBSTR(name), &attachment), S_OK);
        return attachment;
    }

    LONG Count() const
    {
        LONG count = -1;
        EXPECT_EQ(list->get_Count(&count), S_OK);
        return count;
    }

    static std::wstring IdOf(IAttachment* attachment)
    {
        CComBSTR id;
        EXPECT_EQ(attachment->get_ID(&id), S_OK);
        return WideText(id);
    }

    static std::wstring NameOf(IAttachment* attachment)
    {
        CComBSTR name;
        EXPECT_EQ(attachment->get_FileName(&name), S_OK);
        return WideText(name);
    }

    // Declared so that list goes first, then the task it counts its references on, then the sink
    // the task points to.
    RecordingModelSinks sinks;
    FakeTask task;
    CComPtr<IAttachments> list;
};

// Accepts only {8-4-4-4-12} with capital hex digits: 32 digits, 4 hyphens and 2 braces make 38
// characters. With the brace at 0 and eight digits at 1 to 8, the first hyphen falls on index 9,
// then 14, 19 and 24.
bool IsRegistryFormGuid(const std::wstring& text)
{
    if (text.size() != 38 || text.front() != L'{' || text.back() != L'}')
        return false;
    for (std::size_t i = 1; i < 37; ++i) {
        bool hyphen = i == 9 || i == 14 || i == 19 || i == 24;
        bool digit = std::iswdigit(text[i]) || (text[i] >= L'A' && text[i] <= L'F');
        if (hyphen ? text[i] != L'-' : !digit)
            return false;
    }
    return true;
}

TEST_F(RuxAttachmentsTest, AddGivesEachAttachmentANewIdentityAndAnnouncesIt)
{
    CComPtr<IAttachment> first = Add(L"/home/u/a.txt", L"a.txt");
    CComPtr<IAttachment> second = Add(L"/home/u/b.txt", L"b.txt");
    ASSERT_TRUE(first && second);

    EXPECT_TRUE(IsRegistryFormGuid(IdOf(first))) << IdOf(first).size();
    EXPECT_TRUE(IsRegistryFormGuid(IdOf(second)));
    EXPECT_NE(IdOf(first), IdOf(second));
    EXPECT_EQ(NameOf(second), L"b.txt");
    // The 7 is FakeTask's id and the number after it the position in the list, which grows by one
    // with each Add.
    EXPECT_EQ(sinks.log, (std::vector<std::string>{"AddAttachment 7 0 /home/u/a.txt a.txt",
                                                   "AddAttachment 7 1 /home/u/b.txt b.txt"}));
    EXPECT_EQ(task.changes, 2);
    EXPECT_EQ(Count(), 2);

    CComPtr<IAttachment> item;
    ASSERT_EQ(list->Item(1, &item), S_OK);
    // Compares raw pointers: Item hands out the very object that Add returned.
    EXPECT_EQ(item.p, second.p);
}

TEST_F(RuxAttachmentsTest, AddIsRefusedWithoutSinkOrWhenTheSinkRefuses)
{
    CComPtr<IAttachment> attachment;
    task.sink = nullptr;
    EXPECT_EQ(list->Add(CComBSTR(L"/x/a.txt"), CComBSTR(L"a.txt"), &attachment), E_FAIL);

    task.sink = &sinks;
    sinks.attachmentResult = E_FAIL;
    EXPECT_EQ(list->Add(CComBSTR(L"/x/missing.txt"), CComBSTR(L"missing.txt"), &attachment), E_FAIL);

    EXPECT_EQ(attachment.p, nullptr);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(task.changes, 0);
    // The sink still refuses here, so E_POINTER rather than E_FAIL shows that the null result
    // pointer decides the answer.
    EXPECT_EQ(list->Add(CComBSTR(L"/x/a.txt"), CComBSTR(L"a.txt"), nullptr), E_POINTER);
}

// Display names become file names in the attachments folder: anything that
// could name another place is refused, by Add, Rename and FileName alike.
TEST_F(RuxAttachmentsTest, NamesThatLeaveTheFolderAreRefused)
{
    CComPtr<IAttachment> kept = Add(L"/x/a.txt", L"a.txt");
    sinks.Clear();
    // The last entry is built with an explicit length of 6, since a plain literal would end at the
    // embedded null and become the ordinary name a.
    const std::wstring hostile[] = {L"",
                                    L".",
                                    L"..",
                                    L"../a.txt",
                                    L"../../etc/passwd",
                                    L"/etc/passwd",
                                    L"sub/a.txt",
                                    L"..\\a.txt",
                                    L"C:\\a.txt",
                                    std::wstring(L"a\0.txt", 6)};
    for (const std::wstring& name : hostile) {
        SCOPED_TRACE(testing::Message() << "name of " << name.size() << " characters");
        CComBSTR text(name);
        CComPtr<IAttachment> added;
        EXPECT_EQ(list->Add(CComBSTR(L"/x/a.txt"), text, &added), E_INVALIDARG);
        EXPECT_EQ(kept->Rename(text), E_INVALIDARG);
        EXPECT_EQ(kept->put_FileName(text), E_INVALIDARG);
    }
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(NameOf(kept), L"a.txt");
    // Refusal comes before any notice, so the sink never learns of a bad name.
    EXPECT_TRUE(sinks.log.empty());

    // Dots count only when they are the whole name as . or ..; longer runs and dots inside a name
    // pass, as do spaces and letters beyond ASCII.
    for (const wchar_t* name : {L"..hidden", L"a..b.txt", L"report 2.txt", L"...", L"naïve.txt"}) {
        SCOPED_TRACE(testing::Message() << "plain name");
        EXPECT_EQ(kept->put_FileName(CComBSTR(name)), S_OK);
        EXPECT_EQ(NameOf(kept), name);
    }
}

TEST_F(RuxAttachmentsTest, RemoveAnnouncesFirstThenClosesTheGap)
{
    CComPtr<IAttachment> first = Add(L"/x/a.txt", L"a.txt");
    CComPtr<IAttachment> second = Add(L"/x/b.txt", L"b.txt");
    sinks.Clear();
    task.changes = 0;

    // The removed attachment is announced as index 0; second then moves from 1 to 0, so its Open
    // reports 0 as well.
    ASSERT_EQ(list->Remove(0), S_OK);
    ASSERT_EQ(second->Open(), S_OK);
    EXPECT_EQ(sinks.log, (std::vector<std::string>{"DeleteAttachment 7 0", "OpenAttachment 7 0"}));
    EXPECT_EQ(task.changes, 1);
    EXPECT_EQ(Count(), 1);

    // A removed attachment still answers its getters but acts no more.
    EXPECT_EQ(NameOf(first), L"a.txt");
    EXPECT_EQ(first->Open(), E_FAIL);
    EXPECT_EQ(first->SaveAs(CComBSTR(L"/x/copy.txt")), E_FAIL);
    EXPECT_EQ(first->Rename(CComBSTR(L"c.txt")), E_FAIL);

    // One attachment is left, so only index 0 is valid: 1 is the first position past the end and
    // -1 the first below.
    for (LONG index : {-1, 1, 5}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(list->Remove(index), E_INVALIDARG);
        CComPtr<IAttachment> item;
        EXPECT_EQ(list->Item(index, &item), E_INVALIDARG);
        EXPECT_EQ(item.p, nullptr);
    }
    EXPECT_EQ(Count(), 1);
}

TEST_F(RuxAttachmentsTest, RemoveByIdMatchesTheExactText)
{
    CComPtr<IAttachment> first = Add(L"/x/a.txt", L"a.txt");
    CComPtr<IAttachment> second = Add(L"/x/b.txt", L"b.txt");
    std::wstring id = IdOf(second);
    std::wstring lowered = id;
    for (wchar_t& c : lowered)
        c = wchar_t(std::towlower(c));
    // Were the ID all digits, lowering would change nothing and the next check would ask to remove
    // the real one.
    ASSERT_NE(lowered, id) << "a GUID text holds letters";

    // S_FALSE is a success code, so a caller who wants to know whether something was removed has
    // to compare with S_OK; SUCCEEDED is true either way.
    EXPECT_EQ(list->RemoveByID(CComBSTR(lowered)), S_FALSE);
    EXPECT_EQ(list->RemoveByID(CComBSTR(L"{00000000-0000-0000-0000-000000000000}")), S_FALSE);
    EXPECT_EQ(list->RemoveByID(nullptr), S_FALSE);
    EXPECT_EQ(Count(), 2);

    EXPECT_EQ(list->RemoveByID(CComBSTR(id)), S_OK);
    EXPECT_EQ(Count(), 1);
    CComPtr<IAttachment> left;
    ASSERT_EQ(list->Item(0, &left), S_OK);
    EXPECT_EQ(left.p, first.p);
}

// The sink hears the new name while the attachment still has the old one.
class RenameWatchingSinks : public RecordingModelSinks {
public:
    HRESULT RenameAttachment(LONG taskId, LONG index, BSTR newName) override
    {
        CComPtr<IAttachment> attachment;
        CComBSTR current;
        if (SUCCEEDED(list->Item(index, &attachment)) && SUCCEEDED(attachment->get_FileName(&current)))
            nameDuringNotice = WideText(current);
        return RecordingModelSinks::RenameAttachment(taskId, index, newName);
    }
    // Not owned; has to be set before the first rename, as the notice uses it unchecked.
    IAttachments* list = nullptr;
    std::wstring nameDuringNotice;
};

TEST_F(RuxAttachmentsTest, RenameAnnouncesBeforeStoringAndKeepsTheNameWhenRefused)
{
    RenameWatchingSinks watching;
    watching.list = list;
    task.sink = &watching;
    CComPtr<IAttachment> attachment = Add(L"/x/a.txt", L"a.txt");
    watching.Clear();

    ASSERT_EQ(attachment->Rename(CComBSTR(L"b.txt")), S_OK);
    EXPECT_EQ(watching.nameDuringNotice, L"a.txt");
    EXPECT_EQ(NameOf(attachment), L"b.txt");
    EXPECT_EQ(watching.log, std::vector<std::string>{"RenameAttachment 7 0 b.txt"});

    watching.attachmentResult = E_ACCESSDENIED;
    EXPECT_EQ(attachment->Rename(CComBSTR(L"c.txt")), E_ACCESSDENIED);
    EXPECT_EQ(NameOf(attachment), L"b.txt");
}

TEST_F(RuxAttachmentsTest, OpenAndSaveAsPassTheSinksAnswer)
{
    CComPtr<IAttachment> attachment = Add(L"/x/a.txt", L"a.txt");
    sinks.Clear();
    ASSERT_EQ(attachment->SaveAs(CComBSTR(L"/home/u/copy of a.txt")), S_OK);
    sinks.attachmentResult = E_ACCESSDENIED;
    EXPECT_EQ(attachment->Open(), E_ACCESSDENIED);
    EXPECT_EQ(attachment->SaveAs(CComBSTR(L"/readonly/a.txt")), E_ACCESSDENIED);
    // Refused before the sink is asked: four calls made, three lines in the log.
    EXPECT_EQ(attachment->SaveAs(CComBSTR(L"")), E_INVALIDARG);
    EXPECT_EQ(sinks.log, (std::vector<std::string>{"AttachmentSaveAs 7 0 /home/u/copy of a.txt", "OpenAttachment 7 0",
                                                   "AttachmentSaveAs 7 0 /readonly/a.txt"}));
}

TEST_F(RuxAttachmentsTest, PlainValuesChangeSilently)
{
    CComPtr<IAttachment> attachment = Add(L"/x/a.txt", L"a.txt");
    sinks.Clear();
    task.changes = 0;
    ASSERT_EQ(attachment->put_FileSize(1536), S_OK);
    // The two times differ in both their upper and lower 32 bits, so a value cut short or swapped
    // would show.
    ASSERT_EQ(attachment->put_TimeModified(0x01D9000000000001ull), S_OK);
    ASSERT_EQ(attachment->put_TimeCreated(0x01D8000000000002ull), S_OK);
    // Unlike Rename, put_FileName stores the name without a notice to the sink.
    ASSERT_EQ(attachment->put_FileName(CComBSTR(L"shown.txt")), S_OK);
    LONG size = 0;
    ULONGLONG modified = 0, created = 0;
    ASSERT_EQ(attachment->get_FileSize(&size), S_OK);
    ASSERT_EQ(attachment->get_TimeModified(&modified), S_OK);
    ASSERT_EQ(attachment->get_TimeCreated(&created), S_OK);
    EXPECT_EQ(size, 1536);
    EXPECT_EQ(modified, 0x01D9000000000001ull);
    EXPECT_EQ(created, 0x01D8000000000002ull);
    EXPECT_TRUE(sinks.log.empty());
    EXPECT_EQ(task.changes, 0);

    EXPECT_EQ(attachment->get_FileSize(nullptr), E_POINTER);
    EXPECT_EQ(attachment->get_TimeModified(nullptr), E_POINTER);
    EXPECT_EQ(attachment->get_TimeCreated(nullptr), E_POINTER);
    EXPECT_EQ(attachment->get_FileName(nullptr), E_POINTER);
    EXPECT_EQ(attachment->get_ID(nullptr), E_POINTER);
}

// The list shares its task's life: references go to the task, and an
// attachment that outlives the task no longer reaches it.
TEST(RuxAttachmentsLifetime, ListCountsOnTheTaskAndLetsGoOfItsAttachments)
{
    RecordingModelSinks sinks;
    // Declared outside the block so that it outlives the task and its list.
    CComPtr<IAttachment> survivor;
    {
        FakeTask task;
        task.sink = &sinks;
        ULONG before = task.references;
        CComPtr<IAttachments> list = task.List();
        // The list passes AddRef on to its task, so holding the list raises the task's count by
        // one.
        EXPECT_EQ(task.references, before + 1);
        ASSERT_EQ(list->Add(CComBSTR(L"/x/a.txt"), CComBSTR(L"a.txt"), &survivor), S_OK);
        CComQIPtr<IDispatch> dispatch(list);
        EXPECT_TRUE(dispatch);
    }
    sinks.Clear();
    // The task is gone, so acting fails, while the name is still answered from the attachment
    // itself.
    EXPECT_EQ(survivor->Open(), E_FAIL);
    CComBSTR name;
    ASSERT_EQ(survivor->get_FileName(&name), S_OK);
    EXPECT_EQ(WideText(name), L"a.txt");
    EXPECT_TRUE(sinks.log.empty());
}

TEST_F(RuxAttachmentsTest, EnumeratorWalksASnapshot)
{
    CComPtr<IAttachment> first = Add(L"/x/a.txt", L"a.txt");
    CComPtr<IAttachment> second = Add(L"/x/b.txt", L"b.txt");
    CComPtr<IUnknown> unknown;
    // Taken before the removal, so it still yields both attachments though the list holds one by
    // then.
    ASSERT_EQ(list->get__NewEnum(&unknown), S_OK);
    ASSERT_EQ(list->Remove(0), S_OK);

    CComQIPtr<IEnumVARIANT> enumerator(unknown);
    ASSERT_TRUE(enumerator);
    VARIANT items[3];
    // VariantClear runs over all three below, and the third is never filled, so each has to start
    // as VT_EMPTY.
    for (VARIANT& item : items)
        VariantInit(&item);
    ULONG fetched = 0;
    EXPECT_EQ(enumerator->Next(3, items, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(items[0].vt, VT_DISPATCH);
    // Compares COM identity, because the IDispatch pointer in the variant need not equal the
    // IAttachment pointer of the same object.
    EXPECT_TRUE(first.IsEqualObject(items[0].pdispVal));
    EXPECT_TRUE(second.IsEqualObject(items[1].pdispVal));
    for (VARIANT& item : items)
        VariantClear(&item);
}

TEST_F(RuxAttachmentsTest, LateBoundCallsReachTheMembers)
{
    CComPtr<IAttachment> attachment = Add(L"/x/a.txt", L"a.txt");
    CComQIPtr<IDispatch> listDispatch(list);
    CComQIPtr<IDispatch> attachmentDispatch(attachment);
    ASSERT_TRUE(listDispatch && attachmentDispatch);

    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(DispatchCall(listDispatch, 0x60020002, DISPATCH_PROPERTYGET, nullptr, 0, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 1);

    CComBSTR newName(L"b.txt");
    VARIANT name;
    VariantInit(&name);
    name.vt = VT_BSTR;
    // Borrows the string from newName, so name must not go through VariantClear, which would free
    // it a second time.
    name.bstrVal = newName;
    ASSERT_EQ(DispatchCall(attachmentDispatch, 0x6002000B, DISPATCH_METHOD, &name, 1, nullptr), S_OK);
    EXPECT_EQ(NameOf(attachment), L"b.txt");
}

TEST_F(RuxAttachmentsTest, TempFolderIsThePerUserAttachmentsFolderCreatedOnDemand)
{
    // Needs XDG_DATA_HOME to be set, as a path cannot be built from a null getenv result, and to
    // name a place whose Attachments folder may be deleted.
    std::filesystem::path expected =
        std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Kestrelway" / "RuxGanttPro2" / "Attachments";
    // Removed first, so that finding the folder afterwards proves get_TempFolder made it.
    std::filesystem::remove_all(expected);
    CComBSTR folder;
    ASSERT_EQ(list->get_TempFolder(&folder), S_OK);
    EXPECT_EQ(PathOf(folder), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(list->get_TempFolder(nullptr), E_POINTER);
}

} // namespace

} // namespace rux::model
