// Hide from Gantt on a real map of the map program (state and toggle through
// the selection, a table of cases) and on a map 100,000 levels deep.

#include "peers/mm5addin/HideFromGantt.h"
#include "peers/mindmanager/driver/MapDriver.h"
#include "peers/mindmanager/objects/MapSession.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "peers/mm5addin/Mm5AddinIdentity.h"
#include "peers/mm5addin/tests/FakeTopicTree.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace rux::mm5addin;
using rux::mindmap::MapDriver;
using rux::mindmap::MindMapApplication;

// Central > A > B > C, B > E, A > D: each topic's "Filtered" value, empty for none.
using Marks = std::map<std::wstring, std::wstring>;

// Holds a map of six topics and finds them by name through guids_, so that a case can state the
// marks before and after as plain tables.
class HideFromGanttMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(user_.NewMap());
        guids_[L"Central"] = user_.Map()->Guid(user_.Map()->CentralTopic());
        // Each parent is added before its children, because guids_[parent] would otherwise insert
        // and pass on an empty id.
        for (auto [name, parent] :
             {std::pair{L"A", L"Central"}, {L"B", L"A"}, {L"C", L"B"}, {L"E", L"B"}, {L"D", L"A"}})
            guids_[name] = user_.AddTopic(guids_[parent], name);
    }

    // Topics left out of the table are not touched. A failed assertion leaves only this helper,
    // not the test that called it.
    void Mark(const Marks& marks)
    {
        for (const auto& [name, value] : marks)
            ASSERT_TRUE(user_.SetAttribute(guids_[name], kProductNamespace, L"Filtered", value));
    }

    // Goes through guids_ and not through the marks that were set, so a change to a topic the case
    // never marked shows up as well.
    Marks Read()
    {
        Marks marks;
        for (const auto& [name, guid] : guids_)
            marks[name] = user_.Map()->AttributeValue(user_.Map()->FindTopic(guid), kProductNamespace, L"Filtered");
        return marks;
    }

    IMindMapApplication5* Five() { return application_; }

    // Must be declared before user_, whose initialiser takes the session from it.
    CComPtr<MindMapApplication> application_ = MakeComObject<MindMapApplication>();
    MapDriver user_{application_->Session()};
    std::map<std::wstring, std::wstring> guids_;
};

TEST_F(HideFromGanttMap, TogglesTheSelectedTopicAsItsStateShows)
{
    // The empty string none matches what Read gives for a topic without the attribute.
    const std::wstring T = L"TRUE", F = L"FALSE", none;
    struct Case {
        const char* what;
        Marks before;
        const wchar_t* selected;
        bool checked;
        Marks after; // every topic
    } cases[] = {
        {"an unmarked topic is hidden with its subtree, its parents stay",
         {},
         L"B",
         false,
         {{L"Central", none}, {L"A", none}, {L"B", T}, {L"C", T}, {L"E", T}, {L"D", none}}},
        {"a hidden topic under a hidden parent shows the chain up and its subtree",
         {{L"A", T}, {L"B", T}, {L"C", T}, {L"E", T}, {L"D", T}},
         L"B",
         true,
         {{L"Central", none}, {L"A", F}, {L"B", F}, {L"C", F}, {L"E", F}, {L"D", T}}},
        {"\"true\" in lower case is not hidden, so a click marks it",
         {{L"B", L"true"}, {L"C", F}},
         L"B",
         false,
         {{L"Central", none}, {L"A", none}, {L"B", T}, {L"C", T}, {L"E", T}, {L"D", none}}},
        {"a leaf shown again keeps its parent's mark",
         {{L"B", F}, {L"C", T}},
         L"C",
         true,
         {{L"Central", none}, {L"A", none}, {L"B", F}, {L"C", F}, {L"E", none}, {L"D", none}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts a new map for each case and overwrites guids_ with its topics, so no mark carries
        // over from the case before.
        SetUp();
        Mark(c.before);
        user_.Select(guids_[c.selected]);
        VARIANT_BOOL enabled = VARIANT_FALSE, checked = VARIANT_FALSE;
        // The state is read before the toggle because a click acts on what the state shows. In the
        // second case B is checked, so the click shows it: A, B, C and E become FALSE, the sibling
        // D keeps TRUE, and Central, never marked, gets no value.
        GetHideFromGanttState(Five(), &enabled, &checked);
        EXPECT_EQ(enabled, VARIANT_TRUE);
        EXPECT_EQ(checked != VARIANT_FALSE, c.checked);
        ToggleHideFromGantt(Five());
        EXPECT_EQ(Read(), c.after);
    }
}

TEST_F(HideFromGanttMap, WithoutAnOpenMapTheCommandStaysEnabledAndDoesNothing)
{
    ASSERT_TRUE(user_.Close());
    // Covers both a program without a map and no program at all. As enabled starts out false, the
    // check below proves that the call sets it.
    for (IMindMapApplication5* application : {Five(), static_cast<IMindMapApplication5*>(nullptr)}) {
        VARIANT_BOOL enabled = VARIANT_FALSE, checked = VARIANT_FALSE;
        GetHideFromGanttState(application, &enabled, &checked);
        EXPECT_EQ(enabled, VARIANT_TRUE);
        EXPECT_EQ(checked, VARIANT_FALSE);
        // There is no result to compare; the call only has to return.
        ToggleHideFromGantt(application);
    }
}

// A map from anyone may nest without bound: the walks must not use a stack frame per level.
TEST(HideFromGanttDeep, WalksOneHundredThousandLevels)
{
    // Memory is the only cost of this depth, as the fake tree is built and counted in loops.
    constexpr std::size_t kLevels = 100'000;
    rux::mm5addin::testing::FakeTopicTree tree;
    rux::mm5addin::testing::FakeNode* deepest = tree.Chain(kLevels);
    CComPtr<IMindMapTopic> root = tree.Topic(tree.Root());

    HideTopicTree(root);
    // One more than kLevels, since the starting topic is marked along with everything below it.
    EXPECT_EQ(tree.CountFiltered(L"TRUE"), kLevels + 1);

    ShowSubTopics(root);
    // The starting topic is left out here: of 100,001 nodes 100,000 turn to FALSE and the root
    // keeps TRUE.
    EXPECT_EQ(tree.CountFiltered(L"FALSE"), kLevels);
    EXPECT_EQ(tree.Root()->filtered, L"TRUE");

    // Marks every node again, so that the walk up from the deepest topic has a mark to clear at
    // each level, the root included.
    tree.SetAll(L"TRUE");
    ShowTopicAndParents(tree.Topic(deepest));
    EXPECT_EQ(tree.CountFiltered(L"FALSE"), kLevels + 1);
}

} // namespace
