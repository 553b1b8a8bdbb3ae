#pragma once
// What the tests of the calendar and pool editors share: a chart control made
// from the build's module (with its real calendars and pool), a user who
// answers message boxes and file dialogs by script, and a locale with a chosen
// first day of the week.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/Locale.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/tests/BuiltModule.h"
#include "platform/win/tests/HostWindow.h"
#include "platform/win/windows/WindowApi.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace rux::testing {

// A chart control of the build's module in a window of its own, as the
// program hosts it: its calendars start with a standard one, the default.
class TestChart {
public:
    TestChart()
    {
        static const bool registered = win::testing::RegisterBuiltModule("libruxspread.so") == S_OK &&
                                       win::testing::RegisterBuiltModule("RuxGanttChartControl.so") == S_OK;
        EXPECT_TRUE(registered);
        frame_ = win::testing::CreateHostWindow(600, 300);
        HWND host = nullptr;
        EXPECT_EQ(::ControlHost::Create(frame_, RECT{0, 0, 600, 300}, WS_CHILD | WS_VISIBLE, 0, 1,
                                        L"RuxGanttChart2.Control", uuidof<IGanttChartControl>(),
                                        reinterpret_cast<void**>(&control), &host),
                  S_OK);
    }
    ~TestChart()
    {
        control.Release();
        if (frame_ && IsWindow(frame_))
            DestroyWindow(frame_);
    }
    TestChart(const TestChart&) = delete;
    TestChart& operator=(const TestChart&) = delete;

    CComPtr<IGanttChartControl> control;

private:
    HWND frame_ = nullptr;
};

// The chart's default calendar, renamed.
inline CComPtr<ICalendar> DefaultCalendarNamed(IGanttChartControl* chart, const wchar_t* name)
{
    CComPtr<ICalendar> calendar;
    EXPECT_EQ(chart->get_DefaultCalendar(&calendar), S_OK);
    if (calendar)
        calendar->put_Name(CComBSTR(name));
    return calendar;
}

// Appends a calendar with the default working periods (Monday to Friday, 08:00-12:00 and 13:00-17:00).
inline CComPtr<ICalendar> AddCalendar(IGanttChartControl* chart, const wchar_t* name)
{
    CComPtr<ICalendars> calendars;
    chart->get_Calendars(&calendars);
    CComPtr<ICalendar> calendar;
    EXPECT_EQ(calendars->Add(CComBSTR(name), &calendar), S_OK);
    return calendar;
}

inline std::wstring NameOf(ICalendar* calendar)
{
    CComBSTR name;
    if (calendar)
        calendar->get_Name(&name);
    return name.m_str ? std::wstring(name.m_str) : std::wstring();
}

inline std::vector<std::wstring> CalendarNames(IGanttChartControl* chart)
{
    CComPtr<ICalendars> calendars;
    chart->get_Calendars(&calendars);
    LONG count = 0;
    calendars->get_Count(&count);
    std::vector<std::wstring> names;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ICalendar> calendar;
        calendars->Item(index, &calendar);
        names.push_back(NameOf(calendar));
    }
    return names;
}

// Answers message boxes and file dialogs from queues: message boxes take the
// next answer (IDOK when none is left), file dialogs the next path (cancelled
// when none is left).
class ScriptedUser : public win::IDialogProvider {
public:
    std::vector<std::wstring> messages;
    std::vector<UINT> messageTypes;
    std::deque<int> answers;
    std::deque<std::wstring> files;
    std::vector<win::FileDialogRequest> fileRequests;

    int ShowMessageBox(const win::MessageBoxRequest& request) override
    {
        messages.push_back(request.text);
        messageTypes.push_back(request.type);
        if (answers.empty())
            return IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    win::FileDialogAnswer ShowFileDialog(const win::FileDialogRequest& request) override
    {
        fileRequests.push_back(request);
        if (files.empty())
            return {};
        win::FileDialogAnswer answer{true, files.front(), 1};
        files.pop_front();
        return answer;
    }
};

// The English profile with the first day of the week given (0 Monday .. 6 Sunday).
class FixedLocale : public Locale {
public:
    explicit FixedLocale(int firstDayOfWeek) : profile_(EnglishUnitedStatesProfile())
    {
        profile_.firstDayOfWeek = firstDayOfWeek;
    }
    const LocaleProfile& Profile() const override { return profile_; }
    int Collate(std::wstring_view left, std::wstring_view right, bool) const override { return left.compare(right); }

private:
    LocaleProfile profile_;
};

// Installs a fixed locale for the scope.
class ScopedLocale {
public:
    explicit ScopedLocale(int firstDayOfWeek) { SetCurrentLocale(std::make_shared<FixedLocale>(firstDayOfWeek)); }
    ~ScopedLocale() { SetCurrentLocale(nullptr); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
};

} // namespace rux::testing
