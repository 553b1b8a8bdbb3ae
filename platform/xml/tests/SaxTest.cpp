/*
 * Runs XML documents through SaxReader and SaxWriter and checks what comes out against exact
 * expectations. On the reading side a handler turns each callback into a line of text, so a whole
 * parse can be compared with a list or with another parse of the same bytes from memory, from a
 * file or from a stream cut into small pieces. On the writing side the finished bytes are
 * inspected directly, parsed again, or collected piece by piece through a drain. Handlers, drain
 * and part size are set before the parse or the writing they apply to.
 */
#include "platform/xml/SaxReader.h"
#include "platform/xml/SaxWriter.h"
#include "platform/xml/Utf16Document.h"
#include "platform/xml/tests/Utf16LeBytes.h"

#include "platform/base/TextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <span>
#include <string>

using namespace rux::xml;
using rux::xml::fixtures::Utf16LeBytes;

namespace {

// Copies the characters as they are, without converting or checking them, so it also serves
// documents that are not UTF-8. Where char is signed, '\xE9' is -23 and becomes 0xE9 again.
std::vector<std::uint8_t> Utf8Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Records what the reader reports, as one line per call.
class RecordingHandler : public SaxContentHandler, public SaxErrorHandler {
public:
    // The recorded lines leave out the closing angle bracket, and the expected lists are written
    // the same way.
    HRESULT StartDocument() override { return Record(L"start-document"); }
    HRESULT EndDocument() override { return Record(L"end-document"); }
    HRESULT StartElement(std::wstring_view uri, std::wstring_view local, std::wstring_view qName,
                         const SaxAttributes& attributes) override
    {
        // Names and namespace are recorded separately, so a prefixed element shows whether its
        // prefix was split off and resolved: p:task gives local=task uri=urn:p.
        std::wstring line =
            L"<" + std::wstring(qName) + L" local=" + std::wstring(local) + L" uri=" + std::wstring(uri);
        for (int i = 0; i < attributes.Length(); ++i)
            line += L" " + attributes.At(i).qName + L"=" + attributes.At(i).value +
                    (attributes.At(i).specified ? L"" : L"(default)");
        // The refusal comes before Record, so the refused element leaves no line and the last
        // recorded call is the one before it.
        if (failOnElement == qName)
            return E_ABORT;
        return Record(line);
    }
    HRESULT EndElement(std::wstring_view, std::wstring_view, std::wstring_view qName) override
    {
        return Record(L"</" + std::wstring(qName));
    }
    // Text is joined here and kept out of calls, because how it is cut into chunks depends on how
    // the reader was fed. Two parses of one document can then be compared call by call, though the
    // place of text among the elements is not recorded.
    HRESULT Characters(std::wstring_view chunk) override
    {
        ++chunks;
        text += chunk;
        return S_OK;
    }
    HRESULT Comment(std::wstring_view text) override { return Record(L"comment " + std::wstring(text)); }
    // The space is added even when there is no data, so an instruction without any ends in a
    // blank: "pi empty ".
    HRESULT ProcessingInstruction(std::wstring_view target, std::wstring_view data) override
    {
        return Record(L"pi " + std::wstring(target) + L" " + std::wstring(data));
    }
    HRESULT SkippedEntity(std::wstring_view name) override { return Record(L"entity " + std::wstring(name)); }
    // Errors are collected rather than overwritten, so a test can tell one report from several.
    void FatalError(const SaxError& error) override { errors.push_back(error); }

    // Succeeds each time, which leaves failOnElement as the only way this handler stops a parse.
    HRESULT Record(std::wstring line)
    {
        calls.push_back(std::move(line));
        return S_OK;
    }

