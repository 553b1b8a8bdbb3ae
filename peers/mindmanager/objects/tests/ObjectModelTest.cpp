/*
 * Tests the object model from both of its sides: as an automation client through COM interfaces,
 * and as a user at the window through MapDriver. Each test gets a new application with one map and
 * its central topic, plus a folder of its own for files. Recorder subscribes to events and writes
 * them down for comparison with an expected list. The main themes are objects and lists held
 * across edits, which must show each change, and objects whose element has left the tree, which
 * must fail cleanly. The rest covers error information and version five commands.
 */
#include "peers/mindmanager/driver/MapDriver.h"
#include "peers/mindmanager/objects/MapSession.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dispatch/DispatchEventSink.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/oleaut/variant/SafeArray.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace rux::mindmap;

namespace {

// One event reduced to values that can be compared and printed after the objects involved are
// gone. In the expected lists kind 1 is an addition, 2 a deletion and 4 a change; phase 1 comes
// before the edit and phase 2 after it.
struct Event {
    LONG kind;
    SHORT phase;
    LONG objectType; // 1 topic, 2 relationship, 0 document
    std::wstring text;
    bool attachments;
    bool operator==(const Event&) const = default;
};

// Lets gtest print readable lists when a comparison fails. The text is narrowed character by
// character, which suits the plain ASCII names used in these tests.
std::ostream& operator<<(std::ostream& out, const Event& e)
{
    return out << "{" << e.kind << "," << e.phase << "," << e.objectType << ","
               << std::string(e.text.begin(), e.text.end()) << "," << e.attachments << "}";
}

// Hears one subscription and writes down what it hears.
class Recorder : public _IMindMapEventsHandler {
public:
    Recorder(IMindMapApplication* application, LONG mask)
    {
        CComPtr<IMindMapEventRegistration> registration;
        EXPECT_EQ(application->get_EventRegistration(&registration), S_OK);
        // The mask adds up the kinds to hear: 7 is 1 + 2 + 4, and 416 is 32 + 128 + 256.
        EXPECT_EQ(registration->Subscribe(mask, -1, -1, nullptr, &subscription), S_OK);
        CComPtr<IConnectionPointContainer> container;
        EXPECT_EQ(subscription->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)),
                  S_OK);
        EXPECT_EQ(container->FindConnectionPoint(_IMindMapEvents::iid, &point), S_OK);
        sink = DispatchEventSink<_IMindMapEvents>::Create(*this);
        EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
        // The tests compare right after an edit and expect the old text in phase 1 and the new
        // text in phase 2, so OnEvent has to run during the edit and not later.
        subscription->put_Deferred(VARIANT_FALSE);
    }
    ~Recorder()
    {
        // The connection is ended first, then the sink is cut off from this handler, and the
        // reference from Create is given back last, because the pointer must not be used after
        // that.
        point->Unadvise(cookie);
        sink->Disconnect();
        sink->Release();
    }

    HRESULT OnEvent(LONG kind, SHORT phase, IDispatch* object, VARIANT* data) override
    {
        // objectType starts at 0 and stays so for an object that is neither topic nor
        // relationship, which is how document events are recorded.
        Event e{kind, phase, 0, {}, false};
        CComPtr<IMindMapTopic> topic;
        CComPtr<IMindMapRelationship> relationship;
        if (object && SUCCEEDED(object->QueryInterface(IMindMapTopic::iid, reinterpret_cast<void**>(&topic)))) {
            topic->get_ObjectType(&e.objectType);
            CComBSTR text;
            // A topic already deleted fails here and keeps the empty text, while its object type
            // was still answered. That gives the {2, 2, 1, L"", false} of a finished deletion.
            if (topic->get_Text(&text) == S_OK)
                e.text = text.m_str ? text.m_str : L"";
        } else if (object && SUCCEEDED(object->QueryInterface(IMindMapRelationship::iid,
                                                              reinterpret_cast<void**>(&relationship)))) {
            relationship->get_ObjectType(&e.objectType);
        }
        // Only the first name in the array is looked at. SafeArrayGetElement hands out a copy of
        // the string, so it is freed here; freeing null does nothing if the call failed.
        if (data && data->vt == (VT_ARRAY | VT_BSTR)) {
            LONG index = 0;
            BSTR name = nullptr;
            SafeArrayGetElement(data->parray, &index, &name);
            e.attachments = name && std::wstring(name) == L"AttachmentData";
            SysFreeString(name);
        }
        // Written down before the handler runs, so events caused by the handler's own edits come
        // later in the list.
        events.push_back(e);
        return handler != nullptr ? handler->OnEvent(kind, phase, object, data) : S_OK;
    }

    _IMindMapEventsHandler* handler = nullptr; // hears each event after it is written down
    CComPtr<IMindMapSubscription> subscription;
    CComPtr<IConnectionPoint> point;
    // Held as a raw pointer with one reference owned by the recorder, which the destructor gives
    // back.
    DispatchEventSink<_IMindMapEvents>* sink = nullptr;
    DWORD cookie = 0;
    std::vector<Event> events;
};

