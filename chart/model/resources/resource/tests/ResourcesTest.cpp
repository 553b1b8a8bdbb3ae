/*
 * Checks the resource collection through its public interface: how IDs are given and kept in
 * order, what lookups answer, which changes record undo steps or raise events, and how a resource
 * behaves once it has left the collection. Each test gets its own host from the fixture, but the
 * undo history is reached through one shared instance. Tests that look for silent actions
 * therefore take the step count and clear the sink log just before acting, then compare
 * afterwards. Two tests compare with an absolute step count and so rely on the history being empty
 * when they start.
 */
#include "chart/model/resources/resource/tests/ResourceModelDump.h"
#include "chart/model/resources/resource/tests/ResourceModelHost.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "platform/dispatch/EnumVariant.h"
#include "platform/oleaut/variant/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <vector>

namespace rux::model {

namespace {

RuxUndoManager& History()
{
    return RuxUndoManager::Instance();
}

class ResourcesTest : public ::testing::Test {
protected:
    // Reads the list the way a client does, by count and zero-based index, so the result shows the
    // order that clients see.
    std::vector<LONG> Ids()
    {
        std::vector<LONG> ids;
        LONG count = 0;
        resources.get_Count(&count);
        for (LONG i = 0; i < count; ++i) {
            CComPtr<IResource> resource;
            resources.Item(i, &resource);
            ids.push_back(IdOf(resource));
        }
        return ids;
    }

    // Gives back only the result code. The local pointer drops its reference on return, so the
    // collection has to keep the resource alive by itself.
    HRESULT AddWithId(LONG id, const wchar_t* name)
    {
        CComPtr<IResource> resource;
        return resources.AddWithID(id, Bstr(name), &resource);
    }

