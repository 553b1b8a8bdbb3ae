// The chart control's name maps: defaults, refusals, ordinal key order and
// enumeration by index, through both the vtable and late binding.

#include "chart/control/parameters/OrdinalKeyOrder.h"
#include "chart/control/parameters/RuxCustomNamesMap.h"
#include "chart/control/parameters/RuxParametersMap.h"
#include "chart/model/core/ModelContext.h"

#include "platform/com/objects/ComObject.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rux::control {

using namespace std::string_literals;

namespace {

// Both maps in one object, as the chart control holds them.
class MapsHolder : public ComObject<RuxParametersMap, RuxCustomNamesMap> {};

// Each test makes its own holder, so changes to one test's maps do not show in another's. The
// smart pointer keeps the object alive while the test works through plain interface pointers.
CComPtr<MapsHolder> NewMaps()
{
    return MakeComObject<MapsHolder>();
}

// Walks the map by index, so the names come back in the map's own key order.
std::vector<std::wstring> ParameterNames(IParametersMap* map)
{
    LONG count = 0;
    EXPECT_EQ(map->get_ParametersCount(&count), S_OK);
    std::vector<std::wstring> names;
    for (LONG i = 0; i < count; ++i) {
        // Declared inside the loop so that each pass hands over an empty string and frees the one
        // it received.
        CComBSTR name;
        double value = 0;
        EXPECT_EQ(map->GetParameterByIndex(i, &name, &value), S_OK);
        // Built from pointer and length: a key such as "a\0b" would otherwise be cut at its null.
        names.emplace_back(name.m_str, name.Length());
    }
    return names;
}

// The constructor lists the units from hour to year, but the map sorts them by name, which puts
// "daily" at 0 and "hourly" at 1.
TEST(ParameterMapsTest, AFreshParameterMapHoldsTheHoursPerUnitInKeyOrder)
{
    CComPtr<MapsHolder> holder = NewMaps();
    IParametersMap* map = holder;
    double value = -1;
    EXPECT_EQ(map->GetParameter(CComBSTR(L"daily"), &value), S_OK);
    EXPECT_EQ(value, 8);
    // Set back to -1 to show that a miss leaves the output alone. "Daily" misses because D and d
    // are different code units.
    value = -1;
    EXPECT_EQ(map->GetParameter(CComBSTR(L"Daily"), &value), S_FALSE);
    EXPECT_EQ(value, -1);

    EXPECT_EQ(ParameterNames(map), (std::vector<std::wstring>{L"daily", L"hourly", L"monthly", L"weekly", L"yearly"}));
    const double expected[] = {8, 1, 176, 40, 2112};
    for (LONG i = 0; i < 5; ++i) {
        // The name is optional here, so a null in its place still yields the value.
        EXPECT_EQ(map->GetParameterByIndex(i, nullptr, &value), S_OK);
        EXPECT_EQ(value, expected[i]) << i;
    }
    // With five entries, 5 is the first place past the end and -1 the nearest one before the
    // start.
    for (LONG outside : {5, -1}) {
        CComBSTR name;
        EXPECT_EQ(map->GetParameterByIndex(outside, &name, &value), E_FAIL) << outside;
        EXPECT_EQ(name.m_str, nullptr);
    }
}

TEST(ParameterMapsTest, EmptyNamesAreRefusedAndClearingRemovesTheDefaults)
{
    CComPtr<MapsHolder> holder = NewMaps();
    IParametersMap* map = holder;
    LONG count = 0;
    EXPECT_EQ(map->SetParameter(CComBSTR(L""), 3), S_FALSE);
    EXPECT_EQ(map->SetParameter(nullptr, 3), S_FALSE);
    // Replaces the default 8 instead of adding an entry, so the count below is still 5 after two
    // refusals and one write.
    EXPECT_EQ(map->SetParameter(CComBSTR(L"daily"), 7.5), S_OK);
    map->get_ParametersCount(&count);
    EXPECT_EQ(count, 5);

    double value = 0;
    map->GetParameter(CComBSTR(L"daily"), &value);
    EXPECT_EQ(value, 7.5);
    // The output pointer is checked ahead of the lookup, so E_POINTER does not depend on the name
    // being present.
    EXPECT_EQ(map->GetParameter(CComBSTR(L"daily"), nullptr), E_POINTER);

    EXPECT_EQ(map->ClearParametersMap(), S_OK);
    map->get_ParametersCount(&count);
    EXPECT_EQ(count, 0);
    // The hour defaults are entered by the constructor alone, so a cleared map does not get them
    // back.
    EXPECT_EQ(map->GetParameter(CComBSTR(L"daily"), &value), S_FALSE);
}

TEST(ParameterMapsTest, KeysSortByUtf16CodeUnitsInBothMaps)
{
    CComPtr<MapsHolder> holder = NewMaps();
    IParametersMap* parameters = holder;
    ICustomNamesMap* names = holder;
    // Removes the five unit names, which would otherwise sort in among the test's keys.
    parameters->ClearParametersMap();
    // Insertion order differs from the expected order on purpose.
    const std::vector<std::wstring> inserted = {L"\uFF21", L"b", L"\U0001F600", L"a", L"B", L"\u00e9", L"a\0b"s};
    for (const std::wstring& key : inserted) {
        const CComBSTR name(key);
        EXPECT_EQ(parameters->SetParameter(name, 1), S_OK);
        EXPECT_EQ(names->SetParameter(name, CComBSTR(L"v")), S_OK);
    }
    // "B" is 0x42 and "a" 0x61, so the capital leads. "a" is a prefix of "a\0b" and precedes it,
    // and the null then places that key before "b". The emoji starts with the surrogate 0xD83D,
    // below 0xFF21, so it comes before the fullwidth letter although its code point is higher.
    const std::vector<std::wstring> ordered = {L"B", L"a", L"a\0b"s, L"b", L"\u00e9", L"\U0001F600", L"\uFF21"};
    EXPECT_EQ(ParameterNames(parameters), ordered);

    LONG count = 0;
    names->get_CustomNamesCount(&count);
    // Stops the test on a wrong count, because the loop uses the same index to read the expected
    // names.
    ASSERT_EQ(count, LONG(ordered.size()));
    for (LONG i = 0; i < count; ++i) {
        CComBSTR name;
        // This map takes a null value pointer when only the name is wanted; the parameter map
        // answers that with E_POINTER.
        EXPECT_EQ(names->GetParameterByIndex(i, &name, nullptr), S_OK);
        EXPECT_EQ(std::wstring(name.m_str, name.Length()), ordered[std::size_t(i)]) << i;
    }
}

TEST(ParameterMapsTest, CustomNamesKeepTextsAndWriteOnlyWhatIsAskedFor)
{
    CComPtr<MapsHolder> holder = NewMaps();
    ICustomNamesMap* names = holder;
    LONG count = -1;
    names->get_CustomNamesCount(&count);
    EXPECT_EQ(count, 0);

    EXPECT_EQ(names->SetParameter(CComBSTR(L""), CComBSTR(L"x")), S_FALSE);
    // A null text is accepted, unlike an empty name, and is read back below as an empty string
    // that is not null.
    EXPECT_EQ(names->SetParameter(CComBSTR(L"Field1"), nullptr), S_OK);
    EXPECT_EQ(names->SetParameter(CComBSTR(L"Field2"), CComBSTR(L"Budget")), S_OK);
    EXPECT_EQ(names->SetParameter(CComBSTR(L"Field2"), CComBSTR(L"Cost")), S_OK);

    CComBSTR value;
    EXPECT_EQ(names->GetParameter(CComBSTR(L"Field1"), &value), S_OK);
    ASSERT_NE(value.m_str, nullptr);
    EXPECT_EQ(value.Length(), 0u);
    // Frees the text just read, so the null after the failed lookup shows that nothing was
    // written.
    value.Empty();
    EXPECT_EQ(names->GetParameter(CComBSTR(L"field1"), &value), S_FALSE);
    EXPECT_EQ(value.m_str, nullptr);

    CComBSTR name;
    // Place 1 is "Field2", as '1' sorts before '2', and it holds "Cost" because the second write
    // replaced "Budget".
    EXPECT_EQ(names->GetParameterByIndex(1, nullptr, &value), S_OK);
    EXPECT_EQ(std::wstring(value), L"Cost");
    // Asking for neither name nor value still succeeds, as the place itself is valid.
    EXPECT_EQ(names->GetParameterByIndex(1, nullptr, nullptr), S_OK);
    EXPECT_EQ(names->GetParameterByIndex(2, &name, nullptr), E_FAIL);
    EXPECT_EQ(name.m_str, nullptr);

    EXPECT_EQ(names->ClearCustomNamesMap(), S_OK);
    names->get_CustomNamesCount(&count);
    EXPECT_EQ(count, 0);
}

TEST(ParameterMapsTest, LateBoundCallsReachTheMap)
{
    CComPtr<MapsHolder> holder = NewMaps();
    // The holder carries two interfaces, so the cast names the one the query starts from.
    CComQIPtr<IDispatch> dispatch(static_cast<IParametersMap*>(holder));
    ASSERT_TRUE(dispatch);
    // Element 0 is the last parameter, the value 2.5, and element 1 the first, the name.
    CComVariant arguments[2] = {CComVariant(2.5), CComVariant(L"weekly")}; // reverse order
    DISPPARAMS params{arguments, nullptr, 2, 0};
    EXPECT_EQ(dispatch->Invoke(0x60020000, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    double value = 0;
    // Read back through the vtable: the late-bound call must have changed the same map, where
    // "weekly" started at 40.
    static_cast<IParametersMap*>(holder)->GetParameter(CComBSTR(L"weekly"), &value);
    EXPECT_EQ(value, 2.5);
}

// The model keeps the hours it read from the published map; every way the map
// or the published map changes must reach it.
TEST(ParameterMapsTest, TheModelsWorkingHoursFollowEveryChangeOfThePublishedMap)
{
    using model::ModelContext;
    CComPtr<MapsHolder> holder = NewMaps();
    IParametersMap* map = holder;
    EXPECT_EQ(ModelContext::WorkingHoursPerUnit().daily, 8) << "nothing published: the defaults";
    ModelContext::PublishParametersMap(map);
    // This read also makes the model take in 40, so the 35 expected after the change shows that
    // SetParameter's notice reached it.
    EXPECT_EQ(ModelContext::WorkingHoursPerUnit().weekly, 40);
    ASSERT_EQ(map->SetParameter(CComBSTR(L"weekly"), 35), S_OK);
    EXPECT_EQ(ModelContext::WorkingHoursPerUnit().weekly, 35);
    ASSERT_EQ(map->SetParameter(CComBSTR(L"daily"), 7.5), S_OK);
    EXPECT_EQ(ModelContext::WorkingHoursPerUnit().daily, 7.5);
    ASSERT_EQ(map->ClearParametersMap(), S_OK);
    EXPECT_EQ(ModelContext::WorkingHoursPerUnit().daily, 8) << "a missing value keeps its default";

    CComPtr<MapsHolder> otherHolder = NewMaps();
    IParametersMap* other = otherHolder;
    ASSERT_EQ(other->SetParameter(CComBSTR(L"monthly"), 160), S_OK);
    // Published over the first map without withdrawing that one: the model must now read 160 from
    // the new map.
    ModelContext::PublishParametersMap(other);
    EXPECT_EQ(ModelContext::WorkingHoursPerUnit().monthly, 160);
    // What is published is shared through ModelContext's static members, so a map left there would
    // carry over into later tests.
    ModelContext::WithdrawParametersMap(other);
    EXPECT_EQ(ModelContext::WorkingHoursPerUnit().monthly, 176);
    ModelContext::WithdrawParametersMap(map);
}

// Task costs read the hours per cost unit through the model's cache: a change
// of the published map, a value the cache had found missing included, must
// reach the next read.
TEST(ParameterMapsTest, TheModelsHoursPerCostUnitFollowEveryChangeOfThePublishedMap)
{
    using model::ModelContext;
    CComPtr<MapsHolder> holder = NewMaps();
    CComPtr<MapsHolder> otherHolder = NewMaps();
    IParametersMap* map = holder;
    IParametersMap* other = otherHolder;
    // 6 differs from the first map's 8 and 10 and from the 0 of a missing unit, so the answer
    // tells which map was read.
    ASSERT_EQ(other->SetParameter(CComBSTR(L"daily"), 6), S_OK);
    // Each step runs its change and then reads one unit. The steps share the maps and the
    // published state, so their order matters.
    struct Step {
        const char* what;
        std::function<void()> change;
        const wchar_t* unit;
        double hours;
    };
    // "per visit" is read once while missing, which gives 0, and must give 2 as soon as it is
    // added. Clearing takes "daily" from 10 to 0, for a cost unit has no default to fall back on,
    // unlike the working hours in the test above. An empty change repeats a read with nothing
    // altered in between.
    const Step steps[] = {
        {"nothing published", [] {}, L"daily", 0},
        {"the defaults", [&] { ModelContext::PublishParametersMap(map); }, L"daily", 8},
        {"a unit that is no parameter", [] {}, L"per visit", 0},
        {"a unit's hours changed", [&] { map->SetParameter(CComBSTR(L"daily"), 10); }, L"daily", 10},
        {"read again unchanged", [] {}, L"daily", 10},
        {"a missing unit added", [&] { map->SetParameter(CComBSTR(L"per visit"), 2); }, L"per visit", 2},
        {"the names are compared exactly", [] {}, L"per visi", 0},
        {"cleared: no daily", [&] { map->ClearParametersMap(); }, L"daily", 0},
        {"cleared: no added unit", [] {}, L"per visit", 0},
        {"another map published", [&] { ModelContext::PublishParametersMap(other); }, L"daily", 6},
        {"that map withdrawn", [&] { ModelContext::WithdrawParametersMap(other); }, L"daily", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(ModelContext::HoursPerCostUnit(step.unit), step.hours);
    }
    ModelContext::WithdrawParametersMap(map);
}

TEST(OrdinalKeyOrderTest, ComparesUtf16CodeUnitsOneByOne)
{
    // Both directions are stated because two false answers mean equal keys, which the map treats
    // as one entry.
    struct Case {
        std::wstring left;
        std::wstring right;
        bool less;
        bool greater;
    };
    // Holds the whole code point only where wchar_t has 32 bits. A plain comparison of elements
    // would put it above 0xE000 there; as UTF-16 it begins with 0xD83D and belongs below.
    const std::wstring beyond(1, wchar_t(0x1F600)); // written with surrogates, below U+E000
    const std::wstring privateUse(1, wchar_t(0xE000));
    const std::wstring highSurrogate(1, wchar_t(0xD800));
    // In the last case 0x10000 is the pair 0xD800 0xDC00. Its first unit ties with the lone
    // 0xD800, and 0xDC00 then outranks 'a'. "day" follows "daily" because 'y' is above 'i' at the
    // third letter, while "dai" precedes it as a prefix.
    const std::vector<Case> cases = {
        {L"daily", L"daily", false, false},
        {L"Daily", L"daily", true, false},
        {L"day", L"daily", false, true},
        {L"dai", L"daily", true, false},
        {L"", L"a", true, false},
        {L"a" + beyond, L"a" + privateUse, true, false},
        {L"a" + std::wstring(1, wchar_t(0xFFFF)), L"a" + beyond, false, true},
        {std::wstring(1, wchar_t(0x10000)) + L"b", highSurrogate + L"a", false, true},
    };
    const OrdinalKeyOrder order;
    for (const Case& c : cases) {
        EXPECT_EQ(order(c.left, c.right), c.less)
            << testing::PrintToString(c.left) << " < " << testing::PrintToString(c.right);
        // The swapped call catches an order that answers "less" both ways, which std::map cannot
        // work with.
        EXPECT_EQ(order(c.right, c.left), c.greater)
            << testing::PrintToString(c.right) << " < " << testing::PrintToString(c.left);
    }
}

} // namespace

} // namespace rux::control
