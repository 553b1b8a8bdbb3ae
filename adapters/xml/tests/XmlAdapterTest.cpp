// The adapter object: its flags and the notifications that set them, the
// document types, new/close, its registration and its error reports.

#include "adapters/xml/tests/AdapterTestSupport.h"

#include "adapters/xml/XmlAdapterStrings.h"

#include "platform/dispatch/ErrorInfo.h"
#include "platform/registry/Registry.h"

#include <cerrno>
#include <functional>

namespace rux::xmladapter {

namespace {

// Takes the getter as a member pointer, so one helper serves the adapter's boolean properties. A
// getter that fails is recorded as a test failure, but the test goes on with the value it was left
// with, which starts out false.
bool Flag(IGanttAdapter* adapter, HRESULT (IGanttAdapter::*get)(VARIANT_BOOL*))
{
    VARIANT_BOOL value = VARIANT_FALSE;
    EXPECT_EQ((adapter->*get)(&value), S_OK);
    return value != VARIANT_FALSE;
}

// A null name and an empty one both come back as an empty string, so a comparison with L"" does
// not tell them apart.
std::wstring FileName(IGanttAdapter* adapter)
{
    CComBSTR name;
    adapter->get_FileName(&name);
    return name.m_str == nullptr ? L"" : std::wstring(name.m_str);
}

} // namespace

// The calls differ in their arguments, so each is wrapped in a function without any and the whole
// table runs through one loop. The index in the failure message is the position in that table,
// counted from 0. A new notification that changes the model belongs in the table; one that only
// touches the view belongs after the loop.
TEST_F(AdapterTest, EveryModelNotificationMarksTheDocumentModifiedAndTheViewCallsDoNot)
{
    IGanttAdapter* adapter = host->Adapter();
    const std::vector<std::function<HRESULT()>> notifications = {
        [&] { return adapter->FilePropertiesUpdate(); },
        [&] { return adapter->TaskNew(1); },
        [&] { return adapter->TaskDelete(1); },
        [&] { return adapter->TaskMove(1); },
        [&] { return adapter->TaskUpdate(1, tpName); },
        [&] { return adapter->TaskDependencyLink(1, 2, dtFinishToStart); },
        [&] { return adapter->TaskDependencyUnlink(1, 2); },
        [&] { return adapter->TaskDependencyUpdate(1, 2); },
        [&] { return adapter->TaskResourceNew(1, 1); },
        [&] { return adapter->TaskResourceDelete(1, 1); },
        [&] { return adapter->TaskResourceUpdate(1, 1); },
        [&] { return adapter->ResourceNew(1); },
        [&] { return adapter->ResourceDelete(1); },
        [&] { return adapter->ResourceUpdate(1, RuxResourceProperty(1)); },
    };
    for (std::size_t index = 0; index < notifications.size(); ++index) {
        // Clearing the modified flag clears the autosave flag too, so each round starts with both
        // down. Without this the first notification would leave them set and the later rounds
        // would prove nothing.
        ASSERT_EQ(adapter->put_IsModified(VARIANT_FALSE), S_OK);
        EXPECT_EQ(notifications[index](), S_OK);
        EXPECT_TRUE(Flag(adapter, &IGanttAdapter::get_IsModified)) << "notification " << index;
        EXPECT_TRUE(Flag(adapter, &IGanttAdapter::get_IsNeedAutoSave)) << "notification " << index;
    }
    // The last round left both flags up; they have to be down before the view calls can be shown
    // to leave them alone.
    ASSERT_EQ(adapter->put_IsModified(VARIANT_FALSE), S_OK);
    EXPECT_EQ(adapter->DocumentViewUpdate(), S_OK);
    EXPECT_EQ(adapter->Refresh(), S_OK);
    EXPECT_FALSE(Flag(adapter, &IGanttAdapter::get_IsModified));
    EXPECT_FALSE(Flag(adapter, &IGanttAdapter::get_IsNeedAutoSave));

    // The autosave flag alone leaves the modified flag; clearing the modified flag clears both.
    EXPECT_EQ(adapter->put_IsNeedAutoSave(VARIANT_TRUE), S_OK);
    EXPECT_FALSE(Flag(adapter, &IGanttAdapter::get_IsModified));
    // The modified flag is raised first so that the next call is a real change from set to
    // cleared. The autosave flag is still up from above, which is what makes its check at the end
    // meaningful.
    adapter->put_IsModified(VARIANT_TRUE);
    adapter->put_IsModified(VARIANT_FALSE);
    EXPECT_FALSE(Flag(adapter, &IGanttAdapter::get_IsNeedAutoSave));
}

// Some of these properties have setters that answer S_OK and change nothing, so a caller cannot
// tell from the result whether the value was taken and has to read it back.
TEST_F(AdapterTest, AnswersItsFixedPropertiesAndRefusesNullOutputs)
{
    IGanttAdapter* adapter = host->Adapter();
    EXPECT_TRUE(Flag(adapter, &IGanttAdapter::get_SupportsAutocorrectTaskDates));
    EXPECT_FALSE(Flag(adapter, &IGanttAdapter::get_SupportsMatchColors));
    EXPECT_TRUE(Flag(adapter, &IGanttAdapter::get_SupportsTaskNotes));
    EXPECT_FALSE(Flag(adapter, &IGanttAdapter::get_SupportsFilter));
    // False is accepted here, yet the getter goes on answering true; the same holds for the
    // automatic dependencies below.
    EXPECT_EQ(adapter->put_IncludeFiltered(VARIANT_FALSE), S_OK);
    EXPECT_TRUE(Flag(adapter, &IGanttAdapter::get_IncludeFiltered));
    EXPECT_EQ(adapter->put_AutoDependencies(VARIANT_FALSE), S_OK);
    EXPECT_TRUE(Flag(adapter, &IGanttAdapter::get_AutoDependencies));
    // Two codes are in use for a null output: the property getters answer E_POINTER, while GetName
    // and GetDocTypes answer E_INVALIDARG. Callers may compare with either, so the difference has
    // to stay.
    EXPECT_EQ(adapter->get_DocIsOpened(nullptr), E_POINTER);
    EXPECT_EQ(adapter->get_FileName(nullptr), E_POINTER);
    EXPECT_EQ(adapter->GetName(nullptr), E_INVALIDARG);
    EXPECT_EQ(adapter->GetDocTypes(nullptr), E_INVALIDARG);

    CComBSTR name, description;
    EXPECT_EQ(adapter->GetName(&name), S_OK);
    EXPECT_EQ(std::wstring(name.m_str), L"RuxXmlAdapter");
    EXPECT_EQ(adapter->GetDescription(&description), S_OK);
    EXPECT_EQ(std::wstring(description.m_str), L"XML document adapter");

    CComPtr<ISupportErrorInfo> errors;
    ASSERT_EQ(adapter->QueryInterface(ISupportErrorInfo::iid, reinterpret_cast<void**>(&errors)), S_OK);
    // S_FALSE is a success code, so SUCCEEDED would be true for both answers. Only a comparison
    // with S_OK tells a supported interface from an unsupported one.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IGanttAdapter::iid), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IAdapterDocTypes::iid), S_FALSE);
}

// The rows of the table stand in index order, and the texts are compared exactly: the first filter
// has no space before its bracket, while the other two have one.
TEST_F(AdapterTest, ListsThreeDocumentTypes)
{
    CComPtr<IAdapterDocTypes> types;
    ASSERT_EQ(host->Adapter()->GetDocTypes(&types), S_OK);
    LONG count = 0;
    ASSERT_EQ(types->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);
    const struct {
        const wchar_t* name;
        const wchar_t* filter;
        const wchar_t* extension;
    } expected[] = {
        {L"Rux2.5 document", L"Rux2.5 document(*.rux3)", L"rux3"},
        {L"Rux2 document", L"Rux2 document (*.rux2)", L"rux2"},
        {L"XML document", L"XML document (*.xml)", L"xml"},
    };
    for (LONG index = 0; index < 3; ++index) {
        CComBSTR name, filter, extension;
        ASSERT_EQ(types->get_DocTypeNames(index, &name), S_OK);
        ASSERT_EQ(types->get_FilterNames(index, &filter), S_OK);
        ASSERT_EQ(types->get_Extensions(index, &extension), S_OK);
        EXPECT_EQ(std::wstring(name.m_str), expected[index].name);
        EXPECT_EQ(std::wstring(filter.m_str), expected[index].filter);
        EXPECT_EQ(std::wstring(extension.m_str), expected[index].extension);
    }
    // These are the nearest indexes outside the valid range 0 to 2, one on each side, so a bound
    // that is off by one shows up here.
    for (LONG index : {-1, 3}) {
        CComBSTR text;
        EXPECT_EQ(types->get_DocTypeNames(index, &text), E_INVALIDARG) << index;
        EXPECT_EQ(types->get_Extensions(index, &text), E_INVALIDARG) << index;
    }
}

// Follows one adapter through its states: new, saved, opened from a file, then closed. The steps
// share that adapter, so their order matters.
TEST_F(AdapterTest, NewAndCloseSetTheDocumentState)
{
    IGanttAdapter* adapter = host->Adapter();
    // Type 7 lies beyond the three listed types and is still accepted, with the same state as the
    // others. The modified flag is raised before each call, so finding it down afterwards shows
    // that FileNew cleared it.
    for (LONG type : {0, 1, 2, 7}) {
        adapter->put_IsModified(VARIANT_TRUE);
        ASSERT_EQ(adapter->FileNew(type), S_OK);
        EXPECT_EQ(FileName(adapter), L"sDefaultFileName");
        EXPECT_TRUE(Flag(adapter, &IGanttAdapter::get_FileIsNew));
        EXPECT_TRUE(Flag(adapter, &IGanttAdapter::get_DocIsOpened));
        EXPECT_FALSE(Flag(adapter, &IGanttAdapter::get_IsModified));
    }
    // The task gives the document something to lose; without it the empty task tree checked after
    // the close would prove little.
    AddTask(0, L"kept until close");
    ASSERT_EQ(adapter->FileSaveAs(CComBSTR(PathText("plan.rux3"))), S_OK);
    ASSERT_EQ(host->Open(PathText("plan.rux3")), S_OK);
    EXPECT_EQ(FileName(adapter), PathText("plan.rux3"));
    EXPECT_FALSE(Flag(adapter, &IGanttAdapter::get_FileIsNew));
    EXPECT_EQ(host->TimeRangeAdjustments(), 1);
    ASSERT_EQ(adapter->FileClose(), S_OK);
    EXPECT_EQ(FileName(adapter), L"");
    // A closed adapter is neither new nor open, so the two flags are not opposites of each other.
    EXPECT_FALSE(Flag(adapter, &IGanttAdapter::get_FileIsNew));
    EXPECT_FALSE(Flag(adapter, &IGanttAdapter::get_DocIsOpened));
    CComPtr<ITasks> roots;
    host->Tree()->get_RootTasks(&roots);
    // Starts at -1 so that a get_Count that writes nothing cannot pass for an empty tree.
    LONG count = -1;
    roots->get_Count(&count);
    EXPECT_EQ(count, 0);
}

// The cases share one adapter, and its name and flags are checked after each failure, so a failed
// save that disturbed them would show at once.
TEST_F(AdapterTest, SaveIntoAMissingFolderReportsItAndKeepsTheName)
{
    IGanttAdapter* adapter = host->Adapter();
    adapter->put_IsModified(VARIANT_TRUE);
    // Sets up two of the causes: a folder that bears a document's name, and a plain file standing
    // where the path needs a folder. The "missing" folder is simply never made.
    std::filesystem::create_directory(folder / "folder.rux3");
    WriteBytes(folder / "file", "not a folder");
    const struct {
        const char* name;
        const wchar_t* cause;
    } cases[] = {
        {"missing/plan.rux3", L"there is no such file or folder"},
        {"missing/plan.xml", L"there is no such file or folder"},
        {"folder.rux3", L"it is a folder"},
        {"file/plan.xml", L"a part of the path is not a folder"},
    };
    for (const auto& [name, cause] : cases) {
        EXPECT_EQ(adapter->FileSaveAs(CComBSTR(PathText(name))), E_FAIL) << name;
        EXPECT_EQ(TakeErrorText(), L"Could not save \"" + PathText(name) + L"\": " + cause + L".") << name;
        EXPECT_EQ(FileName(adapter), L"sDefaultFileName");
        EXPECT_TRUE(Flag(adapter, &IGanttAdapter::get_FileIsNew));
        EXPECT_TRUE(Flag(adapter, &IGanttAdapter::get_IsModified));
    }
    // Save goes to the current name: a new document's default name is no file that can be made here.
    ASSERT_EQ(adapter->put_FileName(CComBSTR(PathText("saved.rux3"))), S_OK);
    // The first save here that succeeds: only now do the modified and new flags go down.
    EXPECT_EQ(adapter->FileSave(), S_OK);
    EXPECT_FALSE(Flag(adapter, &IGanttAdapter::get_IsModified));
    EXPECT_FALSE(Flag(adapter, &IGanttAdapter::get_FileIsNew));
    EXPECT_TRUE(std::filesystem::exists(folder / "saved.rux3"));
}

// Needs no adapter, since both functions work on their arguments alone. Two pairs of error numbers
// share a wording. EIO stands for the numbers without a wording of their own, which come out as
// the system's description.
TEST(AdapterTexts, AFileFailureNamesTheFileAndTheCause)
{
    const struct {
        int error;
        const wchar_t* cause;
    } cases[] = {
        {ENOSPC, L"there is no space left on the disk"},
        {EDQUOT, L"there is no space left on the disk"},
        {EACCES, L"permission was denied"},
        {EPERM, L"permission was denied"},
        {EROFS, L"the disk is read-only"},
        {ENOENT, L"there is no such file or folder"},
        {EIO, L"Input/output error"},
    };
    for (const auto& [error, cause] : cases)
        EXPECT_EQ(FileErrorCause(error), cause) << error;
    // A file name holding a mark stays as it is.
    EXPECT_EQ(FileFailureText(sCannotSave, L"/home/%c.rux3", FileErrorCause(ENOSPC)),
              L"Could not save \"/home/%c.rux3\": there is no space left on the disk.");
}

TEST_F(AdapterTest, RegistersUnderTheAdaptersKey)
{
    HKEY key = nullptr;
    // The test registers nothing itself, so the key must exist before its body runs. The assertion
    // ends the test on failure, so the handle is closed only when one was really opened.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                            L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Adapters\\RuxGanttDisplay2.XmlAdapter", 0, KEY_READ,
                            &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

} // namespace rux::xmladapter