// Sets up one visible application, map and central topic per test. The held pointers are released
// with the fixture, after TearDown has removed the folder.
class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep tests that run at the same time out of each
        // other's files.
        folder_ = fs::temp_directory_path() / ("mindmap-objects-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        application_ = MakeComObject<MindMapApplication>();
        CComPtr<IMindMapDocuments> documents;
        ASSERT_EQ(application_->get_Documents(VARIANT_FALSE, &documents), S_OK);
        ASSERT_EQ(documents->Add(VARIANT_TRUE, &document_), S_OK);
        ASSERT_EQ(document_->get_CentralTopic(&central_), S_OK);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Adds through the object model, not through the driver, and so returns the object itself. New
    // topics go to the end of the parent's list.
    CComPtr<IMindMapTopic> AddTopic(IMindMapTopic* parent, const wchar_t* text)
    {
        CComPtr<IMindMapTopics> subTopics;
        EXPECT_EQ(parent->get_SubTopics(VARIANT_TRUE, &subTopics), S_OK);
        CComPtr<IMindMapTopic> topic;
        EXPECT_EQ(subTopics->AddSubTopic(CComBSTR(text), &topic), S_OK);
        return topic;
    }

    // The driver names topics by Guid while the object model hands out objects; this leads from
    // one to the other.
    static std::wstring Guid(IMindMapTopic* topic)
    {
        CComBSTR guid;
        EXPECT_EQ(topic->get_Guid(&guid), S_OK);
        return guid.m_str;
    }

    fs::path folder_;
    CComPtr<MindMapApplication> application_;
    CComPtr<IMindMapDocument> document_;
    CComPtr<IMindMapTopic> central_;
};

TEST_F(ObjectModelTest, TopicsAreFoundByGuidAsTheSameObject)
{
    std::vector<CComPtr<IMindMapTopic>> topics;
    // Even steps add below the central topic and odd steps below the topic just added, giving 25
    // main topics with one sub-topic each. Step 0 is even, so back() is never asked of an empty
    // list.
    for (int i = 0; i < 50; ++i)
        topics.push_back(AddTopic(i % 2 ? topics.back().p : central_.p, L"T"));
    CComPtr<IMindMapRange> range;
    ASSERT_EQ(document_->get_Range(1, VARIANT_TRUE, &range), S_OK);
    LONG count = 0;
    range->get_Count(&count);
    // The 50 topics added and the central one.
    EXPECT_EQ(count, 51);
    for (const CComPtr<IMindMapTopic>& topic : topics) {
        const std::wstring guid = Guid(topic);
        ASSERT_EQ(guid.size(), 24u);
        CComPtr<IMindMapTopic> found;
        ASSERT_EQ(range->get_Item(CComVariant(guid.c_str()), &found), S_OK);
        EXPECT_EQ(found.p, topic.p) << "identity by pointer";
    }
    CComPtr<IMindMapTopic> none;
    // A Guid that no topic has is a bad argument, and the out pointer stays null.
    EXPECT_EQ(range->get_Item(CComVariant(L"AAAAAAAAAAAAAAAAAAAAAA=="), &none), E_INVALIDARG);
    EXPECT_EQ(none.p, nullptr);

    // A filtered topic is found only in a range that includes filtered ones.
    topics[0]->put_IsFiltered(VARIANT_TRUE);
    CComPtr<IMindMapRange> shown;
    document_->get_Range(1, VARIANT_FALSE, &shown);
    CComPtr<IMindMapTopic> hidden;
    EXPECT_EQ(shown->get_Item(CComVariant(Guid(topics[0]).c_str()), &hidden), E_INVALIDARG);
}

TEST_F(ObjectModelTest, EventsReachASubscriptionOnlyWhileItIsEnabled)
{
    // Two subscriptions side by side: 7 hears topics and relationships, 96 is 32 + 64 and hears
    // none of the edits, only the save.
    Recorder objects(application_, 7);
    Recorder documents(application_, 96);
    MapDriver user(application_->Session());
    const std::wstring central = Guid(central_);

    const std::wstring a = user.AddTopic(central, L"A");
    objects.subscription->put_Enabled(VARIANT_FALSE);
    const std::wstring b = user.AddTopic(central, L"B"); // while paused: heard by no one
    user.RenameTopic(a, L"A2");
    // Enabling again does not deliver what was missed: neither the addition of B nor the renaming
    // of A appears in the list below.
    objects.subscription->put_Enabled(VARIANT_TRUE);
    user.RenameTopic(b, L"B2");
    ASSERT_EQ(document_->SaveAs(CComBSTR((folder_ / "m.mmap").wstring().c_str()), 0), S_OK);
    // A is heard once as an addition, with no event before it. Renaming B gives a pair, first with
    // the old text B and then with the new text B2.
    EXPECT_EQ(objects.events,
              (std::vector<Event>{{1, 2, 1, L"A", false}, {4, 1, 1, L"B", false}, {4, 2, 1, L"B2", false}}));
    // Pausing the other subscription did not affect this one; the save is heard before and after.
    EXPECT_EQ(documents.events, (std::vector<Event>{{32, 1, 0, L"", false}, {32, 2, 0, L"", false}}));
}

