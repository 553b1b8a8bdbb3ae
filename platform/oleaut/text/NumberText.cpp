/*
 * Converts between numbers and text in the style of a locale profile. Reading goes through
 * ToCForm, which checks the text and rewrites it without grouping and with a ".", so that
 * std::from_chars, which knows no locale, can read it. WholeNumber then tries for an exact 64-bit
 * value, with a double as the fallback. Writing starts from locale-free digits and puts in the
 * profile's decimal separator. The two Var functions wrap this for OLE callers and ignore their
 * locale and flag arguments.
 */
#include "platform/oleaut/text/NumberText.h"

#include "platform/oleaut/text/Bstr.h"

#include <charconv>
#include <cwctype>
#include <limits>

namespace rux {
namespace {

bool IsBlank(wchar_t c)
{
    // The two codes are no-break spaces, which iswspace may not count as space.
    return std::iswspace(wint_t(c)) || c == 0xA0 || c == 0x202F;
}

std::wstring_view Trimmed(std::wstring_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool Consume(std::wstring_view& text, std::wstring_view prefix)
{
    // An empty prefix would match everywhere, so an unset separator counts as not found.
    if (prefix.empty() || !text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// The number rewritten in C form ("-1234.5e3"), or empty when the text is none.
struct CForm {
    std::string text;
    bool negative = false;
    bool whole = true; // no fraction, no exponent
    // Counted from the first digit that is not 0: "0012" has 2.
    int integerDigits = 0;
    int exponent = 0;
};

std::optional<CForm> ToCForm(std::wstring_view text, const LocaleProfile& p)
{
    CForm form;
    // Only a minus goes into the C form, as std::from_chars refuses a leading plus.
    if (!text.empty() && (text.front() == L'+' || text.front() == L'-')) {
        form.negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    if (form.negative)
        form.text += '-';
    // If both separators were ".", grouping would swallow the point and read "1.5" as 15.
    const bool grouping = !p.thousandsSeparator.empty() && p.thousandsSeparator != p.decimalSeparator;
    int mantissaDigits = 0;
    while (!text.empty()) {
        // A thousands separator is skipped only between digits, so "1,234" gives 1234 and "1," is
        // refused; groups may have any length. Consume comes last in the condition because it
        // changes text.
        if (IsDigit(text.front())) {
            form.text += char(text.front());
            text.remove_prefix(1);
            ++mantissaDigits;
            if (form.integerDigits > 0 || form.text.back() != '0')
                ++form.integerDigits;
        } else if (!(grouping && mantissaDigits > 0 && text.size() > p.thousandsSeparator.size() &&
                     IsDigit(text[p.thousandsSeparator.size()]) && Consume(text, p.thousandsSeparator))) {
            break;
        }
    }
    if (Consume(text, p.decimalSeparator)) {
        form.whole = false;
        form.text += '.';
        for (; !text.empty() && IsDigit(text.front()); text.remove_prefix(1), ++mantissaDigits)
            form.text += char(text.front());
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (!text.empty() && (text.front() == L'e' || text.front() == L'E')) {
        form.whole = false;
        form.text += 'e';
        text.remove_prefix(1);
        std::string exponent;
        if (!text.empty() && (text.front() == L'+' || text.front() == L'-')) {
            exponent += char(text.front());
            text.remove_prefix(1);
        }
        if (text.empty() || !IsDigit(text.front()))
            return std::nullopt;
        int exponentDigits = 0;
        for (; !text.empty() && IsDigit(text.front()); text.remove_prefix(1), ++exponentDigits)
            exponent += char(text.front());
        // The text keeps the full exponent; the limit below only spares std::stoi a value too
        // large for an int.
        form.text += exponent;
        // Exponents beyond six digits only matter as "huge" or "tiny".
        form.exponent = exponentDigits > 6 ? (exponent[0] == '-' ? -1000000 : 1000000) : std::stoi(exponent);
    }
    if (!text.empty())
        return std::nullopt;
    return form;
}

std::optional<ParsedNumber> WholeNumber(const CForm& form)
{
    // The minus is skipped because from_chars takes none for an unsigned type. A magnitude beyond
    // 64 bits fails here, and ParseNumberText goes on with a double.
    const char* first = form.text.data() + (form.negative ? 1 : 0);
    const char* last = form.text.data() + form.text.size();
    ULONGLONG magnitude = 0;
    if (std::from_chars(first, last, magnitude).ec != std::errc())
        return std::nullopt;
    ParsedNumber n;
    constexpr ULONGLONG kMaxSigned = std::numeric_limits<LONGLONG>::max();
    if (form.negative && magnitude <= kMaxSigned + 1) {
        n.kind = ParsedNumber::Kind::Signed;
        // -2^63 has the magnitude 2^63, which LONGLONG cannot hold, so it is set directly instead
        // of negated.
        n.signedValue = magnitude == kMaxSigned + 1 ? std::numeric_limits<LONGLONG>::min() : -LONGLONG(magnitude);
    } else if (!form.negative && magnitude <= kMaxSigned) {
        n.kind = ParsedNumber::Kind::Signed;
        n.signedValue = LONGLONG(magnitude);
    } else if (!form.negative) {
        n.kind = ParsedNumber::Kind::Unsigned;
        n.unsignedValue = magnitude;
    } else {
        return std::nullopt;
    }
    return n;
}

} // namespace

// *error holds DISP_E_TYPEMISMATCH even after success, so test the result, not the code.
std::optional<ParsedNumber> ParseNumberText(std::wstring_view text, const LocaleProfile& profile, HRESULT* error)
{
    *error = DISP_E_TYPEMISMATCH;
    const auto form = ToCForm(Trimmed(text), profile);
    if (!form)
        return std::nullopt;
    if (form->whole)
        if (auto whole = WholeNumber(*form))
            return whole;
    ParsedNumber n;
    const auto result = std::from_chars(form->text.data(), form->text.data() + form->text.size(), n.realValue);
    // from_chars reports both ends of the range the same way. Digits plus exponent tell them
    // apart: "1e400" gives 1 + 400 = 401, an overflow, while "1e-400" gives -399 and becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to hold is 0; too large is an overflow.
        if (form->integerDigits + form->exponent > 0) {
            *error = DISP_E_OVERFLOW;
            return std::nullopt;
        }
        n.realValue = form->negative ? -0.0 : 0.0;
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    return n;
}

std::wstring FormatReal(double value, int significantDigits, const LocaleProfile& profile)
{
    if (value == 0)
        value = 0; // no "-0"
    // Room for 15 significant digits with sign, point and exponent.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
    std::wstring text;
    for (const char* c = buffer; c != result.ptr; ++c) {
        if (*c == '.')
            text += profile.decimalSeparator;
        else
            text += wchar_t(*c == 'e' ? 'E' : *c);
    }
    return text;
}

std::wstring FormatCurrency(LONGLONG tenThousandths, const LocaleProfile& profile)
{
    const bool negative = tenThousandths < 0;
    // Negated as unsigned, since the lowest LONGLONG has no positive counterpart.
    const ULONGLONG magnitude = negative ? 0 - ULONGLONG(tenThousandths) : ULONGLONG(tenThousandths);
    std::wstring text = (negative ? L"-" : L"") + std::to_wstring(magnitude / 10000);
    // Adding 10000 keeps the leading zeros: 10500 leaves 500, which becomes "10500", then "0500"
    // and "05", so the text is 1.05.
    std::wstring fraction = std::to_wstring(magnitude % 10000 + 10000).substr(1);
    while (!fraction.empty() && fraction.back() == L'0')
        fraction.pop_back();
    if (!fraction.empty())
        text += profile.decimalSeparator + fraction;
    return text;
}

} // namespace rux

HRESULT VarR8FromStr(LPCOLESTR text, LCID, ULONG, DOUBLE* value)
{
    if (!text || !value)
        return E_INVALIDARG;
    HRESULT error = S_OK;
    // The temporary pointer holds the locale until the call ends, so the profile stays valid.
    // *value is written only on success.
    const auto number = rux::ParseNumberText(text, rux::CurrentLocale()->Profile(), &error);
    if (!number)
        return error;
    switch (number->kind) {
    case rux::ParsedNumber::Kind::Signed: *value = double(number->signedValue); break;
    case rux::ParsedNumber::Kind::Unsigned: *value = double(number->unsignedValue); break;
    case rux::ParsedNumber::Kind::Real: *value = number->realValue; break;
    }
    return S_OK;
}

HRESULT VarBstrFromR8(DOUBLE value, LCID, ULONG, BSTR* text)
{
    if (!text)
        return E_POINTER;
    const std::wstring formatted = rux::FormatReal(value, 15, rux::CurrentLocale()->Profile());
    *text = SysAllocStringLen(formatted.data(), UINT(formatted.size()));
    // The caller owns the string and frees it with SysFreeString.
    return *text ? S_OK : E_OUTOFMEMORY;
}
