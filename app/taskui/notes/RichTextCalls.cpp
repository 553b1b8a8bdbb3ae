/*
 * Drives the rich-text control through IDispatch by number. Public methods pack their arguments
 * into VARIANTs and go through Call; answers come back in a result variant or through by-reference
 * arguments, and small helpers turn them into C++ values. Argument arrays are written last
 * parameter first, the order IDispatch uses. SelectFormat has to come before SetText or Text,
 * since it sets the form in which the text property is exchanged.
 */
#include "app/taskui/notes/RichTextCalls.h"

#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <array>

namespace rux::notes {

namespace {

// These numbers are the contract with the control. They are passed on without a lookup by name, so
// the compiler cannot catch a wrong one.
constexpr DISPID kCreated = 4;
constexpr DISPID kText = 28;
constexpr DISPID kFontAt = 31;
constexpr DISPID kSetFontName = 37;
constexpr DISPID kSetFontSize = 39;
constexpr DISPID kSetTextColor = 41;
constexpr DISPID kSetBackColor = 42;
constexpr DISPID kCaret = 47;
constexpr DISPID kFormat = 74;
constexpr DISPID kSeveralTasks = 88;
constexpr DISPID kPosition = 110;
constexpr DISPID kBeforeLink = 158;
constexpr DISPID kRun = 172;
constexpr DISPID kLinkAtCaret = 180;
constexpr DISPID kCaretPosition = 219;
constexpr DISPID kHoldsText = 255;
constexpr DISPID kMoveCaret = 310;
constexpr DISPID kEnabled = 323;
constexpr DISPID kChecked = 324;
constexpr DISPID kInsertLink = 345;
constexpr DISPID kSelectionLength = 402;
constexpr DISPID kSelection = 403;

VARIANT Int(long value)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = static_cast<LONG>(value);
    return variant;
}

// The variant only borrows the address, so the variable behind it must live until the call
// returns, and the variant needs no clearing.
VARIANT RefInt(LONG* value)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_BYREF | VT_I4;
    variant.plVal = value;
    return variant;
}

VARIANT RefText(BSTR* value)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_BYREF | VT_BSTR;
    variant.pbstrVal = value;
    return variant;
}

// The length is taken from the string itself, so embedded null characters survive; a null string
// becomes an empty one.
std::wstring TextOf(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str, text.Length()) : std::wstring();
}

// Converts whatever type the control answered: a boolean true becomes -1 and the text "12" becomes
// 12. What cannot be converted counts as 0, so TrueOf tests for non-zero rather than for 1.
long LongOf(const CComVariant& value)
{
    CComVariant number;
    return SUCCEEDED(VariantChangeType(&number, &value, 0, VT_I4)) ? number.lVal : 0;
}

bool TrueOf(const CComVariant& value)
{
    return LongOf(value) != 0;
}

} // namespace

HRESULT RichTextCalls::Call(DISPID id, WORD flags, VARIANT* arguments, UINT count, VARIANT* result)
{
    // With no control attached the call fails like any other, and the callers fall back to their
    // empty, false or 0 answers.
    if (!control_)
        return E_POINTER;
    return DispatchCall(control_, id, flags, arguments, count, result);
}

bool RichTextCalls::SelectFormat(int format)
{
    VARIANT argument = Int(format);
    return SUCCEEDED(Call(kFormat, DISPATCH_METHOD, &argument, 1, nullptr));
}

bool RichTextCalls::SetText(const std::wstring& text)
{
    // The variant holds its own copy of the string and frees it. Going through c_str() ends the
    // text at the first null character.
    CComVariant value(text.c_str());
    return SUCCEEDED(Call(kText, DISPATCH_PROPERTYPUT, &value, 1, nullptr));
}

std::wstring RichTextCalls::Text()
{
    CComVariant value;
    // An answer of another type is not converted but treated as no text.
    if (FAILED(Call(kText, DISPATCH_PROPERTYGET, nullptr, 0, &value)) || value.vt != VT_BSTR || !value.bstrVal)
        return {};
    return std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
}

bool RichTextCalls::HoldsText()
{
    return AnswersTrue(kHoldsText, 0);
}