    // Must stay declared before the reference below, which is bound to a member of this object;
    // members are initialised in declaration order.
    CComPtr<ResourceModelHost> host = ResourceModelHost::Create();
    RuxResources& resources = host->resources;
};

// The next ID depends on the largest one present, not on a running counter. With 1, 2 and 5 in the
// list the next is 6, the gap at 3 and 4 stays open, and 6 is given again once it has been
// deleted.
TEST_F(ResourcesTest, NewResourcesTakeTheLargestIdPlusOne)
{
    EXPECT_EQ(IdOf(host->AddResource(L"first")), 1);
    ASSERT_EQ(AddWithId(2, L"two"), S_OK);
    ASSERT_EQ(AddWithId(5, L"five"), S_OK);
    EXPECT_EQ(IdOf(host->AddResource(L"six")), 6);
    ASSERT_EQ(resources.Delete(6), S_OK);
    EXPECT_EQ(IdOf(host->AddResource(L"six again")), 6);
    EXPECT_EQ(Ids(), (std::vector<LONG>{1, 2, 5, 6}));
}

TEST_F(ResourcesTest, AddWithIdKeepsTheListSortedAndRefusesATakenId)
{
    for (LONG id : {1, 2, 3, 5})
        ASSERT_EQ(AddWithId(id, L"r"), S_OK);
    // Taken after the setup, because the successful additions may already have left steps and
    // events of their own.
    LONG steps = History().CountUndo();
    host->Sinks().Clear();

    // A refused addition must leave no trace: no undo step and no event.
    EXPECT_EQ(AddWithId(3, L"again"), E_FAIL);
    EXPECT_EQ(History().CountUndo(), steps);
    EXPECT_TRUE(host->Sinks().log.empty());

    // Goes in between 3 and 5, which proves insertion by order rather than appending.
    ASSERT_EQ(AddWithId(4, L"four"), S_OK);
    EXPECT_EQ(Ids(), (std::vector<LONG>{1, 2, 3, 4, 5}));
    CComPtr<IResource> third;
    // Item counts from zero, so index 3 is the fourth entry of 1, 2, 3, 4, 5 and holds ID 4.
    ASSERT_EQ(resources.Item(3, &third), S_OK);
    EXPECT_EQ(IdOf(third), 4);
    EXPECT_EQ(host->Sinks().log, (std::vector<std::string>{"OnResourceAdd 4"}));
}

TEST_F(ResourcesTest, ItemByIdFindsEveryIdAcrossGapsAndAtTheEnds)
{
    constexpr LONG largest = std::numeric_limits<LONG>::max();
    // The order is mixed and the gaps are wide, so an ID says nothing about its position. Stopping
    // at the largest value minus one leaves one valid LONG above the last entry to ask for.
    for (LONG id : {3, 1, 10, 4, 2, 1000000, largest - 1})
        ASSERT_EQ(AddWithId(id, L"r"), S_OK) << id;
    // One deletion opens a gap in the middle and the other moves the start of the list, so
    // positions found earlier no longer hold.
    ASSERT_EQ(resources.Delete(4), S_OK);
    ASSERT_EQ(resources.Delete(1), S_OK);
    EXPECT_EQ(Ids(), (std::vector<LONG>{2, 3, 10, 1000000, largest - 1}));

    // Pairs the IDs present with absent neighbours: 4 and 5 fall in the gap between 3 and 10, 1
    // lies just below the first entry, and the largest LONG just above the last. Zero and the
    // negative values must simply be missing.
    const struct {
        LONG id;
        bool present;
    } cases[] = {{1, false},
                 {2, true},
                 {3, true},
                 {4, false},
                 {5, false},
                 {10, true},
                 {11, false},
                 {1000000, true},
                 {largest - 1, true},
                 {largest, false},
                 {0, false},
                 {-1, false},
                 {std::numeric_limits<LONG>::min(), false}};
    for (const auto& row : cases) {
        CComPtr<IResource> resource;
        EXPECT_EQ(resources.ItemByID(row.id, &resource), row.present ? S_OK : E_INVALIDARG) << row.id;
        if (row.present) {
            EXPECT_EQ(IdOf(resource), row.id);
        }
    }
}

// A miss by index or by ID is an error, but a miss by name is S_FALSE, which SUCCEEDED accepts.
// Callers by name must compare with S_OK or test the pointer.
TEST_F(ResourcesTest, LookupsAnswerMissingItemsWithTheirOwnResults)
{
    host->AddResource(L"a");
    host->AddResource(L"x");
    CComPtr<IResource> resource;
    // Two resources occupy indexes 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(resources.Item(2, &resource), E_INVALIDARG);
    EXPECT_FALSE(resource);
    EXPECT_EQ(resources.Item(-1, &resource), E_INVALIDARG);
    EXPECT_EQ(resources.ItemByID(7, &resource), E_INVALIDARG);
    EXPECT_FALSE(resource);
    EXPECT_EQ(resources.ItemByName(Bstr(L"nobody"), &resource), S_FALSE);
    EXPECT_FALSE(resource);
    EXPECT_EQ(resources.ItemByName(Bstr(L"x"), nullptr), E_POINTER);

    VARIANT_BOOL included = VARIANT_FALSE;
    // Here absence is an ordinary answer: the call returns S_OK and only the flag differs.
    EXPECT_EQ(resources.IsIncluded(2, &included), S_OK);
    EXPECT_EQ(included, VARIANT_TRUE);
    // The unassigned resource answers with ID -1, yet it does not count as included.
    EXPECT_EQ(resources.IsIncluded(-1, &included), S_OK);
    EXPECT_EQ(included, VARIANT_FALSE);
}

// Letters outside A to Z must match exactly: a capital E with acute does not find the small one,
// while the plain letters after it still fold. The whole name has to match, not just a beginning,
// and a null name finds an empty one.
TEST_F(ResourcesTest, ItemByNameFoldsOnlyTheLettersAToZ)
{
    struct Case {
        const wchar_t* stored;
        const wchar_t* asked;
        bool found;
    };
    const Case cases[] = {
        {L"Alice", L"alice", true},
        {L"alice", L"ALICE", true},
        {L"Bob 2", L"bob 2", true},
        {L"\u00c9cole", L"\u00e9cole", false},
        {L"\u00e9cole", L"\u00e9COLE", true},
        {L"Alice", L"Alic", false},
        {L"", nullptr, true},
    };
    for (const Case& c : cases) {
        // A new host for each row keeps a name stored by an earlier row from answering a later
        // one.
        CComPtr<ResourceModelHost> local = ResourceModelHost::Create();
        CComPtr<IResource> stored, found;
        ASSERT_EQ(local->resources.Add(Bstr(c.stored), &stored), S_OK);
        HRESULT hr = local->resources.ItemByName(Bstr(c.asked), &found);
        EXPECT_EQ(hr, c.found ? S_OK : S_FALSE) << "case " << &c - cases;
        // Compares the objects themselves. On a miss the found pointer is null and the stored one
        // is not, so the comparison gives false as expected.
        EXPECT_EQ(found.p == stored.p, c.found);
    }
}

// ID 9 is added first but 4 precedes it in the list, so 4 wins although both names match.
TEST_F(ResourcesTest, ItemByNameGivesTheFirstMatchInIdOrder)
{
    ASSERT_EQ(AddWithId(9, L"ann"), S_OK);
    ASSERT_EQ(AddWithId(4, L"ANN"), S_OK);
    CComPtr<IResource> found;
    ASSERT_EQ(resources.ItemByName(Bstr(L"Ann"), &found), S_OK);
    EXPECT_EQ(IdOf(found), 4);
}

// The lookup by name follows every change of the list and of names, undone and redone.
TEST_F(ResourcesTest, ItemByNameFollowsRenamesRemovalsAndTheirUndo)
{
    // Zero stands for no match; the IDs used in this test are 1, 3 and 5.
    auto foundId = [&](const wchar_t* name) {
        CComPtr<IResource> found;
        return resources.ItemByName(Bstr(name), &found) == S_OK ? IdOf(found) : 0;
    };
    ASSERT_EQ(AddWithId(3, L"ann"), S_OK);
    ASSERT_EQ(AddWithId(5, L"bob"), S_OK);
    CComPtr<IResource> bob;
    ASSERT_EQ(resources.ItemByID(5, &bob), S_OK);
    // Both resources now answer to the same folded name, and 3 hides 5 because it comes first.
    ASSERT_EQ(bob->put_Name(Bstr(L"Ann")), S_OK);
    EXPECT_EQ(foundId(L"bob"), 0);
    EXPECT_EQ(foundId(L"ANN"), 3);
    // Removing the first match must uncover the second one, not leave the name without an answer.
    ASSERT_EQ(resources.Delete(3), S_OK);
    EXPECT_EQ(foundId(L"ann"), 5);
    // Steps come back newest first: this one restores resource 3, and the next undoes the rename,
    // so that 5 is found as bob again.
    ASSERT_EQ(History().Undo(), S_OK);
    EXPECT_EQ(foundId(L"ann"), 3);
    ASSERT_EQ(History().Undo(), S_OK);
    EXPECT_EQ(foundId(L"bob"), 5);
    // Redo repeats the rename only; the deletion is still waiting to be redone.
    ASSERT_EQ(History().Redo(), S_OK);
    EXPECT_EQ(foundId(L"bob"), 0);
    ASSERT_EQ(resources.DeleteAll(), S_OK);
    EXPECT_EQ(foundId(L"ann"), 0);
    // After the list has been emptied, a new resource with a name used before must be found under
    // its new ID.
    ASSERT_EQ(AddWithId(1, L"ann"), S_OK);
    EXPECT_EQ(foundId(L"Ann"), 1);
}

// The list holds 1 and 3 when the enumerator is made. Resource 1 is deleted before the walk but is
// still handed out; being detached by then, it reports -1, hence the expected -1 and 3.
TEST_F(ResourcesTest, EnumeratorWalksASnapshotInIdOrder)
{
    ASSERT_EQ(AddWithId(3, L"c"), S_OK);
    ASSERT_EQ(AddWithId(1, L"a"), S_OK);
    CComPtr<IUnknown> unknown;
    ASSERT_EQ(resources.get__NewEnum(&unknown), S_OK);
    CComQIPtr<IEnumVARIANT> items(unknown);
    ASSERT_TRUE(items);
    ASSERT_EQ(resources.Delete(1), S_OK);
    std::vector<LONG> seen;
    VARIANT item;
    VariantInit(&item);
    while (items->Next(1, &item, nullptr) == S_OK) {
        EXPECT_EQ(item.vt, VT_DISPATCH);
        CComQIPtr<IResource> resource(item.pdispVal);
        seen.push_back(IdOf(resource));
        // Releases the reference held by the variant before Next fills it again.
        VariantClear(&item);
    }
    EXPECT_EQ(seen, (std::vector<LONG>{-1, 3}));
}

// Changes to the unassigned resource are stored directly, with no undo step and no event. It also
// differs from listed resources in refusing a bad user field index with E_FAIL instead of
// E_POINTER, and in having no attribute map.
TEST_F(ResourcesTest, UnassignedResourceTakesEveryValueAtOnce)
{
    CComPtr<IResource> unassigned;
    ASSERT_EQ(resources.get_UnassignedResource(&unassigned), S_OK);
    EXPECT_EQ(IdOf(unassigned), -1);
    host->Sinks().Clear();

    EXPECT_EQ(unassigned->put_Name(Bstr(L"Nobody")), S_OK);
    EXPECT_EQ(unassigned->put_Cost(12.5), S_OK);
    EXPECT_EQ(unassigned->put_UserField(3, Bstr(L"u")), S_OK);
    EXPECT_EQ(unassigned->put_UserField(4, Bstr(L"u")), E_FAIL);
    EXPECT_EQ(unassigned->put_Calendar(host->night), S_OK);
    // An absolute count: nothing was added to the list here, so any step at all would come from
    // the setters above.
    EXPECT_EQ(History().CountUndo(), 0);
    EXPECT_TRUE(host->Sinks().log.empty());
    EXPECT_EQ(History().Undo(), S_FALSE);
    EXPECT_EQ(DumpResource(unassigned),
              "id=-1 name=\"Nobody\" cost=12.5 load=100 unit=\"flat\" mail=(null) group=(null) code=(null) "
              "user=[(null),(null),(null),\"u\"] calendar=\"Night\" attributes=- employments=[]");

    CComPtr<IAttributes> attributes;
    EXPECT_EQ(unassigned->get_Attributes(&attributes), E_FAIL);
    EXPECT_FALSE(attributes);
    // Starts at a value that cannot be a real count, so a call that leaves it untouched fails the
    // check below.
    LONG count = -1;
    resources.get_Count(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(ResourcesTest, NewResourceHasTheDefaults)
{
    CComPtr<IResource> resource = host->AddResource(L"Ann");
    // The braces show an attribute map that exists and is empty, whereas the unassigned resource
    // shows a dash for having none.
    EXPECT_EQ(DumpResource(resource), "id=1 name=\"Ann\" cost=0 load=100 unit=\"flat\" mail=(null) group=(null) "
                                      "code=(null) user=[(null),(null),(null),(null)] calendar=\"Standard\" "
                                      "attributes={} employments=[]");
    CComPtr<IResources> owner;
    ASSERT_EQ(resource->get_Resources(&owner), S_OK);
    EXPECT_EQ(owner.p, static_cast<IResources*>(&resources));
}

// A resource's attribute map is never a task's: its changes are immediate,
// even when a task has the resource's ID.
TEST_F(ResourcesTest, AttributesOfAResourceChangeAtOnce)
{
    CComPtr<RuxTask> task = host->AddTask(L"task");
    CComPtr<IResource> resource = host->AddResource(L"Ann");
    // The test means something only if both IDs are equal, as a map shared by ID would show up
    // only then.
    ASSERT_EQ(IdOf(task), IdOf(resource));
    host->Sinks().Clear();
    CComPtr<IAttributes> attributes;
    ASSERT_EQ(resource->get_Attributes(&attributes), S_OK);
    ASSERT_EQ(attributes->SetAttribute(Bstr(L"room"), Bstr(L"12")), S_OK);

    CComBSTR value;
    attributes->GetAttribute(Bstr(L"room"), &value);
    EXPECT_EQ(TextOf(value), L"12");
    LONG taskAttributes = -1;
    task->AttributeMap().get_Count(&taskAttributes);
    EXPECT_EQ(taskAttributes, 0);
    EXPECT_EQ(History().CountUndo(), 1) << "only the resource's addition";
    EXPECT_TRUE(host->Sinks().log.empty());
}

TEST_F(ResourcesTest, UnchangedValuesRecordNothing)
{
    CComPtr<IResource> resource = host->AddResource(L"Ann");
    // Gives the mail a value other than its initial null, so that the repeat below compares two
    // real texts.
    resource->put_EMail(Bstr(L"ann@example.org"));
    LONG steps = History().CountUndo();
    host->Sinks().Clear();

    EXPECT_EQ(resource->put_Name(Bstr(L"Ann")), S_OK);
    EXPECT_EQ(resource->put_EMail(Bstr(L"ann@example.org")), S_OK);
    // The group is still null; null and empty text count as the same value, so neither call is a
    // change.
    EXPECT_EQ(resource->put_Group(nullptr), S_OK);
    EXPECT_EQ(resource->put_Group(Bstr(L"")), S_OK);
    EXPECT_EQ(resource->put_Cost(0), S_OK);
    EXPECT_EQ(resource->put_Load(100), S_OK);
    EXPECT_EQ(resource->put_Unit(Bstr(L"flat")), S_OK);
    EXPECT_EQ(History().CountUndo(), steps);
    EXPECT_TRUE(host->Sinks().log.empty());
}

// The value is refused before it is stored or recorded, so the cost stays 12.5. NaN is unequal
// even to itself, so a plain comparison could never recognise it as unchanged.
TEST_F(ResourcesTest, CostsThatAreNoNumbersAreRefused)
{
    CComPtr<IResource> resource = host->AddResource(L"Ann");
    ASSERT_EQ(resource->put_Cost(12.5), S_OK);
    const LONG steps = History().CountUndo();
    for (double cost : {std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_EQ(resource->put_Cost(cost), E_INVALIDARG) << cost;
    DOUBLE cost = 0;
    resource->get_Cost(&cost);
    EXPECT_EQ(cost, 12.5);
    EXPECT_EQ(History().CountUndo(), steps);
}

// An empty unit compares as the translation of "sFlat" (the key itself when
// no language is loaded) but is stored as given.
TEST_F(ResourcesTest, EmptyUnitComparesAsFlat)
{
    CComPtr<IResource> resource = host->AddResource(L"Ann");
    ASSERT_EQ(resource->put_Unit(Bstr(L"sFlat")), S_OK);
    LONG steps = History().CountUndo();
    EXPECT_EQ(resource->put_Unit(Bstr(L"")), S_OK);
    EXPECT_EQ(resource->put_Unit(nullptr), S_OK);
    EXPECT_EQ(History().CountUndo(), steps);

    // Starting from another unit, the empty text is a real change, so these two calls record one
    // step each.
    ASSERT_EQ(resource->put_Unit(Bstr(L"daily")), S_OK);
    ASSERT_EQ(resource->put_Unit(Bstr(L"")), S_OK);
    CComBSTR unit;
    resource->get_Unit(&unit);
    // Tells an empty text from a null one: what was stored must come back as a BSTR of length
    // zero.
    EXPECT_TRUE(unit);
    EXPECT_EQ(TextOf(unit), L"");
    EXPECT_EQ(History().CountUndo(), steps + 2);
}

// The four fields have indexes 0 to 3. An index outside them is answered with E_POINTER, the same
// code as a null output pointer.
TEST_F(ResourcesTest, UserFieldIndexOutsideZeroToThree)
{
    CComPtr<IResource> resource = host->AddResource(L"Ann");
    LONG steps = History().CountUndo();
    CComBSTR value;
    EXPECT_EQ(resource->get_UserField(4, &value), E_POINTER);
    EXPECT_EQ(resource->get_UserField(-1, &value), E_POINTER);
    EXPECT_EQ(resource->get_UserField(0, nullptr), E_POINTER);
    EXPECT_EQ(resource->put_UserField(4, Bstr(L"x")), E_POINTER);
    EXPECT_EQ(History().CountUndo(), steps);
}

// A client's reference keeps the object usable as plain storage: the setters still succeed and the
// name reads back, but nothing reaches the history or the sinks.
TEST_F(ResourcesTest, DeletedResourceHeldByAClientIsDetached)
{
    CComPtr<IResource> resource = host->AddResource(L"Ann");
    ASSERT_EQ(resources.Delete(1), S_OK);
    // Counted after the deletion, which is itself recorded, so only the setters below are
    // measured.
    LONG steps = History().CountUndo();
    host->Sinks().Clear();

    EXPECT_EQ(IdOf(resource), -1);
    EXPECT_EQ(resource->put_Name(Bstr(L"Gone")), S_OK);
    EXPECT_EQ(resource->put_Load(50), S_OK);
    EXPECT_EQ(resource->put_Calendar(nullptr), S_OK);
    EXPECT_EQ(History().CountUndo(), steps);
    EXPECT_TRUE(host->Sinks().log.empty());
    CComBSTR name;
    resource->get_Name(&name);
    EXPECT_EQ(TextOf(name), L"Gone");
    CComPtr<ICalendar> calendar;
    EXPECT_EQ(resource->get_Calendar(&calendar), S_FALSE);
    EXPECT_FALSE(calendar);
}

// The resource must not depend on a collection that is gone: its ID becomes -1 and asking for the
// owner fails.
TEST_F(ResourcesTest, ResourceOutlivingItsCollectionIsDetached)
{
    CComPtr<IResource> resource = host->AddResource(L"Ann");
    // Ends the fixture's hold on the host, so the resources reference must not be used from here
    // on.
    host.Release();
    EXPECT_EQ(IdOf(resource), -1);
    EXPECT_EQ(resource->put_Name(Bstr(L"later")), S_OK);
    CComPtr<IResources> owner;
    EXPECT_EQ(resource->get_Resources(&owner), E_FAIL);
    EXPECT_FALSE(owner);
}

TEST_F(ResourcesTest, CreateNewGuidGivesDistinctBase64Texts)
{
    CComBSTR first, second;
    ASSERT_EQ(resources.CreateNewGuid(), S_OK);
    resources.get_GUID(&first);
    ASSERT_EQ(resources.CreateNewGuid(), S_OK);
    resources.get_GUID(&second);
    // A GUID has 16 bytes. Base64 turns the first 15 into 20 characters and the last one into two
    // characters and two equals signs, 24 in all, with the padding starting at index 22.
    EXPECT_EQ(first.Length(), 24u);
    EXPECT_EQ(TextOf(first).substr(22), L"==");
    EXPECT_EQ(second.Length(), 24u);
    EXPECT_NE(TextOf(first), TextOf(second));
}

} // namespace

} // namespace rux::model
