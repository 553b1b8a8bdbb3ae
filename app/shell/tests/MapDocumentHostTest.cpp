// A map document in the program through the map adapter and our map program,
// both registered for the test only: the map program's notices of a save and
// of a close reach the program, whose own File > Close of a map makes the next
// document once.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "interfaces/MindMap/RuxMindMapLib.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/objects/ClassFactory.h"

#include <QApplication>

namespace rux::shell::testing {
namespace {

namespace fs = std::filesystem;

// The map program a user has running: the program's launch of the map program
// gets this one, so the test saves and closes the map the program follows as
// the user would in the map program.
class RunningMapProgram : public ClassFactoryBase {
public:
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        return outer != nullptr ? CLASS_E_NOAGGREGATION : program->QueryInterface(riid, object);
    }
    CComPtr<IMindMapApplication> program;
};

class MapDocumentHostTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(adapter.Registered());
        ASSERT_TRUE(mapProgram.Registered());
        ASSERT_TRUE(Start());
    }

    // Our map program in this process, with one new map holding a topic.
    CComPtr<IMindMapApplication> NewMapProgram(CComPtr<IMindMapDocument>& map, const wchar_t* topic)
    {
        CComPtr<IMindMapApplication> program;
        EXPECT_EQ(CoCreateInstance(CLSID_MindMapApplication, nullptr, CLSCTX_INPROC_SERVER, IMindMapApplication::iid,
                                   reinterpret_cast<void**>(&program)),
                  S_OK);
        CComPtr<IMindMapDocuments> documents;
        if (!program || FAILED(program->get_Documents(VARIANT_TRUE, &documents)) ||
            FAILED(documents->Add(VARIANT_FALSE, &map)))
            return program;
        CComPtr<IMindMapTopic> central;
        CComPtr<IMindMapTopics> subtopics;
        CComPtr<IMindMapTopic> added;
        if (SUCCEEDED(map->get_CentralTopic(&central)) && SUCCEEDED(central->get_SubTopics(VARIANT_FALSE, &subtopics)))
            subtopics->AddSubTopic(CComBSTR(topic), &added);
        return program;
    }

    ModuleRegistration adapter{"RuxMm6Adapter.so"};
    ModuleRegistration mapProgram{"libruxmindmap.so"};
};

// A map file, then the map program the user has running, which the program
// launches at its start and which then opens the map for it.
class MapProgramOfTheUserTest : public MapDocumentHostTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(adapter.Registered());
        ASSERT_TRUE(mapProgram.Registered());
        CComPtr<IMindMapDocument> map;
        CComPtr<IMindMapApplication> writer = NewMapProgram(map, L"Pack the boxes");
        ASSERT_TRUE(map);
        file = TempFile("plan.mmap");
        ASSERT_EQ(map->SaveAs(CComBSTR(file.wstring().c_str()), 0), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_MindMapApplication, nullptr, CLSCTX_INPROC_SERVER, IMindMapApplication::iid,
                                   reinterpret_cast<void**>(&running->program)),
                  S_OK);
        ASSERT_EQ(
            CoRegisterClassObject(CLSID_MindMapApplication, running, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        CoRevokeClassObject(cookie);
        running->program.Release();
    }

    fs::path file;
    CComPtr<RunningMapProgram> running = MakeComObject<RunningMapProgram>();
    DWORD cookie = 0;
};

// The document's events a test counts.
class CountedDocumentEvents : public _IDocumentEventsHandler {
public:
    HRESULT CreateNewDocument() override
    {
        ++newDocuments;
        return S_OK;
    }
    int newDocuments = 0;
};

// File > Save and File > Close of a map: the map program tells of the save and
// of the close as it does when the user saves or closes the map in it; the
// program, still inside its own close, makes one new document, not two.
TEST_F(MapDocumentHostTest, SavingAndClosingAMapMakeOneNewDocument)
{
    CComPtr<IMindMapDocument> map;
    CComPtr<IMindMapApplication> program = NewMapProgram(map, L"Pack the boxes");
    ASSERT_TRUE(map);
    const fs::path file = TempFile("plan.mmap");
    ASSERT_EQ(map->SaveAs(CComBSTR(file.wstring().c_str()), 0), S_OK);
    ASSERT_EQ(Central().OpenFile(file.wstring()), S_OK);
    QApplication::processEvents();
    ASSERT_TRUE(TaskNamed(L"Pack the boxes"));

    CountedDocumentEvents counted;
    const AdvisedDocumentEvents advised(Central(), counted);
    ASSERT_TRUE(advised.Advised());

    // Saved: the map program's notice names the document in the title as the save does.
    Central().put_IsModified(VARIANT_TRUE);
    Frame().SendCommand(kFileSave);
    QApplication::processEvents();
    EXPECT_NE(Frame().Window().windowTitle().indexOf(QStringLiteral("plan.mmap")), -1)
        << Frame().Window().windowTitle().toStdString();
    EXPECT_TRUE(TaskNamed(L"Pack the boxes"));

    Frame().SendCommand(kFileClose);
    QApplication::processEvents();
    EXPECT_EQ(counted.newDocuments, 1);
    EXPECT_FALSE(TaskNamed(L"Pack the boxes"));
}

// The user saves the map under another name in the map program, then closes
// it there: the program's title follows the save, and the close leaves the
// program with one new document of its own, without the map's tasks.
TEST_F(MapProgramOfTheUserTest, TheMapProgramsOwnSaveAndCloseReachTheProgram)
{
    ASSERT_EQ(Central().OpenFile(file.wstring()), S_OK);
    QApplication::processEvents();
    ASSERT_TRUE(TaskNamed(L"Pack the boxes"));
    const QString title = Frame().Window().windowTitle();
    ASSERT_NE(title.indexOf(QStringLiteral("plan.mmap")), -1) << title.toStdString();
    // The map the program follows, as the map program shows it.
    CComPtr<IMindMapDocument> shown;
    ASSERT_EQ(running->program->get_ActiveDocument(&shown), S_OK);
    ASSERT_TRUE(shown);

    CountedDocumentEvents counted;
    const AdvisedDocumentEvents advised(Central(), counted);
    ASSERT_TRUE(advised.Advised());

    const fs::path moved = TempFile("moved.mmap");
    ASSERT_EQ(shown->SaveAs(CComBSTR(moved.wstring().c_str()), 0), S_OK);
    QApplication::processEvents();
    EXPECT_NE(Frame().Window().windowTitle().indexOf(QStringLiteral("moved.mmap")), -1)
        << Frame().Window().windowTitle().toStdString();
    EXPECT_EQ(counted.newDocuments, 0);

    ASSERT_EQ(shown->Close(), S_OK);
    QApplication::processEvents();
    EXPECT_EQ(counted.newDocuments, 1);
    EXPECT_FALSE(TaskNamed(L"Pack the boxes"));
    EXPECT_TRUE(Central().IsDocumentOpen());
    EXPECT_EQ(Frame().Window().windowTitle().indexOf(QStringLiteral("moved.mmap")), -1)
        << Frame().Window().windowTitle().toStdString();
}

} // namespace
} // namespace rux::shell::testing