TEST_F(ObjectModelTest, TheDriversEditsRaiseTheEventsOfAUserAtTheWindow)
{
    Recorder objects(application_, 7);
    Recorder documents(application_, 416);
    MapDriver user(application_->Session());
    const std::wstring central = Guid(central_);
    const std::wstring a = user.AddTopic(central, L"A");
    const std::wstring b = user.AddTopic(central, L"B");
    const std::wstring c = user.AddTopic(a, L"C");
    ASSERT_EQ(c.size(), 24u);
    const fs::path attached = folder_ / "floor-plan.txt";
    std::ofstream(attached) << "floor plan";
    // Drops the three additions above, so the list below starts with the relationship.
    objects.events.clear();

    ASSERT_TRUE(user.AddRelationship(a, b, L"SS"));
    ASSERT_TRUE(user.RelabelRelationship(a, b, L"FF"));
    ASSERT_TRUE(user.AttachFile(b, attached));
    // C goes from below A to first place below B. A move is reported as a change of C with the
    // same text before and after.
    ASSERT_TRUE(user.MoveTopic(c, b, 1));
    ASSERT_TRUE(user.DeleteRelationship(a, b));
    ASSERT_TRUE(user.DeleteTopic(c));
    // The second attempt finds no topic and must add no event to the list.
    EXPECT_FALSE(user.DeleteTopic(c)) << "already gone";
    EXPECT_EQ(objects.events, (std::vector<Event>{
                                  {1, 2, 2, L"", false},   // relationship added
                                  {4, 1, 1, L"SS", false}, // its label topic changed
                                  {4, 2, 1, L"FF", false},
                                  {4, 1, 1, L"B", true}, // attachments changed
                                  {4, 2, 1, L"B", true},
                                  {4, 1, 1, L"C", false}, // moved
                                  {4, 2, 1, L"C", false},
                                  {2, 1, 2, L"", false}, // relationship deleted
                                  {2, 2, 2, L"", false},
                                  {2, 1, 1, L"C", false}, // topic deleted: before, while it still reads
                                  {2, 2, 1, L"", false},  // and after: the object no longer reads
                              }));

    // Saved first so that Reload has a file to read. The events of the save are then cleared.
    ASSERT_EQ(document_->SaveAs(CComBSTR((folder_ / "m.mmap").wstring().c_str()), 0), S_OK);
    documents.events.clear();
    ASSERT_TRUE(user.Reload());
    ASSERT_TRUE(user.Drop());
    ASSERT_TRUE(user.Close());
    // Three calls leave two recorded events, since this mask lets only 32, 128 and 256 through.
    EXPECT_EQ(documents.events, (std::vector<Event>{{128, 2, 0, L"", false}, {256, 1, 0, L"", false}}))
        << "64 is not in the mask";
    CComPtr<IMindMapDocument> active;
    application_->get_ActiveDocument(&active);
    // With its only map closed the application has no active document, and the out pointer is
    // null.
    EXPECT_EQ(active.p, nullptr);
}

// The texts of a list of topics, read by position as a client walks it.
std::vector<std::wstring> Texts(IMindMapTopics* topics)
{
    std::vector<std::wstring> texts;
    LONG count = 0;
    EXPECT_EQ(topics->get_Count(&count), S_OK);
    // Positions count from 1, so the last one equals the count.
    for (LONG index = 1; index <= count; ++index) {
        CComPtr<IMindMapTopic> topic;
        CComBSTR text;
        EXPECT_EQ(topics->get_Item(index, &topic), S_OK);
        // A topic that cannot be read adds nothing, which makes the list shorter and the
        // comparison fail.
        if (topic && topic->get_Text(&text) == S_OK)
            texts.push_back(text.m_str ? text.m_str : L"");
    }
    return texts;
}

