/*
 * Exercises the resources pool in three areas: members that store a file name and pass the work to
 * an owner, the map from document GUID to project file, and the walk over that map. The fixture
 * joins a pool to an owner that records its calls, a resource host with one named resource, and a
 * temporary folder. The tests drive the pool and then compare the owner's call list, the
 * employment records left on the resources and the entries the walk returns. The owner has to be
 * set before a file member can reach it.
 */
#include "chart/model/pool/RuxResourcesPool.h"
#include "chart/model/resources/resource/tests/ResourceModelHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace rux::model {

namespace {

// The chart control's side of the pool: the resources and pool-file services that record their calls.
class RecordingPoolOwner : public ResourcesPoolOwner {
public:
    explicit RecordingPoolOwner(IResources* resources) : resources_(resources) {}

    IResources* PoolResources() override { return resources_; }
    HRESULT LoadResourcesPoolXml(BSTR fileName, IResources* resources) override
    {
        return Record("load", fileName, resources);
    }
    HRESULT MergeResourcesPoolXml(BSTR fileName, IResources* resources) override
    {
        return Record("merge", fileName, resources);
    }
    HRESULT SaveResourcesPoolXml(BSTR fileName, IResources* resources) override
    {
        return Record("save", fileName, resources);
    }

    std::vector<std::wstring> calls;

private:
    // The entry reads like "load pool.xml", with a suffix when the pool passes resources other
    // than those of PoolResources, so a wrong argument shows as a differing string. Answering
    // E_FAIL lets the tests tell which pool members hand the owner's result on: save does, load
    // and merge still return S_OK.
    HRESULT Record(const char* what, BSTR fileName, IResources* resources)
    {
        // The iterator constructor widens char by char, which is enough for the plain ASCII words
        // passed here.
        std::wstring call(what, what + std::char_traits<char>::length(what));
        calls.push_back(call + L" " + TextOf(fileName) + (resources == resources_ ? L"" : L" (other resources)"));
        return E_FAIL;
    }

