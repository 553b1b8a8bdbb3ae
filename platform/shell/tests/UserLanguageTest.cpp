// The user's language id from the locale.

#include "platform/shell/UserLanguage.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(UserLanguageTest, LocalesMapToLanguageIds)
{
    struct Row {
        const char* locale;
        WORD id;
    };
    const Row rows[] = {
        {"en_US", 0x0409}, {"en_GB", 0x0809}, {"de_DE", 0x0407}, {"de_AT", 0x0C07}, {"fr_FR", 0x040C},
        {"fr_CA", 0x0C0C}, {"pt_BR", 0x0416}, {"pt_PT", 0x0816}, {"de_LU", 0x0407}, // no sublanguage of its own
        {"C", 0x0400},     {"sw_KE", 0x0400},                                       // no id here
    };
    for (const Row& row : rows)
        EXPECT_EQ(rux::shell::LanguageIdOf(QLocale(QString::fromLatin1(row.locale))), row.id) << row.locale;
}