// A list of sub-topics held by a client keeps what it read until the map
// changes; every kind of change must show in it at the next read.
TEST_F(ObjectModelTest, ASubTopicListHeldAcrossEditsShowsEachOfThem)
{
    using List = std::vector<std::wstring>;
    CComPtr<IMindMapTopics> all, shown;
    ASSERT_EQ(central_->get_SubTopics(VARIANT_TRUE, &all), S_OK);
    ASSERT_EQ(central_->get_SubTopics(VARIANT_FALSE, &shown), S_OK);
    // Read while still empty, so that the next read has an outdated answer to replace.
    EXPECT_EQ(Texts(all), List{});
    CComPtr<IMindMapTopic> a = AddTopic(central_, L"A");
    CComPtr<IMindMapTopic> b = AddTopic(central_, L"B");
    EXPECT_EQ(Texts(all), (List{L"A", L"B"}));
    CComPtr<IMindMapTopic> c = AddTopic(central_, L"C");
    EXPECT_EQ(Texts(all), (List{L"A", L"B", L"C"}));
    // Inserting a topic that is already in the list moves it: C goes from third place to first and
    // does not appear twice.
    ASSERT_EQ(all->Insert(c, 1), S_OK);
    EXPECT_EQ(Texts(all), (List{L"C", L"A", L"B"}));
    ASSERT_EQ(b->put_IsFiltered(VARIANT_TRUE), S_OK);
    // Filtering B takes it out of the list made without filtered topics; the list made with them
    // keeps it.
    EXPECT_EQ(Texts(shown), (List{L"C", L"A"}));
    EXPECT_EQ(Texts(all), (List{L"C", L"A", L"B"}));
    ASSERT_EQ(a->Delete(), S_OK);
    EXPECT_EQ(Texts(all), (List{L"C", L"B"}));
    ASSERT_EQ(c->put_Text(CComBSTR(L"C2")), S_OK);
    // The order is unchanged here and only a text differs, which must show as well.
    EXPECT_EQ(Texts(all), (List{L"C2", L"B"}));
    ASSERT_EQ(b->put_IsFiltered(VARIANT_FALSE), S_OK);
    EXPECT_EQ(Texts(shown), (List{L"C2", L"B"}));

    // A topic's XML replaced brings the sub-topics of the new text.
    CComPtr<IMindMapTopics> belowC;
    ASSERT_EQ(c->get_SubTopics(VARIANT_TRUE, &belowC), S_OK);
    AddTopic(c, L"c1");
    // The held list reads c1 before the XML is replaced, so it has something to forget when b1 and
    // b2 take its place.
    EXPECT_EQ(Texts(belowC), List{L"c1"});
    AddTopic(b, L"b1");
    AddTopic(b, L"b2");
    CComBSTR xmlOfB;
    ASSERT_EQ(b->get_Xml(&xmlOfB), S_OK);
    ASSERT_EQ(c->put_Xml(xmlOfB), S_OK);
    EXPECT_EQ(Texts(belowC), (List{L"b1", L"b2"}));

    // A tree read again leaves the held list without an owner.
    const fs::path file = folder_ / "held.mmap";
    ASSERT_EQ(document_->SaveAs(CComBSTR(file.wstring().c_str()), 0), S_OK);
    MapDriver user(application_->Session());
    ASSERT_TRUE(user.Reload());
    LONG count = 0;
    // The list refers to the central topic of the tree that was replaced, so it fails and does not
    // move on to the new tree.
    EXPECT_EQ(all->get_Count(&count), E_FAIL);
}

// A task object keeps what it read until the map changes: a change through
// another object, the topic's XML or a cleared task must show at its next get.
TEST_F(ObjectModelTest, AHeldTaskObjectReadsEveryChangeMadeElsewhere)
{
    CComPtr<IMindMapTopic> a = AddTopic(central_, L"A");
    CComPtr<IMindMapTopic> b = AddTopic(central_, L"B");
    CComPtr<IMindMapTask> held, other, ofB;
    ASSERT_EQ(a->get_Task(&held), S_OK);
    // Two task objects of one topic, so a value written through one has to be read through the
    // other. ofB belongs to another topic and serves as the contrast.
    ASSERT_EQ(a->get_Task(&other), S_OK);
    ASSERT_EQ(b->get_Task(&ofB), S_OK);
    auto start = [&] {
        // Starts at -1 because 0 is what a task without a start date answers; an out parameter
        // left unwritten would be noticed.
        DATE value = -1;
        EXPECT_EQ(held->get_StartDate(&value), S_OK);
        return value;
    };
    EXPECT_EQ(start(), 0);
    // Half a day is exactly 43200 seconds, so the date survives rounding to the second and can be
    // compared for equality.
    ASSERT_EQ(other->put_StartDate(39146.5), S_OK);
    EXPECT_EQ(start(), 39146.5);
    ASSERT_EQ(ofB->put_StartDate(40000), S_OK);
    EXPECT_EQ(start(), 39146.5) << "another topic's task leaves this one as it is";
    ASSERT_EQ(held->put_Priority(3), S_OK);
    LONG priority = 0;
    ASSERT_EQ(other->get_Priority(&priority), S_OK);
    EXPECT_EQ(priority, 3);

    // B's XML carries the start date 40000. Put into A, it replaces A's task information without
    // any task object being involved.
    CComBSTR xmlOfB;
    ASSERT_EQ(b->get_Xml(&xmlOfB), S_OK);
    ASSERT_EQ(a->put_Xml(xmlOfB), S_OK);
    EXPECT_EQ(start(), 40000) << "the task information of the XML put in";
    ASSERT_EQ(other->Clear(), S_OK);
    EXPECT_EQ(start(), 0);
    ASSERT_EQ(held->get_Priority(&priority), S_OK);
    // Clear resets all fields together, so the priority is back at 0 along with the date.
    EXPECT_EQ(priority, 0);
}

