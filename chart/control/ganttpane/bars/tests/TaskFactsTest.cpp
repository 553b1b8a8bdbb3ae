// What a task's bar shows beside it.

#include "chart/control/ganttpane/bars/TaskFacts.h"
#include "chart/model/resources/resource/tests/ResourceModelHost.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"

#include <gtest/gtest.h>

namespace rux::control {

namespace {

// The cost in the label has two decimals after the user's decimal mark, as the sheets show costs.
TEST(TaskFactsTest, TheBarLabelsCostIsWrittenAsTheSheetsShowIt)
{
    CComPtr<model::ResourceModelHost> host = model::ResourceModelHost::Create();
    CComPtr<model::RuxTask> task = host->AddTask(L"Survey");
    CComPtr<IResource> anna = host->AddResource(L"Anna");
    CComPtr<IResource> bert = host->AddResource(L"Bert");
    ASSERT_EQ(anna->put_Cost(350.5), S_OK);
    ASSERT_EQ(bert->put_Cost(0.25), S_OK);
    host->Assign(task, anna);
    host->Assign(task, bert);
    EXPECT_EQ(TaskFacts::BarLabelText(task, true), L"Anna,Bert 350.75") << "English";
    EXPECT_EQ(TaskFacts::BarLabelText(task, false), L"Anna,Bert");
    {
        const rux::test::DecimalCommaScope german;
        ASSERT_TRUE(german.Active()) << german.Why();
        EXPECT_EQ(TaskFacts::BarLabelText(task, true), L"Anna,Bert 350,75") << "German";
    }
    ASSERT_EQ(anna->put_Cost(0), S_OK);
    ASSERT_EQ(bert->put_Cost(0), S_OK);
    EXPECT_EQ(TaskFacts::BarLabelText(task, true), L"Anna,Bert") << "no cost, no figure";
}

} // namespace

} // namespace rux::control
