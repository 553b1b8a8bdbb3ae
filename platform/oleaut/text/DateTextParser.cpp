/*
 * Turns date and time text into fields in two passes. Tokenize splits the text into numbers, known
 * words and separators, and refuses it at the first thing it does not know. ParseDateTimeText then
 * walks the tokens: a number that StartsTime recognises goes to ReadTime, and other numbers are
 * collected. At the end these become day, month and year, guided by a month name, their own size
 * and the order of the short date pattern.
 */
#include "platform/oleaut/text/DateTextParser.h"

#include "platform/oleaut/text/LatinCollation.h"

#include <cwctype>
#include <vector>

namespace rux {
namespace {

enum class TokenKind { Number, Month, DayName, Am, Pm, TimeSeparator, DateSeparator, Space };

struct Token {
    TokenKind kind;
    int value = 0; // number value or month 1-12
    // Length as typed, leading zeros included: "0005" has 4 and so reads as the year 5, not 2005.
    int digits = 0;
};

struct DateNumber {
    int value;
    int digits;
};

bool SameTextIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size() || a.empty())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

std::optional<Token> ClassifyWord(std::wstring_view word, const LocaleProfile& p)
{
    for (int i = 0; i < 12; ++i)
        if (SameTextIgnoringCase(word, p.monthNames[i]) || SameTextIgnoringCase(word, p.abbreviatedMonthNames[i]))
            return Token{TokenKind::Month, i + 1};
    for (int i = 0; i < 7; ++i)
        if (SameTextIgnoringCase(word, p.dayNames[i]) || SameTextIgnoringCase(word, p.abbreviatedDayNames[i]))
            return Token{TokenKind::DayName};
    if (SameTextIgnoringCase(word, p.amDesignator) || SameTextIgnoringCase(word, L"AM"))
        return Token{TokenKind::Am};
    if (SameTextIgnoringCase(word, p.pmDesignator) || SameTextIgnoringCase(word, L"PM"))
        return Token{TokenKind::Pm};
    return std::nullopt;
}

std::optional<TokenKind> SeparatorKind(wchar_t c, const LocaleProfile& p)
{
    static constexpr std::wstring_view kDateSeparators = L"/-.,";
    if (std::iswspace(wint_t(c)) || c == 0xA0 || c == 0x202F)
        return TokenKind::Space;
    // A profile whose time separator is one of the date separators does not get it here: with "."
    // the text "10.30" stays two date numbers.
    if (c == L':' ||
        (p.timeSeparator.size() == 1 && p.timeSeparator[0] == c && kDateSeparators.find(c) == std::wstring_view::npos))
        return TokenKind::TimeSeparator;
    if (kDateSeparators.find(c) != std::wstring_view::npos || (p.dateSeparator.size() == 1 && p.dateSeparator[0] == c))
        return TokenKind::DateSeparator;
    return std::nullopt;
}

bool IsLetter(wchar_t c)
{
    // Takes in each character above ASCII, whatever the C locale says of it; ClassifyWord refuses
    // the words it does not know.
    return std::iswalpha(wint_t(c)) || c > 0x7F;
}

std::optional<std::vector<Token>> Tokenize(std::wstring_view text, const LocaleProfile& p)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i];
        if (c >= L'0' && c <= L'9') {
            Token number{TokenKind::Number};
            for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
                // Nine digits at most, so the value fits an int.
                if (++number.digits > 9)
                    return std::nullopt;
                number.value = number.value * 10 + (text[i] - L'0');
            }
            tokens.push_back(number);
        } else if (const auto separator = SeparatorKind(c, p)) {
            // Tested before IsLetter, which would take a no-break space for a letter.
            tokens.push_back(Token{*separator});
            ++i;
        } else if (IsLetter(c)) {
            const std::size_t start = i;
            while (i < text.size() && IsLetter(text[i]) && !SeparatorKind(text[i], p))
                ++i;
            const auto word = ClassifyWord(text.substr(start, i - start), p);
            if (!word)
                return std::nullopt;
            tokens.push_back(*word);
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

// Lets the parser look ahead freely, as At is false past the end. It only refers to the tokens,
// which must outlive it; operator[] needs an index below Size().
class Reader {
public:
    explicit Reader(const std::vector<Token>& tokens) : tokens_(tokens) {}

    bool At(std::size_t i, TokenKind kind) const { return i < tokens_.size() && tokens_[i].kind == kind; }
    std::size_t SkipSpaces(std::size_t i) const
    {
        while (At(i, TokenKind::Space))
            ++i;
        return i;
    }
    const Token& operator[](std::size_t i) const { return tokens_[i]; }
    std::size_t Size() const { return tokens_.size(); }

private:
    const std::vector<Token>& tokens_;
};

// Reads h:mm[:ss] or h followed by a designator at i; returns the index after it.
std::optional<std::size_t> ReadTime(const Reader& r, std::size_t i, DateTimeFields& fields)
{
    // The token at i must be a number. A null result can leave fields partly written, so the
    // caller must drop them.
    fields.hour = r[i].value;
    std::size_t next = i + 1;
    if (r.At(next, TokenKind::TimeSeparator)) {
        if (!r.At(next + 1, TokenKind::Number))
            return std::nullopt;
        fields.minute = r[next + 1].value;
        next += 2;
        if (r.At(next, TokenKind::TimeSeparator)) {
            if (!r.At(next + 1, TokenKind::Number))
                return std::nullopt;
            fields.second = r[next + 1].value;
            next += 2;
        }
    }
    const std::size_t designator = r.SkipSpaces(next);
    const bool am = r.At(designator, TokenKind::Am);
    const bool pm = r.At(designator, TokenKind::Pm);
    if (am || pm) {
        if (fields.hour > 12)
            return std::nullopt;
        // 12 AM is 12 % 12 + 0 = 0, 12 PM is 0 + 12 = 12 and 5 PM is 5 + 12 = 17.
        fields.hour = fields.hour % 12 + (pm ? 12 : 0);
        next = designator + 1;
    }
    if (fields.hour > 23 || fields.minute > 59 || fields.second > 59)
        return std::nullopt;
    fields.hasTime = true;
    return next;
}

bool StartsTime(const Reader& r, std::size_t i)
{
    if (r.At(i + 1, TokenKind::TimeSeparator))
        return true;
    // Finds the hour in "5 PM", where no colon marks it.
    const std::size_t next = r.SkipSpaces(i + 1);
    return r.At(next, TokenKind::Am) || r.At(next, TokenKind::Pm);
}

// The order of day, month and year in the short date pattern, as letters "DMY".
std::wstring FieldOrder(std::wstring_view picture)
{
    std::wstring order;
    bool quoted = false;
    for (wchar_t c : picture) {
        if (c == L'\'')
            quoted = !quoted;
        const wchar_t field = c == L'd' ? L'D' : c == L'M' ? L'M' : c == L'y' ? L'Y' : 0;
        if (!quoted && field && order.find(field) == std::wstring::npos)
            order += field;
    }
    // The result has each of the three letters once, which Without and Assign rely on;
    // "dd.MM.yyyy" gives "DMY".
    return order.size() == 3 ? order : L"MDY";
}

bool IsYearLike(const DateNumber& n)
{
    // No day or month exceeds 31, so a larger value, or three typed digits, is taken as a year.
    return n.digits >= 3 || n.value > 31;
}

int FullYear(const DateNumber& n)
{
    if (n.digits > 2)
        return n.value;
    return n.value < 30 ? 2000 + n.value : 1900 + n.value;
}

// Places the numbers into the fields named by order ("DMY", "MY", ...).
void Assign(const std::vector<DateNumber>& numbers, std::wstring_view order, DateTimeFields& f)
{
    // order needs at least as many letters as there are numbers.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (order[i] == L'D')
            f.day = numbers[i].value;
        else if (order[i] == L'M')
            f.month = numbers[i].value;
        else
            f.year = FullYear(numbers[i]);
    }
}