// After each of its own changes a task object answers what the file holds:
// what a fresh object reads, also where the text form rounds (a date to the
// second, a number of hours), also when a listener changes the task in between.
TEST_F(ObjectModelTest, ATaskObjectAnswersWhatItWroteAsTheMapHoldsIt)
{
    CComPtr<IMindMapTopic> a = AddTopic(central_, L"A");
    CComPtr<IMindMapTask> task;
    ASSERT_EQ(a->get_Task(&task), S_OK);
    // Joins all eight fields into one text, so a change that disturbs a neighbouring field is
    // noticed too.
    auto fields = [](IMindMapTask* each) {
        DATE start = 0, due = 0;
        double hours = 0;
        LONG priority = 0, complete = 0, unit = 0;
        CComBSTR text, resources;
        each->get_StartDate(&start);
        each->get_DueDate(&due);
        each->get_DurationHours(&hours);
        each->get_Priority(&priority);
        each->get_Complete(&complete);
        each->get_DurationUnit(&unit);
        each->get_Text(&text);
        each->get_Resources(&resources);
        std::wostringstream out;
        // 17 significant digits tell any two different doubles apart; the default of six would
        // hide the rounding under test.
        out.precision(17);
        out << start << L"|" << due << L"|" << hours << L"|" << priority << L"|" << complete << L"|" << unit << L"|"
            << (text.m_str ? text.m_str : L"") << L"|" << (resources.m_str ? resources.m_str : L"");
        return out.str();
    };
    // The first date falls between two seconds, as 0.123456789 of a day is about 10666.67 seconds.
    // The second lies 0.00864 seconds before midnight, where rounding can carry into the next day.
    // The last three steps put fields that held other values back to the lowest value accepted.
    const std::function<HRESULT()> changes[] = {
        [&] { return task->put_StartDate(39146.123456789); },
        [&] { return task->put_DueDate(39148.9999999); },
        [&] { return task->put_DurationHours(12.3456789012345678); },
        [&] { return task->put_DurationUnit(3); },
        [&] { return task->put_Priority(4); },
        [&] { return task->put_Complete(55); },
        [&] { return task->put_Text(CComBSTR(L"note")); },
        [&] { return task->put_Resources(CComBSTR(L"Crane;Dr. Who")); },
        [&] { return task->put_StartDate(0); },
        [&] { return task->put_DurationHours(0); },
        [&] { return task->put_Complete(-1); },
    };
    // The steps build on each other: each is compared with the values of the earlier ones still in
    // place.
    for (std::size_t n = 0; n < std::size(changes); ++n) {
        ASSERT_EQ(changes[n](), S_OK) << n;
        CComPtr<IMindMapTask> fresh;
        ASSERT_EQ(a->get_Task(&fresh), S_OK);
        EXPECT_EQ(fields(task), fields(fresh)) << n;
    }

    // A listener that changes the task while hearing of a change.
    class Changer : public _IMindMapEventsHandler {
    public:
        HRESULT OnEvent(LONG, SHORT phase, IDispatch* object, VARIANT*) override
        {
            CComPtr<IMindMapTopic> topic;
            CComPtr<IMindMapTask> other;
            // Acts only after a change, and only when not already inside its own edit.
            // put_Complete raises events too, and without busy they would lead back here without
            // end.
            if (phase == 2 && !busy && object &&
                SUCCEEDED(object->QueryInterface(IMindMapTopic::iid, reinterpret_cast<void**>(&topic))) &&
                SUCCEEDED(topic->get_Task(&other))) {
                busy = true;
                other->put_Complete(77);
                busy = false;
            }
            return S_OK;
        }
        bool busy = false;
    } changer;
    // Declared after changer, so the recorder is destroyed first and stops its events before the
    // handler is gone.
    Recorder recorder(application_, 7);
    recorder.handler = &changer;
    // Hearing of this write, the changer writes 77 before put_Priority returns. The map has then
    // changed by more than one write, and the outer call must not cache its own record, in which
    // complete is still -1.
    ASSERT_EQ(task->put_Priority(2), S_OK);
    LONG priority = 0, complete = 0;
    ASSERT_EQ(task->get_Priority(&priority), S_OK);
    ASSERT_EQ(task->get_Complete(&complete), S_OK);
    EXPECT_EQ(priority, 2);
    EXPECT_EQ(complete, 77) << "the listener's change";
}

TEST_F(ObjectModelTest, ObjectsOfRemovedTopicsAndReplacedTreesFailInsteadOfReadingFreedMemory)
{
    CComPtr<IMindMapTopic> a = AddTopic(central_, L"A");
    CComPtr<IMindMapTopic> a1 = AddTopic(a, L"A1");
    CComPtr<IMindMapTask> task;
    ASSERT_EQ(a1->get_Task(&task), S_OK);
    // Takes A1 out along with its parent, although only A was deleted by name.
    ASSERT_EQ(a->Delete(), S_OK);
    CComBSTR text;
    EXPECT_EQ(a1->get_Text(&text), E_FAIL);
    // The task object holds its topic object, so it is valid to call; it fails because the topic
    // is no longer in the tree.
    EXPECT_EQ(task->put_Priority(3), E_FAIL);
    // The central topic refuses to be deleted and stays usable until the map is read again.
    EXPECT_EQ(central_->Delete(), E_FAIL);

    const fs::path file = folder_ / "r.mmap";
    ASSERT_EQ(document_->SaveAs(CComBSTR(file.wstring().c_str()), 0), S_OK);
    MapDriver user(application_->Session());
    ASSERT_TRUE(user.Reload());
    EXPECT_EQ(central_->get_Text(&text), E_FAIL) << "the tree was read again";
    CComPtr<IMindMapTopic> fresh;
    ASSERT_EQ(document_->get_CentralTopic(&fresh), S_OK);
    // central_ is still held, so its address cannot have been reused and the comparison means
    // something.
    EXPECT_NE(fresh.p, central_.p);
}

