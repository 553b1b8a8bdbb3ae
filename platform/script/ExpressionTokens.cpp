/*
 * Cuts the text of an expression into a flat list of tokens, choosing a reader by the first
 * character of each. A reader starts with the shared index on that character and leaves it just
 * behind the token, which is what moves the loop forward. Literals become values here, so the
 * parser handles no raw digits or quotes. Malformed input throws, and a complete list ends with an
 * End token that the parser relies on to stop.
 */
#include "platform/script/ExpressionTokens.h"

#include "platform/oleaut/text/CLocaleNumbers.h"
#include "platform/oleaut/text/OleDate.h"

#include <cstdlib>
#include <cwctype>
#include <string>

namespace rux::script {

namespace {

// Compares with ASCII digits only. ReadNumber narrows these characters to char and DateField
// subtracts L'0', so digits of other scripts must not pass.
bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool IsNameStart(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool IsNamePart(wchar_t c)
{
    return IsNameStart(c) || IsDigit(c) || c == L'_';
}

// Digits [. digits] [E [+|-] digits], or . digits.
ExpressionToken ReadNumber(std::wstring_view text, std::size_t& i)
{
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    if (i < text.size() && text[i] == L'.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
    }
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        // Looks ahead with a second index past an optional sign: "1E3" and "1E-3" are accepted,
        // while "1E" and "1E+" are errors because no digit follows.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == L'+' || text[j] == L'-'))
            ++j;
        if (j >= text.size() || !IsDigit(text[j]))
            throw ScriptErrors::SyntaxError();
        while (j < text.size() && IsDigit(text[j]))
            ++j;
        i = j;
    }
    // A letter directly behind a number is refused, so "2x" is an error rather than the number 2
    // followed by a name.
    if (i < text.size() && IsNameStart(text[i]))
        throw ScriptErrors::SyntaxError();
    std::string narrow;
    // Only ASCII digits, a point, an E and a sign can be in this range, so narrowing loses
    // nothing.
    for (std::size_t k = start; k < i; ++k)
        narrow += char(text[k]);
    ExpressionToken token;
    token.kind = ExpressionToken::Kind::Literal;
    token.value = ScriptValue::Number(CLocaleStrtod(narrow.c_str(), nullptr)); // a point in any locale
    return token;
}

ExpressionToken ReadString(std::wstring_view text, std::size_t& i)
{
    std::wstring value;
    // The first step passes the opening quote.
    for (++i;; ++i) {
        if (i >= text.size())
            throw ScriptErrors::UnterminatedString();
        if (text[i] == L'"') {
            // Two quotes in a row stand for one: "a""b" gives a"b. The extra step here and the
            // loop's own step pass both of them.
            if (i + 1 < text.size() && text[i + 1] == L'"') {
                value += L'"';
                ++i;
                continue;
            }
            ++i;
            break;
        }
        value += text[i];
    }
    ExpressionToken token;
    token.kind = ExpressionToken::Kind::Literal;
    token.value = ScriptValue::String(std::move(value));
    return token;
}

// A number field of a date literal: one to four digits.
int DateField(std::wstring_view text, std::size_t& i)
{
    int value = 0;
    int digits = 0;
    // Stops after a fifth digit, which is enough to tell that the field is too long and keeps the
    // value from overflowing on a long run of digits.
    while (i < text.size() && IsDigit(text[i]) && digits < 5)
        value = value * 10 + (text[i++] - L'0'), ++digits;
    if (digits == 0 || digits > 4)
        throw ScriptErrors::SyntaxError();
    return value;
}

// Reports whether the sign was there and passes it if so. Callers turn false into an error where
// the sign is required, and use it as a choice where it is optional.
bool Skip(std::wstring_view text, std::size_t& i, wchar_t c)
{
    if (i < text.size() && text[i] == c) {
        ++i;
        return true;
    }
    return false;
}

void SkipBlanks(std::wstring_view text, std::size_t& i)
{
    while (i < text.size() && text[i] == L' ')
        ++i;
}

// #M/D/YYYY# or #YYYY-MM-DD#, optionally followed by H:MM[:SS] [AM|PM].
ExpressionToken ReadDate(std::wstring_view text, std::size_t& i)
{
    ++i;
    SkipBlanks(text, i);
    SYSTEMTIME t{};
    // The order of the fields is not known until the separator behind the first one is seen: "-"
    // makes it a year, "/" a month.
    const int first = DateField(text, i);
    if (Skip(text, i, L'-')) {
        t.wYear = WORD(first);
        t.wMonth = WORD(DateField(text, i));
        if (!Skip(text, i, L'-'))
            throw ScriptErrors::SyntaxError();
        t.wDay = WORD(DateField(text, i));
    } else if (Skip(text, i, L'/')) {
        t.wMonth = WORD(first);
        t.wDay = WORD(DateField(text, i));
        if (!Skip(text, i, L'/'))
            throw ScriptErrors::SyntaxError();
        const int year = DateField(text, i);
        // Short years are put into a century: 29 becomes 2029, 30 becomes 1930 and 99 becomes
        // 1999. From 100 on the year is taken as written. The form with dashes has no such rule.
        t.wYear = WORD(year < 30 ? 2000 + year : year < 100 ? 1900 + year : year);
    } else {
        throw ScriptErrors::SyntaxError();
    }
    SkipBlanks(text, i);
    if (i < text.size() && IsDigit(text[i])) {
        int hour = DateField(text, i);
        if (!Skip(text, i, L':'))
            throw ScriptErrors::SyntaxError();
        t.wMinute = WORD(DateField(text, i));
        if (Skip(text, i, L':'))
            t.wSecond = WORD(DateField(text, i));
        SkipBlanks(text, i);
        // The M is tested first, then the letter before it must be A or P. The hour must be 1 to
        // 12 here, so "14:30 PM" is an error.
        if (i + 1 < text.size() && (text[i + 1] == L'M' || text[i + 1] == L'm')) {
            const wchar_t half = wchar_t(std::towupper(wint_t(text[i])));
            if ((half != L'A' && half != L'P') || hour < 1 || hour > 12)
                throw ScriptErrors::SyntaxError();
            // The remainder turns 12 into 0 first: 12 AM is 0, 12 PM is 12 and 3 PM is 15.
            hour = hour % 12 + (half == L'P' ? 12 : 0);
            i += 2;
            SkipBlanks(text, i);
        }
        t.wHour = WORD(hour);
    }
    if (!Skip(text, i, L'#'))
        throw ScriptErrors::SyntaxError();
    DATE date = 0;
    // Apart from the hour with AM or PM, the fields have been checked only for their number of
    // digits, so a value the conversion refuses is reported here as a syntax error.
    if (!SystemTimeToVariantTime(&t, &date))
        throw ScriptErrors::SyntaxError();
    ExpressionToken token;
    token.kind = ExpressionToken::Kind::Literal;
    token.value = ScriptValue::Date(date);
    return token;
}

ExpressionToken ReadName(std::wstring_view text, std::size_t& i)
{
    const std::size_t start = i;
    while (i < text.size() && IsNamePart(text[i]))
        ++i;
    ExpressionToken token;
    token.text = std::wstring(text.substr(start, i - start));
    // The whole name is compared, so "Model" stays a name. The operator is stored as "MOD" however
    // it was written, because the parser compares signs exactly.
    token.kind = UpperName(token.text) == L"MOD" ? ExpressionToken::Kind::Operator : ExpressionToken::Kind::Name;
    if (token.kind == ExpressionToken::Kind::Operator)
        token.text = L"MOD";
    return token;
}

ExpressionToken ReadOperator(std::wstring_view text, std::size_t& i)
{
    ExpressionToken token;
    token.kind = ExpressionToken::Kind::Operator;
    const wchar_t c = text[i++];
    // Parentheses and the comma count as operators too; the parser tells them apart by their text.
    if (std::wstring_view(L"+-*/\\^&=<>(),").find(c) == std::wstring_view::npos)
        throw ScriptErrors::SyntaxError();
    token.text = std::wstring(1, c);
    // Joins "<=", "<>" and ">=" into one token. "=<" is not joined and stays two.
    if (c == L'<' && i < text.size() && (text[i] == L'=' || text[i] == L'>'))
        token.text += text[i++];
    else if (c == L'>' && i < text.size() && text[i] == L'=')
        token.text += text[i++];
    return token;
}

} // namespace

std::vector<ExpressionToken> TokenizeExpression(std::wstring_view text)
{
    std::vector<ExpressionToken> tokens;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && (text[i] == L' ' || text[i] == L'\t'))
            ++i;
        if (i >= text.size())
            break;
        const wchar_t c = text[i];
        // A point starts a number only if a digit follows, as in ".5"; a point alone falls through
        // to ReadOperator, which refuses it.
        if (IsDigit(c) || (c == L'.' && i + 1 < text.size() && IsDigit(text[i + 1])))
            tokens.push_back(ReadNumber(text, i));
        else if (c == L'"')
            tokens.push_back(ReadString(text, i));
        else if (c == L'#')
            tokens.push_back(ReadDate(text, i));
        else if (IsNameStart(c))
            tokens.push_back(ReadName(text, i));
        else
            tokens.push_back(ReadOperator(text, i));
    }
    // A default token has the kind End.
    tokens.push_back(ExpressionToken{});
    return tokens;
}

} // namespace rux::script