    // Like the other records, this is not cleared by StartDocument: a handler used for two parses
    // holds the calls of both.
    std::vector<std::wstring> calls;
    std::wstring text;
    int chunks = 0;
    std::vector<SaxError> errors;
    // Qualified name of the element to refuse. Empty refuses nothing, since an element's name has
    // at least one character.
    std::wstring failOnElement;
};

// One object takes both roles, so calls and errors end up together. The reader is new for each
// call and carries nothing over from an earlier parse.
HRESULT Parse(std::span<const std::uint8_t> bytes, RecordingHandler& handler)
{
    SaxReader reader;
    reader.SetContentHandler(&handler);
    reader.SetErrorHandler(&handler);
    return reader.ParseMemory(bytes);
}

TEST(SaxReaderTest, ReportsElementsAttributesAndTextInChunks)
{
    // Long enough that the text is expected in more than one Characters call.
    const std::string longText(200000, 'x');
    const std::string document = "<Document version=\"3\"><p:task xmlns:p=\"urn:p\" p:name=\"A &amp; B\">" + longText +
                                 "&lt;end</p:task></Document>";
    RecordingHandler handler;
    ASSERT_EQ(Parse(Utf8Bytes(document), handler), S_OK);
    // The xmlns:p declaration is not among the attributes of p:task; it shows only as the
    // namespace of the element. The reference in p:name arrives decoded.
    EXPECT_EQ(handler.calls, (std::vector<std::wstring>{L"start-document", L"<Document local=Document uri= version=3",
                                                        L"<p:task local=task uri=urn:p p:name=A & B", L"</p:task",
                                                        L"</Document", L"end-document"}));
    // The decoded "&lt;" has to join the long run in the right order, with nothing lost where one
    // chunk ends and the next begins.
    EXPECT_EQ(handler.text, std::wstring(longText.begin(), longText.end()) + L"<end");
    EXPECT_GT(handler.chunks, 1);
}

TEST(SaxReaderTest, EachElementReportsItsOwnAttributesAndNames)
{
    // The elements are chosen so that anything left from the one before would show: fewer
    // attributes, a prefixed y after a plain one, none at all, then an empty value after a filled
    // one.
    const std::string document = "<a x=\"1\" y=\"\xC3\xA9t\xC3\xA9\"><b y=\"2\"/><p:c xmlns:p=\"urn:p\" p:y=\"3\"/><c/>"
                                 "<b y=\"\"/></a>";
    RecordingHandler handler;
    ASSERT_EQ(Parse(Utf8Bytes(document), handler), S_OK);
    EXPECT_EQ(handler.calls, (std::vector<std::wstring>{L"start-document", L"<a local=a uri= x=1 y=\u00E9t\u00E9",
                                                        L"<b local=b uri= y=2", L"</b", L"<p:c local=c uri=urn:p p:y=3",
                                                        L"</p:c", L"<c local=c uri=", L"</c", L"<b local=b uri= y=",
                                                        L"</b", L"</a", L"end-document"}));
}

// Attribute names at one position of the list change from element to element
// (order, prefix, the namespace a prefix stands for): each element still
// reports its own, and within the parse one name number means one name.
TEST(SaxReaderTest, AttributeNamesAndNumbersFollowEachElement)
{
    // Writes one line per element with qualified name, local name, namespace and value of each
    // attribute, and remembers which name each number stood for.
    class NameRecorder : public SaxContentHandler {
    public:
        HRESULT StartDocument() override { return S_OK; }
        HRESULT EndDocument() override { return S_OK; }
        HRESULT StartElement(std::wstring_view, std::wstring_view, std::wstring_view,
                             const SaxAttributes& attributes) override
        {
            std::wstring line;
            for (int i = 0; i < attributes.Length(); ++i) {
                const SaxAttributes::Attribute& a = attributes.At(i);
                line += a.qName + L"|" + a.localName + L"|" + a.namespaceUri + L"=" + a.value + L" ";
                EXPECT_GE(a.nameId, 0);
                // emplace leaves an existing entry alone, so known is the name first seen under
                // this number, and a number given to a second name fails the next check. The
                // opposite, one name under two numbers, is not tested here.
                const auto [known, added] = names.emplace(a.nameId, a.qName);
                EXPECT_EQ(known->second, a.qName) << "name number " << a.nameId;
            }
            lines.push_back(line);
            return S_OK;
        }
        HRESULT EndElement(std::wstring_view, std::wstring_view, std::wstring_view) override { return S_OK; }
        HRESULT Characters(std::wstring_view) override { return S_OK; }
        std::vector<std::wstring> lines;
        std::map<int, std::wstring> names;
    } handler;
    // In turn: two names, the same two swapped, a prefixed and a plain "a" together, the same
    // prefix bound to another URI, and the plain names again.
    const std::string document = "<r><e a=\"1\" b=\"2\"/><e b=\"3\" a=\"4\"/><e xmlns:p=\"urn:1\" p:a=\"5\" a=\"6\"/>"
                                 "<e xmlns:p=\"urn:2\" p:a=\"7\"/><e a=\"8\" b=\"\xC3\xA9\"/></r>";
    SaxReader reader;
    reader.SetContentHandler(&handler);
    ASSERT_EQ(reader.ParseMemory(Utf8Bytes(document)), S_OK);
    // The first line is empty because the root has no attributes but is still reported.
    EXPECT_EQ(handler.lines,
              (std::vector<std::wstring>{L"", L"a|a|=1 b|b|=2 ", L"b|b|=3 a|a|=4 ", L"p:a|a|urn:1=5 a|a|=6 ",
                                         L"p:a|a|urn:2=7 ", L"a|a|=8 b|b|=\u00E9 "}));
}

TEST(SaxReaderTest, FatalErrorsCarryLineColumnAndMessage)
{
    struct Case {
        const char* document;
        int line;
    } cases[] = {
        {"<a>\n  <b>\n</a>", 3},
        {"<a x=\"1\" x=\"2\"/>", 1},
        {"<a>\n\n\n<b></c></a>", 4},
        {"", 1},
    };
    for (const Case& c : cases) {
        RecordingHandler handler;
        EXPECT_EQ(Parse(Utf8Bytes(c.document), handler), E_FAIL) << c.document;
        // An assertion, since the checks after it index the first error. Exactly one report is
        // expected per failed parse.
        ASSERT_EQ(handler.errors.size(), 1u) << c.document;
        EXPECT_EQ(handler.errors[0].line, c.line) << c.document;
        EXPECT_FALSE(handler.errors[0].message.empty()) << c.document;
        // A positive column is asked for only when the error lies past the first line.
        if (c.line > 1) {
            EXPECT_GT(handler.errors[0].column, 0) << c.document;
        }
    }
}

// Bytes the declared encoding cannot convert fail the parse with the usual
// error, and the parser prints nothing of its own to standard error.
TEST(SaxReaderTest, UnconvertibleBytesFailQuietly)
{
    // The length is passed because the text is full of zero bytes, at which a plain C string would
    // end. The bytes 00 DC form the unit 0xDC00, a low surrogate with no high one before it.
    const std::string lowSurrogateFirst("\xFF\xFE<\0a\0 \0x\0=\0\"\0\0\xDC\"\0/\0>\0", 20);
    // In the Shift_JIS document 0x81 opens a two-byte character, and 0x20 cannot be its second
    // byte.
    const std::string cases[] = {
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a x=\"\x81\x20\"/>",
        lowSurrogateFirst,
    };
    for (const std::string& document : cases) {
        RecordingHandler handler;
        // The capture has to start before the parse, and GetCapturedStderr ends it, so each pass
        // of the loop opens and closes its own.
        testing::internal::CaptureStderr();
        const HRESULT result = Parse(Utf8Bytes(document), handler);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(result, E_FAIL);
        ASSERT_EQ(handler.errors.size(), 1u);
        EXPECT_FALSE(handler.errors[0].message.empty());
    }
}

// The conversion takes plain ASCII several units at a time: a character of
// another width, a 0 or a lone surrogate must be seen at any place within such a
// run, and the UTF-8 must be what a character-by-character conversion gives.
TEST(SaxReaderTest, Utf16TextConvertsAndStopsAtAnyPlaceInARun)
{
    const struct {
        // The character placed in the run. The zero is built by count, because a literal L"\0"
        // would convert to an empty string. 0x7F is the last character that takes one byte in
        // UTF-8.
        std::wstring odd;
        bool invalid;
    } cases[] = {
        {L"\u00E9", false},
        {L"\u4E2D", false},
        {L"\U0001F600", false},
        {L"\x007F", false},
        {std::wstring(1, L'\0'), true},
        {L"\xDC00", true},
    };
    for (const auto& c : cases) {
        // Each of the 40 places is tried, so the odd character meets every offset within a group
        // of units handled together, and the shorter remainder too.
        for (std::size_t at = 0; at < 40; ++at) {
            std::wstring text(40, L'a');
            // Fills the run with 40 different characters, so a unit dropped, repeated or swapped
            // shows in the comparison. The values stay between 33 and 122, hence ASCII and not
            // zero: i = 13 gives 91 % 90 = 1, the character after '!'.
            for (std::size_t i = 0; i < text.size(); ++i)
                text[i] = wchar_t(L'!' + (i * 7) % 90);
            text.insert(at, c.odd);
            SCOPED_TRACE(::testing::PrintToString(c.odd) + " at " + std::to_string(at));
            const std::vector<std::uint8_t> bytes = Utf16LeBytes(text);
            // WholeCharacters is given the text alone, so its result counts from the first
            // character and not from the start of the file.
            const std::span<const std::uint8_t> units = std::span(bytes).subspan(utf16::kTextStart);
            bool invalid = false;
            const std::size_t whole = utf16::WholeCharacters(units, &invalid);
            EXPECT_EQ(invalid, c.invalid);
            if (c.invalid) {
                // The count is in bytes and stops right before the bad unit: with the odd
                // character at place 5, five units of two bytes give 10.
                EXPECT_EQ(whole, 2 * at);
                continue;
            }
            ASSERT_EQ(whole, units.size());
            // ConvertChunk writes into memory the caller provides, so the string is first made as
            // large as ChunkCapacity says and then cut to the length actually written.
            std::string converted(utf16::ChunkCapacity(text.size() * 2), '\0');
            // Read and advanced by ConvertChunk: it starts at the first character and must arrive
            // at the end of the bytes, which shows that nothing was left unconverted.
            std::size_t offset = utf16::kTextStart;
            converted.resize(utf16::ConvertChunk(bytes, offset, text.size() * 2, converted.data()));
            EXPECT_EQ(offset, bytes.size());
            // If the reference conversion failed, "?" would stand in for it and could not equal
            // the longer converted text, so the check fails instead of passing on two empty
            // strings.
            EXPECT_EQ(converted, rux::Utf8FromWide(text).value_or("?"));
        }
    }
}

// A UTF-16 document in memory is handed to the parser as UTF-8 when it can be;
// what the handler hears, errors with their positions included, is what the
// parser's own conversion gives (a file is read through it, in chunks).
TEST(SaxReaderTest, Utf16DocumentsReadAsUtf8GiveWhatTheParserGives)
{
    // Longer than a chunk, with characters of two and four bytes at odd places.
    std::wstring longDocument = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>";
    // The run of x grows from 0 to 8 and starts over, which shifts the two-byte and four-byte
    // characters against any fixed chunk boundary.
    for (int i = 0; longDocument.size() < 70000; ++i)
        longDocument += std::wstring(std::size_t(i % 9), L'x') + L"\u00E9\U0001F600<b/>";
    longDocument += L"</a>";
    struct Case {
        const wchar_t* document;
        // The answer expected from ReadableAsUtf8. It concerns the encoding only: a lone surrogate
        // or another declared encoding says no, while U+0001, which XML forbids, still converts
        // and is left for the parser to reject.
        bool convertedHere;
    } cases[] = {
        {longDocument.c_str(), true},
        {L"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n<a x=\"\u00E9\u4E2D\U0001F600\">t\u00E9xt "
         L"&amp; "
         L"more<b/></a>",
         true},
        {L"<?xml version='1.0' encoding = 'utf-16'?><a>plain</a>", true},
        {L"<a y=\"1\">no declaration</a>", true},
        {L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a>\n  <b>\u00E9</c>\n</a>", true},
        {L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a>\n\u00E9\u00E9<b x=\"1\" x=\"2\"/></a>", true},
        {L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\xD800 lone</a>", false},
        {L"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>other</a>", false},
        {L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\x0001</a>", true},
    };
    const std::string file = ::testing::TempDir() + "sax-utf16.xml";
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = Utf16LeBytes(c.document);
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.document)));
        EXPECT_EQ(utf16::ReadableAsUtf8(bytes), c.convertedHere);
        // The stream is a temporary, destroyed at the end of this statement, so the bytes are in
        // the file before ParseFile opens it. Truncating keeps a longer earlier document from
        // leaving its tail behind.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        RecordingHandler fromMemory, fromFile;
        const HRESULT memoryResult = Parse(bytes, fromMemory);
        SaxReader reader;
        reader.SetContentHandler(&fromFile);
        reader.SetErrorHandler(&fromFile);
        // Compared with each other and not with a fixed result, as some of the documents parse and
        // others fail.
        EXPECT_EQ(memoryResult, reader.ParseFile(file));
        EXPECT_EQ(fromMemory.calls, fromFile.calls);
        EXPECT_EQ(fromMemory.text, fromFile.text);
        ASSERT_EQ(fromMemory.errors.size(), fromFile.errors.size());
        for (std::size_t i = 0; i < fromFile.errors.size(); ++i) {
            EXPECT_EQ(fromMemory.errors[i].line, fromFile.errors[i].line);
            // Columns must agree even where characters of more than one byte precede the error, as
            // in the document with the repeated attribute.
            EXPECT_EQ(fromMemory.errors[i].column, fromFile.errors[i].column);
            EXPECT_EQ(fromMemory.errors[i].message, fromFile.errors[i].message);
        }
    }
}

