/*
 * Checks how the process locale is derived from the environment, how strftime patterns become date
 * pictures, how pictures are filled in from a time, and how texts are collated. EnvironmentScope
 * sets LC_ALL before MakeProcessLocale is called, and puts the old value back when the test ends.
 */
#include "platform/oleaut/text/DatePicture.h"
#include "platform/oleaut/text/ProcessLocale.h"
#include "platform/oleaut/text/ProfileLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for its lifetime. The name is kept as a pointer and not copied, so
// it must outlive the scope, as a literal does.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const char* value) : name_(name)
    {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value, 1);
    }
    ~EnvironmentScope()
    {
        // A variable that was not set before is removed again, because an empty value is not the
        // same as none.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Locale, PlainCLocaleTakesTheEnglishProfile)
{
    EnvironmentScope all("LC_ALL", "C");
    const auto locale = rux::MakeProcessLocale();
    const rux::LocaleProfile& p = locale->Profile();
    EXPECT_EQ(p.shortDatePattern, L"M/d/yyyy");
    EXPECT_EQ(p.timePattern, L"h:mm:ss tt");
    EXPECT_EQ(p.decimalSeparator, L".");
    EXPECT_EQ(p.monthNames[0], L"January");
    // By code points B (66) would come before a (97).
    EXPECT_LT(locale->Collate(L"a", L"B", false), 0) << "linguistic, not code-point order";
}

TEST(Locale, UninstalledLocaleFallsBackToEnglish)
{
    EnvironmentScope all("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(rux::MakeProcessLocale()->Profile().shortDatePattern, L"M/d/yyyy");
}

TEST(Locale, StrftimePatternsBecomePictures)
{
    // Literal letters are quoted so that they are not taken for fields, and a quote inside them is
    // doubled: the 's after the minutes becomes '''s'. The O and E modifiers are dropped, so %OH
    // gives HH.
    const struct {
        const wchar_t* pattern;
        const wchar_t* picture;
    } cases[] = {
        {L"%m/%d/%Y", L"MM/dd/yyyy"}, {L"%d.%m.%Y", L"dd.MM.yyyy"},  {L"%Y-%m-%d", L"yyyy-MM-dd"},
        {L"%-d/%-m/%y", L"d/M/yy"},   {L"%e %B %Y", L"d MMMM yyyy"}, {L"%T", L"HH:mm:ss"},
        {L"%r", L"hh:mm:ss tt"},      {L"%H h %M", L"HH' h 'mm"},    {L"%Hh%M's", L"HH'h'mm'''s'"},
        {L"%OH:%EM", L"HH:mm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rux::PictureFromStrftime(c.pattern, L"hh:mm:ss tt"), c.picture) << c.pattern;
}

TEST(DatePicture, WritesEveryField)
{
    SYSTEMTIME t{};
    // January 4, 2004 was a Sunday, weekday 0. The one-digit fields show whether zeros are padded,
    // and hour 13 tells the 12-hour fields from the 24-hour ones.
    t.wYear = 2004, t.wMonth = 1, t.wDay = 4, t.wDayOfWeek = 0, t.wHour = 13, t.wMinute = 5, t.wSecond = 9;
    const rux::LocaleProfile p = rux::EnglishUnitedStatesProfile();
    const struct {
        const wchar_t* picture;
        const wchar_t* expected;
    } cases[] = {
        {L"d dd ddd dddd", L"4 04 Sun Sunday"},
        {L"M MM MMM MMMM", L"1 01 Jan January"},
        {L"y yy yyyy", L"4 04 2004"},
        {L"h hh H HH", L"1 01 13 13"},
        {L"m mm s ss t tt", L"5 05 9 09 P PM"},
        {L"'day' d, 'o''clock' h", L"day 4, o'clock 1"},
        {L"dd/MM", L"04/01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rux::FormatDatePicture(t, c.picture, p), c.expected) << c.picture;
    // Runs both steps in a row: the pattern becomes a quoted picture, and the picture gives back
    // the literal h and 's around the numbers.
    EXPECT_EQ(rux::FormatDatePicture(t, rux::PictureFromStrftime(L"%Hh%M's", L""), p), L"13h05's");
    // Hour 0 is written as 12 on the 12-hour clock.
    t.wHour = 0;
    EXPECT_EQ(rux::FormatDatePicture(t, L"h tt", p), L"12 AM");
}

} // namespace

namespace {

TEST(Locale, InstalledCollationComparesAcrossEmbeddedZeros)
{
    const rux::ProfileLocale locale(rux::EnglishUnitedStatesProfile(), "C.UTF-8");
    // The length is given because the constructor would otherwise stop at the embedded zero and
    // keep just "a". A comparison that stopped there would also find this text equal to "a", and
    // "a\0b" equal to "a\0c".
    const std::wstring withZero(L"a\0b", 3);
    EXPECT_GT(locale.Collate(withZero, L"a", false), 0);
    EXPECT_LT(locale.Collate(L"a", withZero, false), 0);
    EXPECT_LT(locale.Collate(withZero, std::wstring(L"a\0c", 3), false), 0);
    EXPECT_EQ(locale.Collate(withZero, withZero, false), 0);
    EXPECT_EQ(locale.Collate(L"ABC", L"abc", true), 0);
    EXPECT_NE(locale.Collate(L"ABC", L"abc", false), 0);
}

} // namespace
