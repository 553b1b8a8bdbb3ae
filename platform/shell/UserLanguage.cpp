/*
 * Turns a Qt locale into a 16-bit Windows language id with the help of two constant tables.
 * LanguageIdOf looks up the language's number in the first, lets a matching language and country
 * pair in the second replace the default sublanguage, and packs both into one WORD.
 * UserDefaultLanguageId passes it the system locale; no result is kept between calls.
 */
#include "platform/shell/UserLanguage.h"

#include <QLocale>

#include <algorithm>
#include <iterator>

namespace rux::shell {

namespace {

struct PrimaryLanguage {
    QLocale::Language language;
    // Has to stay below 0x400, since LanguageIdOf puts the sublanguage right above the low ten
    // bits.
    WORD primary;
};

// Each language has one row, and the order of the rows does not matter to the search.
const PrimaryLanguage kPrimaryLanguages[] = {
    {QLocale::Arabic, 0x01},          {QLocale::Bulgarian, 0x02}, {QLocale::Chinese, 0x04},
    {QLocale::Czech, 0x05},           {QLocale::Danish, 0x06},    {QLocale::German, 0x07},
    {QLocale::Greek, 0x08},           {QLocale::English, 0x09},   {QLocale::Spanish, 0x0A},
    {QLocale::Finnish, 0x0B},         {QLocale::French, 0x0C},    {QLocale::Hebrew, 0x0D},
    {QLocale::Hungarian, 0x0E},       {QLocale::Icelandic, 0x0F}, {QLocale::Italian, 0x10},
    {QLocale::Japanese, 0x11},        {QLocale::Korean, 0x12},    {QLocale::Dutch, 0x13},
    {QLocale::NorwegianBokmal, 0x14}, {QLocale::Polish, 0x15},    {QLocale::Portuguese, 0x16},
    {QLocale::Romanian, 0x18},        {QLocale::Russian, 0x19},   {QLocale::Croatian, 0x1A},
    {QLocale::Slovak, 0x1B},          {QLocale::Swedish, 0x1D},   {QLocale::Thai, 0x1E},
    {QLocale::Turkish, 0x1F},         {QLocale::Ukrainian, 0x22}, {QLocale::Slovenian, 0x24},
    {QLocale::Estonian, 0x25},        {QLocale::Latvian, 0x26},   {QLocale::Lithuanian, 0x27},
    {QLocale::Vietnamese, 0x2A},
};

// Countries whose sublanguage is not the language's default (1).
struct Sublanguage {
    QLocale::Language language;
    QLocale::Territory territory;
    WORD sublanguage;
};

// A pair takes effect only if its language also has a row in kPrimaryLanguages; LanguageIdOf
// returns before reading this table otherwise.
const Sublanguage kSublanguages[] = {
    {QLocale::English, QLocale::UnitedKingdom, 2}, {QLocale::English, QLocale::Australia, 3},
    {QLocale::English, QLocale::Canada, 4},        {QLocale::English, QLocale::NewZealand, 5},
    {QLocale::English, QLocale::Ireland, 6},       {QLocale::German, QLocale::Switzerland, 2},
    {QLocale::German, QLocale::Austria, 3},        {QLocale::French, QLocale::Belgium, 2},
    {QLocale::French, QLocale::Canada, 3},         {QLocale::French, QLocale::Switzerland, 4},
    {QLocale::Spanish, QLocale::Spain, 3},         {QLocale::Spanish, QLocale::Mexico, 2},
    {QLocale::Portuguese, QLocale::Portugal, 2},   {QLocale::Dutch, QLocale::Belgium, 2},
    {QLocale::Italian, QLocale::Switzerland, 2},   {QLocale::Chinese, QLocale::China, 2},
    {QLocale::Swedish, QLocale::Finland, 2},
};

} // namespace

WORD LanguageIdOf(const QLocale& locale)
{
    const auto primary = std::find_if(std::begin(kPrimaryLanguages), std::end(kPrimaryLanguages),
                                      [&](const PrimaryLanguage& row) { return row.language == locale.language(); });
    // This has to come before primary is dereferenced below, as the end of the table is no row.
    if (primary == std::end(kPrimaryLanguages))
        return 0x0400;
    WORD sublanguage = 1;
    for (const Sublanguage& row : kSublanguages)
        if (row.language == locale.language() && row.territory == locale.territory())
            sublanguage = row.sublanguage;
    // Swiss German gives 0x07 | (2 << 10) = 0x0807; German in a country without a row keeps
    // sublanguage 1 and gives 0x0407.
    return WORD(primary->primary | (sublanguage << 10));
}

WORD UserDefaultLanguageId()
{
    return LanguageIdOf(QLocale::system());
}

} // namespace rux::shell