// Hands the bytes out a few at a time, as a file or an archive entry would.
class PieceSource : public ByteSource {
public:
    // Keeps a view of the bytes, not a copy, so they must outlive the source.
    PieceSource(std::span<const std::uint8_t> bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
    // Gives the least of the room offered, the piece size and what remains. At the end that is
    // zero bytes with S_OK, which is how the end of the data is told.
    HRESULT Read(std::span<std::uint8_t> into, std::size_t* got) override
    {
        // Checked before anything is copied, against the bytes already given out, so data up to
        // that point still reaches the reader. On failure got is not written.
        if (failAt_ != 0 && offset_ >= failAt_)
            return E_UNEXPECTED;
        *got = std::min({into.size(), piece_, bytes_.size() - offset_});
        std::copy_n(bytes_.begin() + std::ptrdiff_t(offset_), *got, into.begin());
        offset_ += *got;
        return S_OK;
    }
    void FailAt(std::size_t offset) { failAt_ = offset; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t piece_;
    std::size_t offset_ = 0;
    // Zero means no failure is planned, so a source cannot be told to fail at its very first byte.
    std::size_t failAt_ = 0;
};

// A document read a part at a time tells the handler what the whole of it in
// memory does, whatever the parts cut apart (a character's bytes, a surrogate
// pair); a UTF-16 fault the start did not show ends the parse as an error.
TEST(SaxReaderTest, StreamedDocumentsGiveWhatMemoryGives)
{
    std::wstring longDocument = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>";
    for (int i = 0; longDocument.size() < 20000; ++i)
        longDocument += std::wstring(std::size_t(i % 7), L'x') + L"\u00E9\U0001F600<b n=\"\u4E2D\"/>";
    // Copied before the closing tag is added below, so the two documents are the same until near
    // the end and the fault lies well beyond the first parts.
    const std::wstring broken = longDocument + L"<c/>\xD800 lone</a>";
    longDocument += L"</a>";
    // Each accented letter is the single byte 0xE9, as the declared ISO-8859-1 has it, and
    // Utf8Bytes passes it on unchanged.
    std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>";
    for (int i = 0; i < 3000; ++i)
        latin += "<b>\xE9t\xE9</b>";
    latin += "</a>";
    // Ends with the root still open, so the error for a document that stops early is compared as
    // well.
    const std::vector<std::uint8_t> cut = Utf16LeBytes(longDocument.substr(0, 9000));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // False where streaming reports an error of its own wording; such a case is checked
        // against that message and not against the parse from memory.
        bool sameAsMemory;
    } cases[] = {
        {"UTF-16", Utf16LeBytes(longDocument), true},
        {"UTF-8 with a declared encoding", Utf8Bytes(latin), true},
        {"UTF-16 cut off", cut, true},
        {"UTF-16 with a lone surrogate late", Utf16LeBytes(broken), false},
    };
    for (const Case& c : cases) {
        RecordingHandler fromMemory;
        const HRESULT memoryResult = Parse(c.bytes, fromMemory);
        // The odd sizes 9 and 4099 end a part in the middle of a UTF-16 unit; 8 ends between units
        // but can still separate the halves of a surrogate pair.
        for (const std::size_t partSize : {std::size_t(8), std::size_t(9), std::size_t(4099)}) {
            SCOPED_TRACE(std::string(c.name) + ", parts of " + std::to_string(partSize));
            // Five bytes at a time is less than any of the part sizes, so the reader has to go on
            // after a short read instead of taking it for the end.
            PieceSource source(c.bytes, 5);
            RecordingHandler streamed;
            SaxReader reader;
            reader.SetContentHandler(&streamed);
            reader.SetErrorHandler(&streamed);
            reader.SetPartSize(partSize);
            const HRESULT result = reader.ParseStream(source);
            if (!c.sameAsMemory) {
                EXPECT_EQ(result, E_FAIL);
                ASSERT_EQ(streamed.errors.size(), 1u);
                EXPECT_EQ(streamed.errors[0].message, L"The document is not valid UTF-16 text.");
                EXPECT_GT(streamed.errors[0].line, 0);
                continue;
            }
            EXPECT_EQ(result, memoryResult);
            EXPECT_EQ(streamed.calls, fromMemory.calls);
            EXPECT_EQ(streamed.text, fromMemory.text);
            ASSERT_EQ(streamed.errors.size(), fromMemory.errors.size());
            // Only the messages are compared here, not lines and columns.
            for (std::size_t i = 0; i < streamed.errors.size(); ++i)
                EXPECT_EQ(streamed.errors[i].message, fromMemory.errors[i].message);
        }
    }
    // A source that fails ends the parse with its own result.
    const std::vector<std::uint8_t> bytes = Utf16LeBytes(longDocument);
    PieceSource failing(bytes, 4096);
    // With reads of 4096 bytes the offsets are 0, 4096 and then 8192, where the third read fails
    // although much of the document is still to come.
    failing.FailAt(8192);
    RecordingHandler handler;
    SaxReader reader;
    reader.SetContentHandler(&handler);
    reader.SetPartSize(4096);
    // The handler accepts everything, so this result can only come from the source: it is passed
    // through and not turned into E_FAIL.
    EXPECT_EQ(reader.ParseStream(failing), E_UNEXPECTED);
}

// Bytes the parser cannot decode halt it without an error of its own: the
// parse fails with one of ours, from memory and from a source alike.
TEST(SaxReaderTest, UndecodableBytesFailTheParse)
{
    // A mark for UTF-16, then a high surrogate without its partner at the very start.
    const std::vector<std::uint8_t> bytes = {0xFF, 0xFE, 0xFF, 0xDB, 0x3C, 0x28, 0x00, 0x75, 0x66, 0x33, 0x32, 0x10,
                                             0x00, 0x20, 0x00, 0x6C, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20};
    RecordingHandler fromMemory;
    EXPECT_EQ(Parse(bytes, fromMemory), E_FAIL);
    ASSERT_EQ(fromMemory.errors.size(), 1u);
    EXPECT_EQ(fromMemory.errors[0].message, L"The document's bytes are not valid in its encoding.");
    // The source would give up to 9 bytes while the part size set below is 8, so here the room
    // offered can be the limit, unlike in the test above.
    PieceSource source(bytes, 9);
    RecordingHandler streamed;
    SaxReader reader;
    reader.SetContentHandler(&streamed);
    reader.SetErrorHandler(&streamed);
    reader.SetPartSize(8);
    EXPECT_EQ(reader.ParseStream(source), E_FAIL);
    EXPECT_EQ(streamed.errors.size(), 1u);
}

TEST(SaxReaderTest, HandlerFailureStopsTheParse)
{
    RecordingHandler handler;
    handler.failOnElement = L"stop";
    EXPECT_EQ(Parse(Utf8Bytes("<a><stop/><after/></a>"), handler), E_ABORT);
    // Neither <stop nor <after is there: the first was refused before being recorded, and nothing
    // was reported after the refusal.
    EXPECT_EQ(handler.calls.back(), L"<a local=a uri=");
    // A refusal is the handler's own decision, so it comes back as the result and is not announced
    // through FatalError.
    EXPECT_TRUE(handler.errors.empty());

    // The reader tells where the handler refused, for the handler's own report.
    SaxReader reader;
    reader.SetContentHandler(&handler);
    const auto bytes = Utf8Bytes("<a>\n  <b/>\n  <stop/>\n</a>");
    EXPECT_EQ(reader.ParseMemory(bytes), E_ABORT);
    EXPECT_EQ(reader.LastError().line, 3);
    // Two blanks stand before <stop/>, so its tag starts in column 3.
    EXPECT_GT(reader.LastError().column, 2);
    EXPECT_TRUE(reader.LastError().message.empty());
}

// Comments, processing instructions and references to entities nobody
// declared (no error where an outside subset might declare them) come in
// document order; a value only a declaration's default gives is told apart.
TEST(SaxReaderTest, ReportsOtherNodesAndDefaultedAttributes)
{
    // The ATTLIST gives b a default for d. The first b leaves d out and gets "def"; the second
    // writes its own value, which must not be marked as a default.
    const std::string document = "<!DOCTYPE a SYSTEM \"none.dtd\" [<!ATTLIST b d CDATA \"def\">]>"
                                 "<!--before--><a><!--c--><?pi some data?>&unknown;<b x=\"1\"/><b d=\"own\"/><?empty?>"
                                 "</a>";
    RecordingHandler handler;
    ASSERT_EQ(Parse(Utf8Bytes(document), handler), S_OK);
    EXPECT_EQ(handler.calls, (std::vector<std::wstring>{
                                 L"start-document", L"comment before", L"<a local=a uri=", L"comment c",
                                 L"pi pi some data", L"entity unknown", L"<b local=b uri= x=1 d=def(default)", L"</b",
                                 L"<b local=b uri= d=own", L"</b", L"pi empty ", L"</a", L"end-document"}));
    EXPECT_TRUE(handler.errors.empty());
}

TEST(SaxReaderTest, ExternalEntitiesAreNeverLoaded)
{
    const std::string secret = ::testing::TempDir() + "sax-secret.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // parse that must not pick it up.
    std::ofstream(secret) << "SECRET";
    const std::string document = "<!DOCTYPE x [<!ENTITY e SYSTEM \"file://" + secret + "\">]><x>&e;</x>";
    RecordingHandler handler;
    // The result is left unchecked on purpose: whether such a document parses or fails is open,
    // only the file's text must not reach the handler.
    Parse(Utf8Bytes(document), handler);
    EXPECT_EQ(handler.text.find(L"SECRET"), std::wstring::npos);
}

TEST(SaxReaderTest, ReadsFilesIncludingEmptyOnes)
{
    const std::string file = ::testing::TempDir() + "sax-file.xml";
    std::ofstream(file) << "<a>text</a>";
    RecordingHandler handler;
    SaxReader reader;
    reader.SetContentHandler(&handler);
    reader.SetErrorHandler(&handler);
    EXPECT_EQ(reader.ParseFile(file), S_OK);
    EXPECT_EQ(handler.text, L"text");
    // Leaves the file in place with no bytes in it, which must fail like an empty document in
    // memory.
    std::ofstream(file, std::ios::trunc).flush();
    EXPECT_EQ(reader.ParseFile(file), E_FAIL);
    EXPECT_EQ(reader.ParseFile(file + ".missing"), E_FAIL);
    // One error each for the empty and the missing file. Both arrive through the handlers set once
    // above, so these stay in force from one parse to the next.
    EXPECT_EQ(handler.errors.size(), 2u);
}

TEST(SaxWriterTest, WritesUtf16WithByteOrderMarkThatReadsBack)
{
    SaxWriter writer;
    writer.SetIndent(true);
    writer.StartDocument();
    SaxAttributes attributes;
    // A parser turns a plain tab or line break in an attribute into a space, so both must be
    // written as character references to come back as they were. The quotes, the ampersand and the
    // angle bracket need escaping too.
    attributes.Add({L"name", L"name", L"", L"Plan \"A\" & <B>\tnext\nline \U0001F600"});
    writer.StartElement(L"Document", attributes);
    writer.StartElement(L"Empty");
    writer.EndElement(L"Empty");
    writer.StartElement(L"Notes");
    // XML 1.0 has no way to write U+0001, not even as a reference; the writer puts U+FFFD in its
    // place, as the check after parsing shows.
    writer.Characters(L"a < b & c\u0001");
    writer.EndElement(L"Notes");
    writer.EndElement(L"Document");
    writer.EndDocument();

    const std::vector<std::uint8_t> bytes = writer.Utf16LeBytes();
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    EXPECT_EQ(writer.Text().rfind(L"<?xml version=\"1.0\" encoding=\"UTF-16\"", 0), 0u);
    // An element ended without content takes the short form, on a line of its own with one tab for
    // its depth of one.
    EXPECT_NE(writer.Text().find(L"\r\n\t<Empty/>"), std::wstring::npos);

    RecordingHandler handler;
    ASSERT_EQ(Parse(bytes, handler), S_OK) << (handler.errors.empty() ? L"" : handler.errors[0].message);
    EXPECT_EQ(handler.calls[1], L"<Document local=Document uri= name=Plan \"A\" & <B>\tnext\nline \U0001F600");
    // Searched for and not compared whole, because the line breaks and tabs of the indentation are
    // reported as text too.
    EXPECT_NE(handler.text.find(L"a < b & c\uFFFD"), std::wstring::npos);

    // The file's bytes without a copy are the same bytes.
    const std::span<const std::uint8_t> file = writer.FileBytes();
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.end()), bytes);
}

