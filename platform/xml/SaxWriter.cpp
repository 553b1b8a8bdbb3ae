#include "SaxWriter.h"

namespace rux::xml {

namespace {

bool IsXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Appends the escaped text in one pass, without a copy of its own: every value of a document goes through here.
void AppendEscapedXmlText(std::wstring& out, std::wstring_view text, bool forAttribute)
{
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += forAttribute ? L"&quot;" : L"\""; break;
        case L'\t': out += forAttribute ? L"&#9;" : L"\t"; break;
        case L'\n': out += forAttribute ? L"&#10;" : L"\n"; break;
        case L'\r': out += L"&#13;"; break;
        default: out.push_back(IsXmlCharacter(char32_t(c)) ? c : wchar_t(0xFFFD));
        }
    }
}

} // namespace

std::wstring EscapeXmlText(std::wstring_view text, bool forAttribute)
{
    std::wstring out;
    out.reserve(text.size());
    AppendEscapedXmlText(out, text, forAttribute);
    return out;
}

HRESULT SaxWriter::StartDocument()
{
    text_ = L"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>";
    startTagOpen_ = false;
    depth_ = 0;
    return S_OK;
}

HRESULT SaxWriter::EndDocument()
{
    if (indent_)
        text_ += L"\r\n";
    return S_OK;
}

void SaxWriter::NewLine(std::size_t depth)
{
    if (!indent_)
        return;
    text_ += L"\r\n";
    text_.append(depth, L'\t');
}

void SaxWriter::CloseStartTag()
{
    if (startTagOpen_) {
        text_ += L'>';
        startTagOpen_ = false;
    }
}

HRESULT SaxWriter::StartElement(std::wstring_view, std::wstring_view, std::wstring_view qName,
                                const SaxAttributes& attributes)
{
    CloseStartTag();
    elementHasChildren_ = true;
    if (depth_ > 0 || text_.size() > 0)
        NewLine(depth_);
    text_ += L'<';
    text_ += qName;
    for (int i = 0; i < attributes.Length(); ++i) {
        const SaxAttributes::Attribute& attribute = attributes.At(i);
        text_ += L' ';
        text_ += attribute.qName;
        text_ += L"=\"";
        AppendEscapedXmlText(text_, attribute.value, true);
        text_ += L'"';
    }
    startTagOpen_ = true;
    elementHasChildren_ = false;
    elementHasText_ = false;
    ++depth_;
    return S_OK;
}

HRESULT SaxWriter::EndElement(std::wstring_view, std::wstring_view, std::wstring_view qName)
{
    if (depth_ == 0)
        return E_UNEXPECTED;
    --depth_;
    if (startTagOpen_) {
        text_ += L"/>";
        startTagOpen_ = false;
    } else {
        if (elementHasChildren_ && !elementHasText_)
            NewLine(depth_);
        text_ += L"</";
        text_ += qName;
        text_ += L'>';
    }
    // The parent now has at least this child.
    elementHasChildren_ = true;
    elementHasText_ = false;
    return S_OK;
}

HRESULT SaxWriter::Characters(std::wstring_view chunk)
{
    if (depth_ == 0)
        return E_UNEXPECTED;
    CloseStartTag();
    AppendEscapedXmlText(text_, chunk, false);
    elementHasText_ = true;
    return S_OK;
}

HRESULT SaxWriter::StartElement(std::wstring_view name, const SaxAttributes& attributes)
{
    return StartElement({}, name, name, attributes);
}

HRESULT SaxWriter::StartElement(std::wstring_view name)
{
    return StartElement(name, SaxAttributes());
}

HRESULT SaxWriter::EndElement(std::wstring_view name)
{
    return EndElement({}, name, name);
}

std::vector<std::uint8_t> SaxWriter::Utf16LeBytes() const
{
    // One pass into storage of the final size; code points no encoding can carry become U+FFFD.
    std::size_t units = 1;
    for (wchar_t c : text_)
        units += char32_t(c) >= 0x10000 && char32_t(c) <= 0x10FFFF ? 2 : 1;
    std::vector<std::uint8_t> bytes(units * 2);
    std::uint8_t* out = bytes.data();
    const auto put = [&out](char32_t unit) {
        *out++ = std::uint8_t(unit & 0xFF);
        *out++ = std::uint8_t(unit >> 8);
    };
    put(0xFEFF);
    for (wchar_t c : text_) {
        const auto code = char32_t(c);
        if (code < 0xD800 || (code > 0xDFFF && code < 0x10000)) {
            put(code);
        } else if (code >= 0x10000 && code <= 0x10FFFF) {
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(0xFFFD);
        }
    }
    return bytes;
}

} // namespace rux::xml