std::wstring Without(std::wstring order, wchar_t field)
{
    // The field must occur in order: erase throws for a position that was not found.
    order.erase(order.find(field), 1);
    return order;
}

bool ResolveWithMonthName(const std::vector<DateNumber>& n, const std::wstring& order, DateTimeFields& f)
{
    if (n.size() == 1) {
        // "May 2024" has no day and gets the 1st; "May 5" keeps the current year.
        Assign(n, IsYearLike(n[0]) ? L"Y" : L"D", f);
        if (f.day == 0)
            f.day = 1;
        return true;
    }
    if (n.size() != 2)
        return false;
    // One year-like number settles it: "5 May 2024" is day and year, "2024 May 5" year and day.
    // Otherwise the pattern decides, so "5 May 24" is day 5 of 2024 under DMY but day 24 of 2005
    // under YMD.
    if (IsYearLike(n[0]) != IsYearLike(n[1]))
        Assign(n, IsYearLike(n[0]) ? L"YD" : L"DY", f);
    else
        Assign(n, Without(order, L'M'), f);
    return true;
}

bool ResolveNumbers(const std::vector<DateNumber>& n, const std::wstring& order, DateTimeFields& f)
{
    if (n.size() == 3) {
        // A first number of three or more digits means year, month, day in any locale:
        // "2024-05-03" is 3 May even under DMY.
        Assign(n, n[0].digits >= 3 ? L"YMD" : order, f);
        return true;
    }
    if (n.size() != 2)
        return false;
    // "5/2024" is a month and a year and gets day 1; "5/3" takes day and month from the pattern, 3
    // May under MDY.
    if (IsYearLike(n[0]) || IsYearLike(n[1])) {
        Assign(n, IsYearLike(n[0]) ? L"YM" : L"MY", f);
        f.day = 1;
    } else {
        Assign(n, Without(order, L'Y'), f);
    }
    return true;
}

} // namespace

