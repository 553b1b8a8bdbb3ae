// The calendar collection: adding with the owner's working periods, copies,
// names ignoring case, removal, enumeration and the calendar files it hands on.

#include "chart/model/calendars/tests/CalendarTestSupport.h"

#include "chart/model/calendars/CalendarForDates.h"
#include "chart/model/core/ModelContext.h"

#include "platform/dispatch/EnumVariant.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <string>
#include <vector>

namespace rux::model::tests {
namespace {

// An owner with one working period, 09:00 to 17:00, that records file requests.
class FakeOwner : public CalendarsOwner {
public:
    // Index 0 gives the period and other indexes give an empty one from 0 to 0. The start is
    // 8.99999999976 hours and the end 16.99999999992, so the reader has to round to 9 and 17;
    // cutting off the fraction would give 8 and 16.
    void GetDefaultWorkingPeriod(int index, double* start, double* end) override
    {
        // Stored day fractions are often a hair below the whole hour.
        *start = index == 0 ? 0.37499999999 : 0;
        *end = index == 0 ? 0.70833333333 : 0;
    }
    // Adds a calendar under the requested name, so that a forwarded request becomes visible as a
    // new item. The local reference ends here, and the collection keeps the calendar.
    HRESULT ImportCalendarXml(BSTR name, BSTR, BSTR*, ICalendars* calendars) override
    {
        CComPtr<ICalendar> added;
        return calendars->Add(name, &added);
    }
    HRESULT ExportCalendarXml(BSTR, ICalendar*) override { return exportResult; }
    // Detach passes the string to the caller, who has to free it.
    HRESULT ReadCalendarNameXml(BSTR, BSTR*, BSTR* name) override
    {
        *name = CComBSTR(L"From file").Detach();
        return S_OK;
    }