// A topic or relationship object keeps what it found of its element's place in
// the tree until the tree changes: edits that leave the tree as it is keep the
// answer, and every change of the tree asks again, whether it takes the element
// out, moves it or replaces its parent's content.
TEST_F(ObjectModelTest, AnObjectAsksAgainWhetherItsElementStandsWheneverTheTreeChanges)
{
    MapDriver user(application_->Session());
    CComPtr<IMindMapTopic> a = AddTopic(central_, L"A");
    CComPtr<IMindMapTopic> a1 = AddTopic(a, L"A1");
    CComPtr<IMindMapTopic> b = AddTopic(central_, L"B");
    CComPtr<IMindMapTopic> b1 = AddTopic(b, L"B1");
    ASSERT_TRUE(user.AddRelationship(Guid(a1), Guid(b1), L""));
    CComPtr<IMindMapRelationships> relationships;
    CComPtr<IMindMapRelationship> relationship;
    // The relationship object is reached through one of its two ends; it is the first and only one
    // there.
    ASSERT_EQ(a1->get_Relationships(&relationships), S_OK);
    ASSERT_EQ(relationships->get_Item(1, &relationship), S_OK);
    // The topic's text through its object, or the failure it answers.
    const auto read = [](IMindMapTopic* topic) {
        CComBSTR text;
        const HRESULT hr = topic->get_Text(&text);
        return std::pair{hr, std::wstring(text.m_str != nullptr ? text.m_str : L"")};
    };
    VARIANT_BOOL valid = VARIANT_FALSE;
    // The first reads let both objects settle that their elements are in the tree. Later checks
    // then show whether that answer is kept or asked for again correctly.
    ASSERT_EQ(read(a1).first, S_OK);
    ASSERT_EQ(relationship->get_IsValid(&valid), S_OK);
    EXPECT_TRUE(valid);

    // Not a change of the tree: every object still answers.
    ASSERT_TRUE(user.SetAttribute(Guid(a1), L"urn:test", L"Kept", L"yes"));
    ASSERT_TRUE(user.RenameTopic(Guid(b1), L"B1 renamed"));
    EXPECT_EQ(read(a1).first, S_OK);
    EXPECT_EQ(relationship->get_IsValid(&valid), S_OK);
    EXPECT_TRUE(valid);

    // Moved: still in the tree, at its new place.
    ASSERT_TRUE(user.MoveTopic(Guid(b1), Guid(a), 1));
    EXPECT_EQ(read(b1), std::pair(S_OK, std::wstring(L"B1 renamed")));

    // The relationship taken out: its object says so, the topics still answer.
    ASSERT_TRUE(user.DeleteRelationship(Guid(a1), Guid(b1)));
    // Asking a removed relationship whether it is valid succeeds and answers false; the call
    // itself does not fail.
    EXPECT_EQ(relationship->get_IsValid(&valid), S_OK);
    EXPECT_FALSE(valid);
    EXPECT_EQ(read(a1).first, S_OK);

    // The parent's content replaced by XML without subtopics: the objects of the topics that were below fail.
    ASSERT_EQ(a->put_Xml(CComBSTR(L"<ap:Topic xmlns:ap=\"http://schemas.mindjet.com/MindManager/Application/2003\">"
                                  L"<ap:Text PlainText=\"A again\"/></ap:Topic>")),
              S_OK);
    EXPECT_EQ(read(a1).first, E_FAIL);
    EXPECT_EQ(read(b1).first, E_FAIL);
    // A itself survives the replacement of its content and reads the new text through the same
    // object.
    EXPECT_EQ(read(a), std::pair(S_OK, std::wstring(L"A again")));
}