void RichTextCalls::SetCreated(bool created)
{
    CComVariant value(created);
    Call(kCreated, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
}

void RichTextCalls::ShowSeveralTasks()
{
    VARIANT argument = Int(1);
    Call(kSeveralTasks, DISPATCH_METHOD, &argument, 1, nullptr);
}

// False covers both a failed call and an answer of zero; callers cannot tell the two apart.
bool RichTextCalls::AnswersTrue(DISPID id, long argument)
{
    VARIANT value = Int(argument);
    CComVariant result;
    return SUCCEEDED(Call(id, DISPATCH_METHOD, &value, 1, &result)) && TrueOf(result);
}

bool RichTextCalls::Run(int code)
{
    return AnswersTrue(kRun, code);
}

bool RichTextCalls::Enabled(int code)
{
    return AnswersTrue(kEnabled, code);
}

bool RichTextCalls::Checked(int code)
{
    return AnswersTrue(kChecked, code);
}

// The caller's line and column are written only after the call succeeds, so on false they keep
// their old values.
bool RichTextCalls::Caret(long& line, long& column)
{
    LONG outLine = 0;
    LONG outColumn = 0;
    std::array<VARIANT, 2> arguments = {RefInt(&outColumn), RefInt(&outLine)};
    CComVariant result;
    if (FAILED(Call(kCaret, DISPATCH_METHOD, arguments.data(), 2, &result)))
        return false;
    line = outLine;
    column = outColumn;
    return true;
}

// A failed call also gives 0, the same value as a position of 0.
long RichTextCalls::Position(long line, long column)
{
    std::array<VARIANT, 2> arguments = {Int(column), Int(line)};
    CComVariant result;
    return SUCCEEDED(Call(kPosition, DISPATCH_METHOD, arguments.data(), 2, &result)) ? LongOf(result) : 0;
}

// The control fills three by-reference arguments. The style is received because the call takes
// four arguments, but it is not passed on. The name's CComBSTR frees the string the control put
// there. On failure the font has an empty name and size 0.
TextFont RichTextCalls::FontAt(long position)
{
    CComBSTR name;
    LONG size = 0;
    LONG style = 0;
    std::array<VARIANT, 4> arguments = {RefInt(&style), RefInt(&size), RefText(&name), Int(position)};
    TextFont font;
    if (SUCCEEDED(Call(kFontAt, DISPATCH_METHOD, arguments.data(), 4, nullptr))) {
        font.name = TextOf(name);
        font.size = size;
    }
    return font;
}

void RichTextCalls::SetFont(const std::wstring& name, int size)
{
    CComBSTR text(name.c_str());
    VARIANT nameArgument;
    VariantInit(&nameArgument);
    nameArgument.vt = VT_BSTR;
    // The variant borrows the string and is never cleared; text stays the owner and frees it once.
    nameArgument.bstrVal = text;
    // Read backwards, this call passes the name and then 0; the size call below passes the size
    // and then 1.
    std::array<VARIANT, 2> nameArguments = {Int(0), nameArgument};
    Call(kSetFontName, DISPATCH_METHOD, nameArguments.data(), 2, nullptr);
    std::array<VARIANT, 2> sizeArguments = {Int(1), Int(size)};
    Call(kSetFontSize, DISPATCH_METHOD, sizeArguments.data(), 2, nullptr);
}

void RichTextCalls::SetTextColor(COLORREF color)
{
    std::array<VARIANT, 2> arguments = {Int(1), Int(static_cast<long>(color))};
    Call(kSetTextColor, DISPATCH_METHOD, arguments.data(), 2, nullptr);
}

void RichTextCalls::SetBackColor(COLORREF color)
{
    std::array<VARIANT, 2> arguments = {Int(1), Int(static_cast<long>(color))};
    Call(kSetBackColor, DISPATCH_METHOD, arguments.data(), 2, nullptr);
}

// False can also mean that the call worked and answered zero; text and target are overwritten in
// that case, and only a failed call leaves them untouched.
bool RichTextCalls::LinkAtCaret(int mode, std::wstring& text, std::wstring& target)
{
    CComBSTR outText;
    CComBSTR outTarget;
    std::array<VARIANT, 3> arguments = {Int(mode), RefText(&outTarget), RefText(&outText)};
    CComVariant result;
    if (FAILED(Call(kLinkAtCaret, DISPATCH_METHOD, arguments.data(), 3, &result)))
        return false;
    text = TextOf(outText);
    target = TextOf(outTarget);
    return TrueOf(result);
}

std::wstring RichTextCalls::SelectedText()
{
    // Fetching takes two calls: the first answers a handle and writes the length, the second takes
    // both and fills the buffer. A length of 1 or less, or a zero handle, ends it early with an
    // empty result.
    LONG length = 0;
    VARIANT lengthArgument = RefInt(&length);
    CComVariant handle;
    if (FAILED(Call(kSelectionLength, DISPATCH_METHOD, &lengthArgument, 1, &handle)) || length <= 1 ||
        LongOf(handle) == 0)
        return {};
    CComBSTR buffer;
    std::array<VARIANT, 3> arguments = {Int(LongOf(handle)), Int(length), RefText(&buffer)};
    if (FAILED(Call(kSelection, DISPATCH_METHOD, arguments.data(), 3, nullptr)))
        return {};
    // Cuts the text to the reported length when the buffer holds more; a shorter text is kept
    // whole.
    return TextOf(buffer).substr(0, static_cast<size_t>(length));
}

void RichTextCalls::InsertLink(const std::wstring& text, const std::wstring& target)
{
    // This call precedes the insertion, and its result is ignored, so the link is attempted even
    // if it fails.
    VARIANT zero = Int(0);
    Call(kBeforeLink, DISPATCH_METHOD, &zero, 1, nullptr);
    CComBSTR linkText(text.c_str());
    CComBSTR linkTarget(target.c_str());
    VARIANT textArgument;
    VariantInit(&textArgument);
    textArgument.vt = VT_BSTR;
    // Both variants borrow their strings, so linkText and linkTarget must stay alive until the
    // last call here has returned.
    textArgument.bstrVal = linkText;
    VARIANT targetArgument;
    VariantInit(&targetArgument);
    targetArgument.vt = VT_BSTR;
    targetArgument.bstrVal = linkTarget;
    std::array<VARIANT, 4> arguments = {Int(1), Int(0), targetArgument, textArgument};
    Call(kInsertLink, DISPATCH_METHOD, arguments.data(), 4, nullptr);
}

long RichTextCalls::CaretPosition()
{
    CComVariant result;
    // Failure reads as position 0, so a caller that saves this for MoveCaret would then move to
    // the start value 0.
    return SUCCEEDED(Call(kCaretPosition, DISPATCH_METHOD, nullptr, 0, &result)) ? LongOf(result) : 0;
}

void RichTextCalls::MoveCaret(long position)
{
    VARIANT argument = Int(position);
    Call(kMoveCaret, DISPATCH_METHOD, &argument, 1, nullptr);
}

} // namespace rux::notes