TEST(SaxWriterTest, AFragmentWrittenWithoutADocumentGetsItsByteOrderMarkOnce)
{
    SaxWriter writer;
    writer.StartElement(L"Task");
    writer.EndElement(L"Task");
    const std::vector<std::uint8_t> expected = {0xFF, 0xFE, '<', 0, 'T', 0, 'a', 0, 's', 0, 'k', 0, '/', 0, '>', 0};
    EXPECT_EQ(writer.Utf16LeBytes(), expected);
    // Asked twice, since a mark added on demand must not be added again by the second call. The
    // checks below show that Text still leaves it out and Utf16LeBytes still has it once.
    for (int time = 0; time < 2; ++time) {
        const std::span<const std::uint8_t> file = writer.FileBytes();
        EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.end()), expected);
    }
    EXPECT_EQ(writer.Text(), L"<Task/>");
    EXPECT_EQ(writer.Utf16LeBytes(), expected);
}

// Indentation follows the depth up to a limit: a document nested 20,000 deep
// stays in proportion to its elements, and each line's tabs stop at the limit.
TEST(SaxWriterTest, IndentationStopsGrowingPastItsLimit)
{
    constexpr std::size_t kDepth = 20000;
    SaxWriter writer;
    writer.SetIndent(true);
    writer.StartDocument();
    for (std::size_t level = 0; level < kDepth; ++level)
        writer.StartElement(L"t");
    for (std::size_t level = 0; level < kDepth; ++level)
        writer.EndElement(L"t");
    writer.EndDocument();
    const std::wstring text = writer.Text();
    const std::wstring limit = L"\r\n" + std::wstring(SaxWriter::kMaxIndent, L'\t') + L"<t>";
    // Below the limit the tabs equal the depth.
    EXPECT_NE(text.find(L"\r\n" + std::wstring(3, L'\t') + L"<t>"), std::wstring::npos);
    EXPECT_NE(text.find(limit), std::wstring::npos);
    EXPECT_EQ(text.find(std::wstring(SaxWriter::kMaxIndent + 1, L'\t')), std::wstring::npos);
    // An element takes at most two lines, each with a line break, up to kMaxIndent tabs and a tag
    // of at most four characters, which fits in kMaxIndent + 8. Tabs growing with the depth would
    // come to about 400 million.
    EXPECT_LT(text.size(), 2 * kDepth * (SaxWriter::kMaxIndent + 8));
}