// A topic's object is let go by its holders while its element stays (in the
// tree, or taken out of it by a delete) or after the tree was read again: the
// element is asked again and answers through a new object, and nothing reads a
// gone object or a freed element.
TEST_F(ObjectModelTest, ATopicsObjectLetGoIsMadeAnewAndGoesSafelyWithItsTree)
{
    CComPtr<IMindMapTopic> a = AddTopic(central_, L"A");
    CComPtr<IMindMapTopic> b = AddTopic(central_, L"B");
    CComPtr<IMindMapTopic> b1 = AddTopic(b, L"B1");
    const std::wstring guid = Guid(a);
    // The last reference goes, so the topic's object is destroyed while its element stays in the
    // map.
    a.Release();
    CComPtr<IMindMapRange> range;
    ASSERT_EQ(document_->get_Range(1, VARIANT_TRUE, &range), S_OK);
    // The Guid leads to the same element, and the document has to make a new object for it.
    ASSERT_EQ(range->get_Item(CComVariant(guid.c_str()), &a), S_OK);
    CComBSTR text;
    ASSERT_EQ(a->get_Text(&text), S_OK);
    EXPECT_EQ(std::wstring(text.m_str), L"A");

    // Only B is deleted; b1 is then released with its element already out of the tree.
    ASSERT_EQ(b->Delete(), S_OK);
    b1.Release(); // its element is out of the tree but still allocated

    const fs::path file = folder_ / "again.mmap";
    ASSERT_EQ(document_->SaveAs(CComBSTR(file.wstring().c_str()), 0), S_OK);
    MapDriver user(application_->Session());
    // From here on a and b are objects of the tree that was replaced. Releasing them runs their
    // destructors, which must not read their elements.
    ASSERT_TRUE(user.Reload());
    a.Release(); // its element went with the old tree
    b.Release();
    CComPtr<IMindMapRange> fresh;
    ASSERT_EQ(document_->get_Range(1, VARIANT_TRUE, &fresh), S_OK);
    CComPtr<IMindMapTopic> reread, same;
    ASSERT_EQ(fresh->get_Item(CComVariant(guid.c_str()), &reread), S_OK);
    ASSERT_EQ(fresh->get_Item(CComVariant(guid.c_str()), &same), S_OK);
    EXPECT_EQ(reread.p, same.p) << "one object per element while it is held";
    // Emptied before it is used as an out parameter again, because the getter writes a new string
    // over the pointer.
    text.Empty();
    ASSERT_EQ(reread->get_Text(&text), S_OK);
    EXPECT_EQ(std::wstring(text.m_str), L"A");
}

TEST_F(ObjectModelTest, TaskInformationAttributesAndXmlGoThroughTheTopic)
{
    // The ampersand must be escaped in XML, so the text also tests the way out and back in.
    CComPtr<IMindMapTopic> a = AddTopic(central_, L"A & B");
    CComPtr<IMindMapTask> task;
    ASSERT_EQ(a->get_Task(&task), S_OK);
    EXPECT_EQ(task->put_StartDate(39146.5), S_OK);
    // 9 is the highest priority accepted, so 10 is refused; the setters after it still work.
    EXPECT_EQ(task->put_Priority(10), E_INVALIDARG);
    EXPECT_EQ(task->put_Complete(-1), S_OK);
    EXPECT_EQ(task->put_Resources(CComBSTR(L"Crane;Drill")), S_OK);
    DATE start = 0;
    task->get_StartDate(&start);
    EXPECT_EQ(start, 39146.5);

    CComPtr<IMindMapAttributes> attributes;
    ASSERT_EQ(a->get_Attributes(CComBSTR(L"http://example.org/RuxGantt"), &attributes), S_OK);
    CComBSTR missing;
    EXPECT_EQ(attributes->GetAttributeValue(CComBSTR(L"Filtered"), &missing), S_OK);
    // SysStringLen answers 0 for null as for an empty string, so either form of no value passes.
    EXPECT_EQ(SysStringLen(missing), 0u);
    EXPECT_EQ(attributes->SetAttributeValue(CComBSTR(L"Filtered"), CComBSTR(L"TRUE")), S_OK);

    CComBSTR xml;
    ASSERT_EQ(a->get_Xml(&xml), S_OK);
    std::wstring text(xml.m_str);
    ASSERT_NE(text.find(L"</ap:Topic>"), std::wstring::npos);
    EXPECT_NE(text.find(L"xmlns:ap="), std::wstring::npos) << "parses alone";
    // Ink elements put in through the XML stay, and the topic keeps its Guid.
    const std::wstring guid = Guid(a);
    // Searched from the end, because the last closing tag is the topic's own even if sub-topics
    // have theirs before it.
    text.insert(text.rfind(L"</ap:Topic>"),
                L"<ap:InkGroup><ap:InkData><cor:Base64 xsi:nil=\"false\">AAUcA4CABA==</cor:Base64></ap:InkData>"
                L"</ap:InkGroup>");
    // The inserted elements use the prefixes cor and xsi, so both are declared on the start tag.
    // The rest of the original tag, with its attributes, follows after the part cut off.
    const std::wstring withSchema = L"<ap:Topic xmlns:cor=\"http://schemas.mindjet.com/MindManager/Core/2003\" "
                                    L"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"" +
                                    text.substr(std::wstring(L"<ap:Topic").size());
    ASSERT_EQ(a->put_Xml(CComBSTR(withSchema.c_str())), S_OK);
    EXPECT_EQ(Guid(a), guid);
    CComBSTR again;
    a->get_Xml(&again);
    EXPECT_NE(std::wstring(again.m_str).find(L"AAUcA4CABA=="), std::wstring::npos);
    // A wrong root element is refused; the attribute read below shows that the topic kept its
    // content.
    EXPECT_EQ(a->put_Xml(CComBSTR(L"<ap:Bad/>")), E_FAIL);

    CComPtr<IMindMapAttributes> after;
    a->get_Attributes(CComBSTR(L"http://example.org/RuxGantt"), &after);
    CComBSTR filtered;
    after->GetAttributeValue(CComBSTR(L"Filtered"), &filtered);
    EXPECT_EQ(std::wstring(filtered.m_str), L"TRUE");
}

