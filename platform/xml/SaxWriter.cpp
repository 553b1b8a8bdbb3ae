/*
 * Turns SAX calls into UTF-16 XML text held in one buffer, escaping values on the way in. A start
 * tag is left unclosed until the next call shows whether the element has content. Depth and the
 * flags about children and text, shared by the element calls, decide where indented line breaks
 * go. With a drain set, the buffer is handed on and emptied at the ends of elements, and a refusal
 * is remembered.
 */
#include "platform/xml/SaxWriter.h"

#include "platform/base/TextEncoding.h"

#include <algorithm>
#include <bit>

namespace rux::xml {

namespace {

bool IsXmlCharacter(char32_t c)
{
    // Control characters such as 0xB, the surrogates, 0xFFFE and 0xFFFF fall outside these ranges;
    // escaped text gets U+FFFD in their place.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// One code point as UTF-16; those no encoding can carry (lone surrogates, beyond U+10FFFF) become U+FFFD.
void Put(std::u16string& out, char32_t c)
{
    if (c < 0xD800 || (c > 0xDFFF && c < 0x10000)) {
        out.push_back(char16_t(c));
    } else if (c >= 0x10000 && c <= 0x10FFFF) {
        // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give 0xD83D and its lower ten,
        // 0x200, give 0xDE00.
        out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
        out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        out.push_back(u'\xFFFD');
    }
}

void PutAscii(std::u16string& out, const char* text)
{
    for (; *text != 0; ++text)
        out.push_back(char16_t(*text));
}

// Appends the escaped text in one pass, without a copy of its own: every value of a document goes through here.
void AppendEscapedXmlText(std::u16string& out, std::wstring_view text, bool forAttribute)
{
    for (wchar_t c : text) {
        switch (c) {
        case L'&': PutAscii(out, "&amp;"); break;
        case L'<': PutAscii(out, "&lt;"); break;
        case L'>': PutAscii(out, "&gt;"); break;
        case L'"': PutAscii(out, forAttribute ? "&quot;" : "\""); break;
        // A parser turns a plain tab or line feed in an attribute into a space, so only the
        // character reference brings the value back unchanged.
        case L'\t': PutAscii(out, forAttribute ? "&#9;" : "\t"); break;
        case L'\n': PutAscii(out, forAttribute ? "&#10;" : "\n"); break;
        // Escaped in element text too, because a parser reads a plain carriage return as a line
        // feed.
        case L'\r': PutAscii(out, "&#13;"); break;
        default: Put(out, IsXmlCharacter(char32_t(c)) ? char32_t(c) : char32_t(0xFFFD));
        }
    }
}

// Appends names and markup as they stand.
void AppendText(std::u16string& out, std::wstring_view text)
{
    for (wchar_t c : text)
        Put(out, char32_t(c));
}

} // namespace

void SaxWriter::DrainInto(Drain drain, std::size_t pieceUnits)
{
    drain_ = std::move(drain);
    pieceUnits_ = pieceUnits;
}

bool SaxWriter::DrainWhenFull()
{
    if (drainRefused_)
        return false;
    // The piece size is a threshold, not a limit: text may have grown well past it before an
    // element ends.
    if (!drain_ || text_.size() < pieceUnits_)
        return true;
    const std::span<const std::uint8_t> bytes = FileBytes();
    // The bytes may be a view of text_ itself, so the drain has to use them before it returns; the
    // buffer is cleared right after.
    if (!drain_(bytes)) {
        drainRefused_ = true;
        return false;
    }
    drainedBytes_ += bytes.size();
    text_.clear();
    return true;
}

HRESULT SaxWriter::StartDocument()
{
    if (drainRefused_)
        return E_FAIL;
    // Anything still held is dropped, and the byte-order mark is put back as the first unit.
    text_ = kByteOrderMark;
    text_ += u"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>";
    startTagOpen_ = false;
    depth_ = 0;
    return S_OK;
}

HRESULT SaxWriter::EndDocument()
{
    // Nothing is drained here: what was written since the last piece stays held for the caller to
    // fetch.
    if (indent_)
        text_ += u"\r\n";
    return S_OK;
}

void SaxWriter::NewLine(std::size_t depth)
{
    if (!indent_)
        return;
    text_ += u"\r\n";
    text_.append(std::min(depth, kMaxIndent), u'\t');
}

void SaxWriter::CloseStartTag()
{
    if (startTagOpen_) {
        text_ += u'>';
        startTagOpen_ = false;
    }
}

HRESULT SaxWriter::StartElement(std::wstring_view, std::wstring_view, std::wstring_view qName,
                                const SaxAttributes& attributes)
{
    if (drainRefused_)
        return E_FAIL;
    CloseStartTag();
    elementHasChildren_ = true;
    // A buffer of one unit holds just the byte-order mark, so a fragment's first element gets no
    // line break before it. After a drain the buffer may be empty in mid-document, which is why
    // the drained count is asked as well.
    if (depth_ > 0 || text_.size() > 1 || drainedBytes_ > 0)
        NewLine(depth_);
    text_ += u'<';
    AppendText(text_, qName);
    for (int i = 0; i < attributes.Length(); ++i) {
        const SaxAttributes::Attribute& attribute = attributes.At(i);
        text_ += u' ';
        AppendText(text_, attribute.qName);
        text_ += u"=\"";
        AppendEscapedXmlText(text_, attribute.value, true);
        text_ += u'"';
    }
    startTagOpen_ = true;
    elementHasChildren_ = false;
    elementHasText_ = false;
    ++depth_;
    return S_OK;
}

HRESULT SaxWriter::EndElement(std::wstring_view, std::wstring_view, std::wstring_view qName)
{
    if (drainRefused_)
        return E_FAIL;
    if (depth_ == 0)
        return E_UNEXPECTED;
    // Lowered before NewLine, so that the end tag lines up with its start tag.
    --depth_;
    if (startTagOpen_) {
        text_ += u"/>";
        startTagOpen_ = false;
    } else {
        // Text directly before the end tag suppresses the line break, which would otherwise become
        // part of that text.
        if (elementHasChildren_ && !elementHasText_)
            NewLine(depth_);
        text_ += u"</";
        AppendText(text_, qName);
        text_ += u'>';
    }
    // The parent now has at least this child.
    elementHasChildren_ = true;
    elementHasText_ = false;
    // The sole place that drains: no start tag is open here, so a piece never ends inside a tag or
    // a surrogate pair.
    return DrainWhenFull() ? S_OK : E_FAIL;
}

HRESULT SaxWriter::Characters(std::wstring_view chunk)
{
    if (drainRefused_)
        return E_FAIL;
    if (depth_ == 0)
        return E_UNEXPECTED;
    // Even an empty chunk closes the start tag, so the element is then written as <a></a> and not
    // as <a/>.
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

std::wstring SaxWriter::Text() const
{
    // Without the byte-order mark (a writer that drained pieces holds it no more); the writer pairs every
    // surrogate it puts down, so the text always converts.
    const std::vector<std::uint8_t> bytes = Utf16LeBytes();
    const std::size_t mark = !text_.empty() && text_.front() == kByteOrderMark ? 2 : 0;
    return WideFromUtf16Le(std::span(bytes).subspan(mark)).value();
}

std::vector<std::uint8_t> SaxWriter::Utf16LeBytes() const
{
    std::vector<std::uint8_t> bytes(text_.size() * 2);
    std::uint8_t* out = bytes.data();
    for (const char16_t unit : text_) {
        *out++ = std::uint8_t(unit & 0xFF);
        *out++ = std::uint8_t(unit >> 8);
    }
    return bytes;
}

std::span<const std::uint8_t> SaxWriter::FileBytes()
{
    if constexpr (std::endian::native == std::endian::little) {
        return {reinterpret_cast<const std::uint8_t*>(text_.data()), text_.size() * sizeof(char16_t)};
    } else {
        // Kept in a member so that the returned span still has storage behind it after the call.
        swappedBytes_ = Utf16LeBytes();
        return swappedBytes_;
    }
}

} // namespace rux::xml