// Writes the same indented document of tasks into the writer.
HRESULT WriteTasks(SaxWriter& writer, int count)
{
    // The first failure skips the remaining steps and is what the caller gets, so a drain that
    // refuses would show in the result.
    writer.SetIndent(true);
    HRESULT hr = writer.StartDocument();
    if (SUCCEEDED(hr))
        hr = writer.StartElement(L"project");
    for (int task = 0; task < count && SUCCEEDED(hr); ++task) {
        SaxAttributes attributes;
        // Ampersands here and angle brackets in every third task's text make the output hold
        // escapes, and short and long element forms alternate, so pieces end at varied places.
        attributes.Add({L"name", L"name", L"", L"Task & " + std::to_wstring(task)});
        hr = writer.StartElement(L"task", attributes);
        if (SUCCEEDED(hr) && task % 3 == 0)
            hr = writer.Characters(L"note <" + std::to_wstring(task) + L">");
        if (SUCCEEDED(hr))
            hr = writer.EndElement(L"task");
    }
    if (SUCCEEDED(hr))
        hr = writer.EndElement(L"project");
    return SUCCEEDED(hr) ? writer.EndDocument() : hr;
}

// A document handed on in pieces as it is written is, piece after piece and then what is held at the end,
// the document written whole; each piece holds at least the size asked for, and none holds it all.
TEST(SaxWriterTest, ADocumentDrainedInPiecesIsTheDocumentWrittenWhole)
{
    SaxWriter whole;
    ASSERT_EQ(WriteTasks(whole, 200), S_OK);
    // A view into the writer's own memory, valid here because whole is neither changed nor
    // destroyed before the last comparison.
    const std::span<const std::uint8_t> expected = whole.FileBytes();

    for (std::size_t piece : {std::size_t(1), std::size_t(64), std::size_t(1000)}) {
        SaxWriter drained;
        std::vector<std::uint8_t> bytes;
        std::vector<std::size_t> sizes;
        // Set before the first write, so that the pieces together with the rest cover the document
        // from its byte order mark on.
        drained.DrainInto(
            [&](std::span<const std::uint8_t> part) {
                bytes.insert(bytes.end(), part.begin(), part.end());
                sizes.push_back(part.size());
                return true;
            },
            piece);
        ASSERT_EQ(WriteTasks(drained, 200), S_OK);
        // Compared before the rest is appended, while bytes holds just what the drain received.
        EXPECT_EQ(drained.DrainedBytes(), bytes.size());
        // Once a drain has taken pieces, FileBytes gives only what the writer still holds, not the
        // whole document.
        const std::span<const std::uint8_t> rest = drained.FileBytes();
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        EXPECT_TRUE(bytes == std::vector<std::uint8_t>(expected.begin(), expected.end())) << "pieces of " << piece;
        ASSERT_GT(sizes.size(), 1u) << piece;
        // The piece size counts UTF-16 units of two bytes while the drain gets bytes: 64 asks for
        // at least 128.
        for (std::size_t size : sizes)
            EXPECT_GE(size, piece * 2);
    }
}

// A drain that refuses a piece fails the element that ended it, and every call after it.
TEST(SaxWriterTest, ADrainThatRefusesStopsTheDocument)
{
    SaxWriter writer;
    int pieces = 0;
    // Takes the first piece and refuses the second.
    writer.DrainInto([&](std::span<const std::uint8_t>) { return ++pieces < 2; }, 32);
    writer.StartDocument();
    writer.StartElement(L"project");
    HRESULT ended = S_OK;
    int tasks = 0;
    for (; tasks < 100 && SUCCEEDED(ended); ++tasks) {
        writer.StartElement(L"task");
        // A piece is handed on when an element ends, so the refusal is looked for here and not in
        // the result of StartElement.
        ended = writer.EndElement(L"task");
    }
    EXPECT_EQ(ended, E_FAIL);
    // Shows that the failure ended the loop and not the count of tasks.
    EXPECT_LT(tasks, 100);
    // No further piece was offered after the refusal.
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(writer.StartElement(L"task"), E_FAIL);
    EXPECT_EQ(writer.Characters(L"text"), E_FAIL);
    EXPECT_EQ(writer.EndElement(L"project"), E_FAIL);
}

} // namespace