TEST_F(ObjectModelTest, OpeningABadFileSaysWhyThroughTheErrorInformation)
{
    // Plain text under a map's file name, so the file exists and opening it fails on its content.
    std::ofstream(folder_ / "bad.mmap") << "no zip";
    CComPtr<IMindMapDocuments> documents;
    application_->get_Documents(VARIANT_FALSE, &documents);
    CComPtr<IMindMapDocument> opened;
    EXPECT_EQ(
        documents->Open(CComBSTR((folder_ / "bad.mmap").wstring().c_str()), CComBSTR(L""), VARIANT_FALSE, &opened),
        E_FAIL);
    EXPECT_EQ(opened.p, nullptr);
    CComPtr<IErrorInfo> info;
    // Fetched directly after the failed call: the error object belongs to the thread and another
    // call could replace it.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    CComBSTR description;
    info->GetDescription(&description);
    EXPECT_NE(std::wstring(description.m_str).find(L"bad.mmap"), std::wstring::npos);
    LONG count = 0;
    documents->get_Count(&count);
    // Only the map from SetUp is listed, so the failed open left nothing behind.
    EXPECT_EQ(count, 1);
}

// An add-in's command handler: counts clicks and answers the state question.
struct CommandHandler : _IMindMapCommandEventsHandler {
    // Counts, so the test can see that one click arrives exactly once.
    HRESULT Click() override
    {
        ++clicks;
        return S_OK;
    }
    HRESULT UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked) override
    {
        *enabled = VARIANT_FALSE;
        *checked = VARIANT_TRUE;
        return S_OK;
    }
    int clicks = 0;
};

TEST_F(ObjectModelTest, VersionFiveCommandsArePlacedOnBarsAndHearClicks)
{
    CComPtr<IMindMapApplication5> five;
    // The same application object answers a second interface, through which commands and bars are
    // reached.
    ASSERT_EQ(application_->QueryInterface(IMindMapApplication5::iid, reinterpret_cast<void**>(&five)), S_OK);
    CComPtr<IMindMapDocument> active;
    ASSERT_EQ(five->get_ActiveDocument(&active), S_OK);
    EXPECT_EQ(active.p, document_.p) << "both versions see the same maps";

    CComPtr<IMindMapCommands> commands;
    ASSERT_EQ(five->get_Commands(&commands), S_OK);
    CComPtr<IMindMapCommand> command;
    // The second text is the name by which the driver finds the command below.
    ASSERT_EQ(commands->Add(CComBSTR(L"Some.AddIn"), CComBSTR(L"RuxCommandFilter"), &command), S_OK);
    command->put_Caption(CComBSTR(L"Hide from chart"));
    command->SetPlacement(17, VARIANT_TRUE);
    CComPtr<IMindMapBars> bars;
    five->get_Bars(&bars);
    CComPtr<IMindMapBar> bar;
    ASSERT_EQ(bars->get_Item(3, &bar), S_OK);
    CComPtr<IMindMapBarControls> controls;
    bar->get_Controls(&controls);
    ASSERT_EQ(controls->Add(command, 0), S_OK);

    CommandHandler handler;
    // Connected as in Recorder: Create gives a reference that the end of this test must release.
    DispatchEventSink<_IMindMapCommandEvents>* sink = DispatchEventSink<_IMindMapCommandEvents>::Create(handler);
    CComPtr<IConnectionPointContainer> container;
    command->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(_IMindMapCommandEvents::iid, &point), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink, &cookie), S_OK);

    MapDriver user(application_->Session());
    ASSERT_TRUE(user.ClickCommand(L"RuxCommandFilter"));
    // Both start opposite to what the handler answers, so the checks below pass only if its
    // answers came through.
    bool enabled = true, checked = false;
    ASSERT_TRUE(user.CommandState(L"RuxCommandFilter", &enabled, &checked));
    EXPECT_EQ(handler.clicks, 1);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(checked);
    // A name without a command is answered with false and reaches no handler.
    EXPECT_FALSE(user.ClickCommand(L"NoSuchCommand"));

    // Commands are counted from 1, so this removes the only one added here while its bar control
    // is still in place.
    ASSERT_EQ(commands->Remove(1), S_OK);
    LONG count = -1;
    controls->get_Count(&count);
    EXPECT_EQ(count, 0) << "a removed command leaves its bar";
    // The sink refers to the local handler, so it is disconnected before the handler goes out of
    // scope.
    point->Unadvise(cookie);
    sink->Disconnect();
    sink->Release();
}

} // namespace