std::optional<DateTimeFields> ParseDateTimeText(std::wstring_view text, const LocaleProfile& profile, int currentYear)
{
    const auto tokens = Tokenize(text, profile);
    if (!tokens)
        return std::nullopt;
    const Reader r(*tokens);
    DateTimeFields fields;
    std::vector<DateNumber> numbers;
    int monthName = 0;
    for (std::size_t i = 0; i < r.Size();) {
        const Token& t = r[i];
        if (t.kind == TokenKind::Number && StartsTime(r, i)) {
            if (fields.hasTime)
                return std::nullopt;
            const auto next = ReadTime(r, i, fields);
            if (!next)
                return std::nullopt;
            i = *next;
            continue;
        }
        // Day names are accepted but not compared with the date. Refused are a second month name,
        // a time separator or a designator that ReadTime did not take.
        if (t.kind == TokenKind::Number)
            numbers.push_back({t.value, t.digits});
        else if (t.kind == TokenKind::Month && !monthName)
            monthName = t.value;
        else if (t.kind != TokenKind::Space && t.kind != TokenKind::DateSeparator && t.kind != TokenKind::DayName)
            return std::nullopt;
        ++i;
    }
    if (numbers.size() > 3)
        return std::nullopt;
    if (monthName || !numbers.empty()) {
        // Set before the numbers are placed, so a year in the text replaces it.
        fields.year = currentYear;
        const std::wstring order = FieldOrder(profile.shortDatePattern);
        const bool resolved = monthName ? ResolveWithMonthName(numbers, order, fields)
                                        : ResolveNumbers(numbers, order, fields);
        if (!resolved)
            return std::nullopt;
        if (monthName)
            fields.month = monthName;
        fields.hasDate = true;
    }
    // Empty text and a lone day name end here.
    if (!fields.hasDate && !fields.hasTime)
        return std::nullopt;
    return fields;
}

} // namespace rux