    // Tests change this to see whether a failure of the owner reaches the caller of the
    // collection.
    HRESULT exportResult = S_OK;
};

// Reads the names in index order, so comparing the vector checks both content and order. A null
// name becomes a visible mark, since a wstring cannot be built from a null pointer.
std::vector<std::wstring> Names(ICalendars* calendars)
{
    LONG count = 0;
    calendars->get_Count(&count);
    std::vector<std::wstring> names;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ICalendar> calendar;
        EXPECT_EQ(calendars->Item(i, &calendar), S_OK);
        CComBSTR name;
        calendar->get_Name(&name);
        names.emplace_back(name.m_str ? name.m_str : L"<null>");
    }
    return names;
}

// Passes the date straight to GetWorkTimePerDay, so no date has to be selected first. If the call
// writes nothing, the result stays -1, which no day can have.
double DurationOf(ICalendar* calendar, double date)
{
    double duration = -1;
    calendar->GetWorkTimePerDay(date, &duration);
    return duration;
}

TEST(CalendarsTest, AddedCalendarsTakeTheOwnersWorkingPeriods)
{
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    FakeOwner owner;
    // The owner has to be in place before Add, because the new calendar gets its week during that
    // call.
    calendars->SetOwner(&owner);
    CComPtr<ICalendar> calendar;
    ASSERT_EQ(calendars->Add(CComBSTR(L"Office"), &calendar), S_OK);
    EXPECT_EQ(DurationOf(calendar, Mon), Hours(8));
    EXPECT_EQ(DurationOf(calendar, Sun), 0);
    VARIANT_BOOL working = VARIANT_FALSE;
    // Hour 16 ends at 17:00 and would be lost if the owner's end were cut down to 16.
    calendar->GetHourInTemplateWeek(4, 16, &working);
    EXPECT_EQ(working, VARIANT_TRUE);
    // The standard week works until 18:00, so a free hour 17 shows that the owner's period was
    // used. The eight hours on Monday would fit both weeks.
    calendar->GetHourInTemplateWeek(4, 17, &working);
    EXPECT_EQ(working, VARIANT_FALSE);
    // The owner is a local declared after the collection and so is destroyed before it; the
    // pointer is cleared while the owner still exists.
    calendars->SetOwner(nullptr);
}

TEST(CalendarsTest, ItemsKeepTheirOrderThroughDeletes)
{
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    // Add takes null when the caller does not need the new calendar.
    for (const wchar_t* name : {L"A", L"B", L"C", L"D"})
        ASSERT_EQ(calendars->Add(CComBSTR(name), nullptr), S_OK);
    CComPtr<ICalendar> kept;
    // This reference keeps B alive after it leaves the collection.
    calendars->Item(1, &kept);
    EXPECT_EQ(calendars->Delete(1), S_OK);
    // Deleting closes the gap: C moves from index 2 to 1 and D from 3 to 2.
    EXPECT_EQ(Names(calendars), (std::vector<std::wstring>{L"A", L"C", L"D"}));
    // The deleted calendar lives on for whoever holds it.
    EXPECT_EQ(DurationOf(kept, Mon), Hours(8));

    LONG count = 0;
    calendars->get_Count(&count);
    // Three calendars are left, so the count itself is the first index past the end.
    EXPECT_EQ(calendars->Delete(count), E_INVALIDARG);
    EXPECT_EQ(calendars->Delete(-1), E_INVALIDARG);
    CComPtr<ICalendar> none;
    EXPECT_EQ(calendars->Item(3, &none), E_INVALIDARG);
    EXPECT_EQ(none.p, nullptr);
    EXPECT_EQ(calendars->Item(0, nullptr), E_POINTER);
    EXPECT_EQ(calendars->get_Count(nullptr), E_POINTER);

    EXPECT_EQ(calendars->DeleteAll(), S_OK);
    calendars->get_Count(&count);
    EXPECT_EQ(count, 0);
}

TEST(CalendarsTest, IsIncludedIgnoresLetterCase)
{
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    // The name ends in a letter outside ASCII, so the comparison has to fold the case of such
    // letters too.
    calendars->Add(CComBSTR(L"Night Shift \u00c4"), nullptr);
    EXPECT_EQ(calendars->IsIncluded(CComBSTR(L"night shift \u00e4")), S_OK);
    EXPECT_EQ(calendars->IsIncluded(CComBSTR(L"NIGHT SHIFT \u00c4")), S_OK);
    // Only the whole name counts, not its beginning. S_FALSE is a success code, so callers must
    // compare with S_OK and not use SUCCEEDED.
    EXPECT_EQ(calendars->IsIncluded(CComBSTR(L"Night Shift")), S_FALSE);
    EXPECT_EQ(calendars->IsIncluded(nullptr), S_FALSE);
}

TEST(CalendarsTest, ACopyTakesTheWeekAndExceptionsWithANewGuid)
{
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    CComPtr<ICalendar> source;
    calendars->Add(CComBSTR(L"Source"), &source);
    // One extra Saturday hour and one free Wednesday set the source apart from a standard
    // calendar, so the copy must carry over both the week and the exceptions.
    source->SetHourInTemplateWeek(5, 10, VARIANT_TRUE);
    SetDayType(source, Wed, wdNotWorking);

    FakeOwner owner; // its working periods must not be applied to a copy
    calendars->SetOwner(&owner);
    CComPtr<ICalendar> copy;
    // Index 0 is the source; the copy goes to the end of the collection.
    ASSERT_EQ(calendars->CreateCopy(0, CComBSTR(L"Copy"), &copy), S_OK);
    calendars->SetOwner(nullptr);
    EXPECT_EQ(Names(calendars), (std::vector<std::wstring>{L"Source", L"Copy"}));
    EXPECT_EQ(DurationOf(copy, Mon), Hours(8));
    EXPECT_EQ(DurationOf(copy, Sat), Hours(1));
    EXPECT_EQ(DurationOf(copy, Wed), 0);
    VARIANT_BOOL working = VARIANT_FALSE;
    // The owner's period would begin at 09:00, so a working hour 8 shows that the source's week
    // was kept. Monday's eight hours alone could not tell the two apart.
    copy->GetHourInTemplateWeek(0, 8, &working);
    EXPECT_EQ(working, VARIANT_TRUE);

    CComBSTR sourceGuid, copyGuid;
    source->get_GUID(&sourceGuid);
    copy->get_GUID(&copyGuid);
    EXPECT_FALSE(sourceGuid == copyGuid);

    // Later changes stay with the calendar they were made on.
    source->SetHourInTemplateWeek(0, 8, VARIANT_FALSE);
    // The source now has seven hours on Monday, while the copy keeps eight because it has a week
    // of its own.
    EXPECT_EQ(DurationOf(copy, Mon), Hours(8));
    CComPtr<ICalendar> none;
    // With two calendars, index 2 is the first one refused, and the result pointer stays null.
    EXPECT_EQ(calendars->CreateCopy(2, CComBSTR(L"x"), &none), E_INVALIDARG);
    EXPECT_EQ(none.p, nullptr);
}

TEST(CalendarsTest, EnumerationGivesASnapshotOfTheCalendars)
{
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    calendars->Add(CComBSTR(L"A"), nullptr);
    calendars->Add(CComBSTR(L"B"), nullptr);
    CComPtr<IUnknown> unknown;
    ASSERT_EQ(calendars->get__NewEnum(&unknown), S_OK);
    CComQIPtr<IEnumVARIANT> enumerator(unknown);
    ASSERT_TRUE(enumerator);
    // The collection is emptied before the first Next, so the names can come only from what the
    // enumerator holds itself.
    calendars->DeleteAll();
    std::vector<std::wstring> names;
    for (;;) {
        // A new variant for each turn releases the previous item's reference before Next writes
        // again.
        CComVariant item;
        ULONG fetched = 0;
        // Next returns S_FALSE once no item is left, and that ends the loop.
        if (enumerator->Next(1, &item, &fetched) != S_OK)
            break;
        ASSERT_EQ(item.vt, VT_DISPATCH);
        CComQIPtr<ICalendar> calendar(item.pdispVal);
        CComBSTR name;
        calendar->get_Name(&name);
        names.emplace_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(calendars->get__NewEnum(nullptr), E_POINTER);
}

TEST(CalendarsTest, CalendarFilesGoThroughTheOwner)
{
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    CComBSTR error, name;
    // Without an owner there is nobody to read files, so both requests answer E_NOTIMPL.
    EXPECT_EQ(calendars->ImportCalendar(CComBSTR(L"Imported"), CComBSTR(L"file.xml"), &error), E_NOTIMPL);
    EXPECT_EQ(calendars->GetCalendarName(CComBSTR(L"file.xml"), &error, &name), E_NOTIMPL);

    FakeOwner owner;
    calendars->SetOwner(&owner);
    EXPECT_EQ(calendars->ImportCalendar(CComBSTR(L"Imported"), CComBSTR(L"file.xml"), &error), S_OK);
    EXPECT_EQ(Names(calendars), (std::vector<std::wstring>{L"Imported"}));
    EXPECT_EQ(calendars->GetCalendarName(CComBSTR(L"file.xml"), &error, &name), S_OK);
    EXPECT_EQ(std::wstring(name), L"From file");

    CComPtr<ICalendar> calendar;
    calendars->Item(0, &calendar);
    EXPECT_EQ(calendars->ExportCalendar(CComBSTR(L"out.xml"), calendar), S_OK);
    owner.exportResult = E_ACCESSDENIED; // a file that cannot be written is reported
    EXPECT_EQ(calendars->ExportCalendar(CComBSTR(L"out.xml"), calendar), E_ACCESSDENIED);
    // The owner would still answer E_ACCESSDENIED here, so E_POINTER shows that a null calendar is
    // refused with a result of its own.
    EXPECT_EQ(calendars->ExportCalendar(CComBSTR(L"out.xml"), nullptr), E_POINTER);
    calendars->SetOwner(nullptr);
}

TEST(CalendarsTest, DateArithmeticAlwaysHasACalendar)
{
    CComPtr<ICalendar> own = StandardCalendar();
    // The pointers are compared: a calendar that is passed in comes back as the same object, not
    // as a copy.
    EXPECT_EQ(CalendarForDates(own).p, own.p);

    // The default calendar is shared state outside this test. It is cleared first to reach the
    // standard fallback, and again at the end so that the custom calendar does not carry over into
    // other tests.
    ModelContext::SetDefaultCalendar(nullptr);
    CComPtr<ICalendar> standard = CalendarForDates(nullptr);
    ASSERT_TRUE(standard);
    EXPECT_EQ(DurationOf(standard, Mon), Hours(8));
    EXPECT_EQ(DurationOf(standard, Sat), 0);

    CComPtr<ICalendar> custom = EmptyCalendar();
    ModelContext::SetDefaultCalendar(custom);
    // A default calendar that is set comes before the fallback, even when it has no working time.
    EXPECT_EQ(CalendarForDates(nullptr).p, custom.p);
    ModelContext::SetDefaultCalendar(nullptr);
}

// The uncounted form gives the same calendars; the fallback it makes lives as long as it does.
TEST(CalendarsTest, ComputationCalendarIsTheSameCalendar)
{
    CComPtr<ICalendar> own = StandardCalendar();
    // The temporary lives until the end of the statement, which is long enough to compare the
    // pointer.
    EXPECT_EQ(DatesCalendar(own).Get(), own.p);

    ModelContext::SetDefaultCalendar(nullptr);
    {
        // The object is named because Get hands out a plain pointer: a temporary would drop its
        // fallback calendar after one statement and leave the pointer dangling.
        const DatesCalendar made(nullptr);
        ASSERT_NE(made.Get(), nullptr);
        EXPECT_EQ(DurationOf(made.Get(), Mon), Hours(8));
        EXPECT_EQ(DurationOf(made.Get(), Sat), 0);
    }

    CComPtr<ICalendar> custom = EmptyCalendar();
    ModelContext::SetDefaultCalendar(custom);
    // A temporary is enough here, since the local custom holds the calendar itself.
    EXPECT_EQ(DatesCalendar(nullptr).Get(), custom.p);
    ModelContext::SetDefaultCalendar(nullptr);
}

} // namespace
} // namespace rux::model::tests