    IResources* resources_;
};

class ResourcesPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pool->SetOwner(&owner);
        std::string pattern = (std::filesystem::temp_directory_path() / "rux-pool-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so folder may take the path only after
        // this call has succeeded.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }

    void TearDown() override
    {
        // The owner is declared after the pool and is therefore destroyed first; unsetting it
        // keeps the pool from holding a dangling pointer in between.
        pool->SetOwner(nullptr);
        std::filesystem::remove_all(folder);
    }

    // A project file that exists, named by its path.
    CComBSTR ExistingFile(const char* name)
    {
        std::filesystem::path path = folder / name;
        std::ofstream(path) << "project";
        return CComBSTR(path.wstring());
    }

    // Gives the resource a record of a task of the document.
    void Employ(IResource* resource, const wchar_t* documentGuid, LONG taskId)
    {
        CComPtr<IEmployments> employments;
        CComPtr<IEmployment> record;
        resource->get_Employments(&employments);
        employments->Add(&record);
        record->put_DocumentGuid(Bstr(documentGuid));
        record->put_TaskID(taskId);
    }

    LONG RecordCount(IResource* resource)
    {
        CComPtr<IEmployments> employments;
        LONG count = 0;
        resource->get_Employments(&employments);
        employments->get_Count(&count);
        return count;
    }

    // Returns "guid=file" strings in the order the pool hands them out. Any result other than S_OK
    // ends the walk, and the pool itself keeps the position, so a call here moves it.
    std::vector<std::wstring> Walk()
    {
        std::vector<std::wstring> entries;
        CComBSTR guid, fileName;
        for (HRESULT hr = pool->GetFirstProjectFile(&guid, &fileName); hr == S_OK;
             hr = pool->GetNextProjectFile(&guid, &fileName)) {
            entries.push_back(TextOf(guid) + L"=" + TextOf(fileName));
            // The next call writes into the raw string slots, so the strings of this round are
            // freed first or they would leak.
            guid.Empty();
            fileName.Empty();
        }
        return entries;
    }

    CComPtr<ResourceModelHost> host = ResourceModelHost::Create();
    CComPtr<RuxResourcesPool> pool = MakeComObject<RuxResourcesPool>();
    // Takes the address of the host's resources, so host must stay declared above it.
    RecordingPoolOwner owner{&host->resources};
    CComPtr<IResource> ann = host->AddResource(L"Ann");
    CComPtr<IResource> unassigned;
    std::filesystem::path folder;
};

TEST_F(ResourcesPoolTest, FileMembersStoreTheNameAndLeaveTheFilesToTheOwner)
{
    struct Step {
        const char* what;
        HRESULT (RuxResourcesPool::*member)(BSTR);
        const wchar_t* fileName;
        const wchar_t* storedName;
        std::vector<std::wstring> calls;
        HRESULT result = S_OK;
    };
    // The steps run in order on one pool and build on each other: "save empty" expects more.xml
    // because the merge before it stored that name. An empty load clears the name without reaching
    // the owner, an empty merge does reach it, and a save leaves the stored name alone.
    const Step steps[] = {
        {"load empty", &RuxResourcesPool::LoadResourcesPool, L"", L"", {}},
        {"load", &RuxResourcesPool::LoadResourcesPool, L"pool.xml", L"pool.xml", {L"load pool.xml"}},
        {"merge empty", &RuxResourcesPool::MergeResourcesPool, L"", L"", {L"merge "}},
        {"merge", &RuxResourcesPool::MergeResourcesPool, L"more.xml", L"more.xml", {L"merge more.xml"}},
        {"save empty", &RuxResourcesPool::SaveResourcesPool, L"", L"more.xml", {}},
        {"save", &RuxResourcesPool::SaveResourcesPool, L"out.xml", L"more.xml", {L"save out.xml"}, E_FAIL},
    };
    for (const Step& step : steps) {
        owner.calls.clear();
        EXPECT_EQ((pool->*step.member)(Bstr(step.fileName)), step.result) << step.what;
        CComBSTR stored;
        pool->get_FileName(&stored);
        EXPECT_EQ(TextOf(stored), step.storedName) << step.what;
        EXPECT_EQ(owner.calls, step.calls) << step.what;
    }
    // With no owner, loading and setting the name still succeed, and the former owner hears
    // nothing.
    owner.calls.clear();
    pool->SetOwner(nullptr);
    EXPECT_EQ(pool->LoadResourcesPool(Bstr(L"pool.xml")), S_OK);
    EXPECT_EQ(pool->put_FileName(Bstr(L"set.xml")), S_OK);
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(ResourcesPoolTest, FileNameBelongsToOneDocument)
{
    host->resources.get_UnassignedResource(&unassigned);
    Employ(ann, L"A", 1);
    Employ(unassigned, L"A", 2);
    Employ(ann, L"B", 1);
    // B claims the file f after A, so A's mapping goes together with A's records: Ann keeps one of
    // her two (B's) and the unassigned resource loses its only one.
    ASSERT_EQ(pool->SetFileNameByGuid(Bstr(L"A"), Bstr(L"f")), S_OK);
    ASSERT_EQ(pool->SetFileNameByGuid(Bstr(L"B"), Bstr(L"f")), S_OK);

    EXPECT_EQ(Walk(), (std::vector<std::wstring>{L"B=f"}));
    EXPECT_EQ(RecordCount(ann), 1);
    EXPECT_EQ(RecordCount(unassigned), 0);
    // The preset text shows that a failed lookup leaves the caller's string as it was.
    CComBSTR fileName(L"untouched");
    EXPECT_EQ(pool->GetFileNameByGuid(Bstr(L"A"), &fileName), S_FALSE);
    EXPECT_EQ(TextOf(fileName), L"untouched");
}

// Recording the mapping a document already has keeps its records.
TEST_F(ResourcesPoolTest, RepeatedMappingKeepsTheDocumentsRecords)
{
    Employ(ann, L"A", 1);
    ASSERT_EQ(pool->SetFileNameByGuid(Bstr(L"A"), Bstr(L"f")), S_OK);
    ASSERT_EQ(pool->SetFileNameByGuid(Bstr(L"A"), Bstr(L"f")), S_OK);
    EXPECT_EQ(RecordCount(ann), 1);
    // Moving the document to another file replaces its mapping, and its record stays as well.
    ASSERT_EQ(pool->SetFileNameByGuid(Bstr(L"A"), Bstr(L"g")), S_OK);
    EXPECT_EQ(RecordCount(ann), 1);
    CComBSTR fileName;
    ASSERT_EQ(pool->GetFileNameByGuid(Bstr(L"A"), &fileName), S_OK);
    EXPECT_EQ(TextOf(fileName), L"g");
}

TEST_F(ResourcesPoolTest, ClearBadGuidsDropsDocumentsWhoseFilesAreGone)
{
    CComBSTR kept = ExistingFile("kept.rux");
    CComBSTR deleted = ExistingFile("deleted.rux");
    // The file is created and then removed, so D maps to a well-formed path with nothing behind
    // it.
    std::filesystem::remove(folder / "deleted.rux");
    pool->SetFileNameByGuid(Bstr(L"K"), kept);
    pool->SetFileNameByGuid(Bstr(L"D"), deleted);
    // An empty file name counts as a missing file.
    pool->SetFileNameByGuid(Bstr(L"E"), Bstr(L""));
    // A named pipe is no project file, and opening it must not wait for a writer.
    ASSERT_EQ(::mkfifo((folder / "pipe.rux").c_str(), 0600), 0);
    pool->SetFileNameByGuid(Bstr(L"P"), Bstr((folder / "pipe.rux").wstring().c_str()));
    // One record for the document that stays and two for one that goes: of three, one must be
    // left, which shows that both of D's records are dropped.
    Employ(ann, L"K", 1);
    Employ(ann, L"D", 1);
    Employ(ann, L"D", 2);

    EXPECT_EQ(pool->ClearBadGuids(), S_OK);
    EXPECT_EQ(Walk(), (std::vector<std::wstring>{L"K=" + TextOf(kept)}));
    EXPECT_EQ(RecordCount(ann), 1);
}

TEST_F(ResourcesPoolTest, WalkGoesInKeyOrderAndSurvivesErasure)
{
    // Inserted as c, a, b, so the expected order a, b, c can't come from insertion order.
    for (const wchar_t* guid : {L"c", L"a", L"b"})
        pool->SetFileNameByGuid(Bstr(guid), Bstr(guid));
    EXPECT_EQ(Walk(), (std::vector<std::wstring>{L"a=a", L"b=b", L"c=c"}));

    CComBSTR guid, fileName;
    ASSERT_EQ(pool->GetFirstProjectFile(&guid, &fileName), S_OK);
    EXPECT_EQ(TextOf(guid), L"a");
    // Erases the entry the walk stands on and the one after it. The next step must still find c,
    // so the walk can't depend on either entry being there.
    pool->EraseGuid(Bstr(L"a"));
    pool->EraseGuid(Bstr(L"b"));
    guid.Empty();
    fileName.Empty();
    ASSERT_EQ(pool->GetNextProjectFile(&guid, &fileName), S_OK);
    EXPECT_EQ(TextOf(guid), L"c");
    guid.Empty();
    fileName.Empty();
    EXPECT_EQ(pool->GetNextProjectFile(&guid, &fileName), S_FALSE);
    EXPECT_EQ(pool->GetNextProjectFile(nullptr, &fileName), E_POINTER);

    // Erasing a GUID that has no mapping is no error.
    EXPECT_EQ(pool->EraseGuid(Bstr(L"unknown")), S_OK);
    EXPECT_EQ(pool->ClearProjectsInfo(), S_OK);
    EXPECT_EQ(pool->GetFirstProjectFile(&guid, &fileName), S_FALSE);
}

} // namespace

} // namespace rux::model
