// The parse on a thread of its own: the handlers hear exactly what a parse on
// their own thread tells them (every argument, every chunk of text, the errors
// and where they were), and a handler that fails or throws stops the parse
// thread, which has ended, and stopped reading its source, before the call returns.

#include "platform/xml/SaxReader.h"
#include "platform/xml/ThreadedSaxReader.h"
#include "platform/xml/tests/Utf16LeBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace rux::xml;
using rux::xml::fixtures::Utf16LeBytes;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Hands the bytes out a piece at a time; fails, or throws, from an offset on.
class PieceSource : public ByteSource {
public:
    PieceSource(const std::vector<std::uint8_t>& bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
    HRESULT Read(std::span<std::uint8_t> into, std::size_t* got) override
    {
        if (offset_ >= throwAt) {
            throw std::length_error("source");
        }
        if (offset_ >= failAt) {
            return E_UNEXPECTED;
        }
        *got = std::min({into.size(), piece_, bytes_.size() - offset_});
        if (*got != 0)
            std::memcpy(into.data(), bytes_.data() + offset_, *got);
        offset_ += *got;
        return S_OK;
    }
    std::size_t Offset() const { return offset_; }
    std::size_t failAt = SIZE_MAX;
    std::size_t throwAt = SIZE_MAX;

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t piece_;
    std::size_t offset_ = 0;
};

// Writes down every call with all it was given, one line each, chunk by chunk.
// It may be told to fail, or to throw, at one of its calls.
class Transcript : public SaxContentHandler, public SaxErrorHandler {
public:
    HRESULT StartDocument() override { return Note(L"start"); }
    HRESULT EndDocument() override { return Note(L"end"); }
    HRESULT StartElement(std::wstring_view uri, std::wstring_view local, std::wstring_view qName,
                         const SaxAttributes& attributes) override
    {
        std::wstring line = L"<" + Names(uri, local, qName);
        for (int i = 0; i < attributes.Length(); ++i) {
            const SaxAttributes::Attribute& a = attributes.At(i);
            line += L" [" + Names(a.namespaceUri, a.localName, a.qName) + L" #" + std::to_wstring(a.nameId) +
                    (a.specified ? L"" : L" default") + L"]=" + a.value;
        }
        return Note(line);
    }
    HRESULT EndElement(std::wstring_view uri, std::wstring_view local, std::wstring_view qName) override
    {
        return Note(L"</" + Names(uri, local, qName));
    }
    HRESULT Characters(std::wstring_view chunk) override { return Note(L"text " + std::wstring(chunk)); }
    HRESULT ProcessingInstruction(std::wstring_view target, std::wstring_view data) override
    {
        return Note(L"pi " + std::wstring(target) + L"|" + std::wstring(data));
    }
    HRESULT Comment(std::wstring_view text) override { return Note(L"comment " + std::wstring(text)); }
    HRESULT SkippedEntity(std::wstring_view name) override { return Note(L"entity " + std::wstring(name)); }
    void FatalError(const SaxError& error) override
    {
        lines.push_back(L"error " + Position(error) + L" " + error.message);
    }

    static std::wstring Position(const SaxError& error)
    {
        return std::to_wstring(error.line) + L":" + std::to_wstring(error.column);
    }

    std::vector<std::wstring> lines;
    std::size_t failAtCall = SIZE_MAX;
    std::size_t throwAtCall = SIZE_MAX;
    HRESULT failure = E_FAIL;

private:
    static std::wstring Names(std::wstring_view uri, std::wstring_view local, std::wstring_view qName)
    {
        return std::wstring(qName) + L"|" + std::wstring(local) + L"|" + std::wstring(uri);
    }
    HRESULT Note(std::wstring line)
    {
        if (calls_ == throwAtCall)
            throw std::runtime_error("handler");
        if (calls_++ == failAtCall)
            return failure;
        lines.push_back(std::move(line));
        return S_OK;
    }
    std::size_t calls_ = 0;
};

struct Outcome {
    HRESULT result = S_OK;
    std::vector<std::wstring> lines;
    std::wstring lastError;
};

struct Sizes {
    std::size_t part;  // what the reader reads from the source at a time
    std::size_t block; // what one block of calls holds
    std::size_t piece; // what the source hands out at a time
};

template <typename Reader>
Outcome Run(Reader& reader, PieceSource& source, const Sizes& sizes, Transcript& handler)
{
    reader.SetContentHandler(&handler);
    reader.SetErrorHandler(&handler);
    reader.SetPartSize(sizes.part);
    Outcome outcome;
    outcome.result = reader.ParseStream(source);
    outcome.lines = handler.lines;
    outcome.lastError = Transcript::Position(reader.LastError()) + L" " + reader.LastError().message;
    return outcome;
}

Outcome Direct(const std::vector<std::uint8_t>& bytes, const Sizes& sizes, Transcript handler = {})
{
    SaxReader reader;
    PieceSource source(bytes, sizes.piece);
    return Run(reader, source, sizes, handler);
}

// source, when given, is read instead of one of its own.
Outcome Threaded(const std::vector<std::uint8_t>& bytes, const Sizes& sizes, Transcript handler = {},
                 PieceSource* source = nullptr)
{
    ThreadedSaxReader reader;
    reader.SetBlockSize(sizes.block);
    PieceSource own(bytes, sizes.piece);
    return Run(reader, source ? *source : own, sizes, handler);
}

void ExpectSame(const Outcome& direct, const Outcome& threaded)
{
    EXPECT_EQ(threaded.result, direct.result);
    EXPECT_EQ(threaded.lastError, direct.lastError);
    ASSERT_EQ(threaded.lines.size(), direct.lines.size());
    for (std::size_t i = 0; i < direct.lines.size(); ++i) {
        ASSERT_EQ(threaded.lines[i], direct.lines[i]) << "call " << i;
    }
}

// Elements with attributes whose names and values vary from one to the next.
std::string ManyElements(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<e n=\"" + std::to_string(i) + "\"" + (i % 3 == 0 ? " x=\"a&amp;b\"" : "") + ">t" + std::to_string(i) +
                "</e>\n";
    return text;
}

std::vector<std::vector<std::uint8_t>> Documents()
{
    const std::string many = ManyElements(3000);
    const std::string longText(100000, 'x');
    std::wstring wide = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>";
    for (int i = 0; wide.size() < 30000; ++i)
        wide += L"<a v=\"\u00E9\u4E2D" + std::to_wstring(i) + L"\">\U0001F600" +
                std::wstring(std::size_t(i % 5), L'y') + L"</a>";
    const std::string complete = "<r xmlns=\"urn:d\" xmlns:p=\"urn:p\">" + many + "</r>";
    return {
        Bytes("<!DOCTYPE r [<!ATTLIST e d CDATA \"dflt\">]><r xmlns:p=\"urn:p\"><e a=\"1\" p:b=\"&lt;2&gt;\"/>"
              "<e d=\"x\"/><p:e p:a=\"3\" xmlns:p=\"urn:q\"/></r>"),
        Bytes("<?xml version=\"1.0\"?><?first data here?><r><!-- a comment --><![CDATA[<x>&]]>text<?t d?></r>"
              "<!-- after -->"),
        Bytes("<!DOCTYPE r [<!ENTITY x \"boom\">]><r>&x;</r>"),
        Bytes("<!DOCTYPE r SYSTEM \"outside.dtd\"><r>a&u;b</r>"),
        Bytes("<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>"),
        Bytes(complete),
        Bytes("<r a=\"" + std::string(70000, 'v') + "\">" + longText + "</r>"),
        Utf16LeBytes(wide + L"</r>"),
        Utf16LeBytes(wide.substr(0, wide.size() - 7)),
        Bytes(complete.substr(0, complete.size() / 2)),
        Bytes("<r>" + many.substr(0, many.size() / 2) + "<broken></r>" + many + "</r>"),
        Bytes("<r>" + many.substr(0, many.size() / 3) + "<b>\xC3\x28</b>" + many + "</r>"),
        Bytes(""),
        Bytes("   "),
    };
}

} // namespace

TEST(ThreadedSaxReaderTest, HandlersHearWhatADirectParseTellsThem)
{
    const Sizes sizes[] = {
        {64, 64, 7},                              // parts, blocks and pieces far smaller than the events
        {4096, 512, 1000},                        //
        {std::size_t(4) << 20, 256 << 10, 65536}, // as documents are opened
    };
    const std::vector<std::vector<std::uint8_t>> documents = Documents();
    for (std::size_t d = 0; d < documents.size(); ++d) {
        for (const Sizes& s : sizes) {
            SCOPED_TRACE("document " + std::to_string(d) + ", part " + std::to_string(s.part) + ", block " +
                         std::to_string(s.block));
            const Outcome direct = Direct(documents[d], s);
            ExpectSame(direct, Threaded(documents[d], s));
        }
    }
}

// Elements whose attributes all have names no element before had: each name
// is sent ahead of its element, so the parse thread may meet the stop while it
// still reads an element's attributes.
std::string NewNamesEach(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "<e";
        for (int a = 0; a < 8; ++a)
            text += " n" + std::to_string(i) + "_" + std::to_string(a) + "=\"value " + std::to_string(a) + "\"";
        text += "/>";
    }
    return text;
}

// The handler refuses the document (or the user cancels it) at one of its
// calls: the result, the calls before and the place are those of a direct
// parse, and the parse thread stopped reading soon after the refusal.
TEST(ThreadedSaxReaderTest, AHandlersFailureStopsTheParseWhereADirectParseStops)
{
    const std::vector<std::uint8_t> newNames = Bytes("<r>" + NewNamesEach(3000) + "</r>");
    for (const std::size_t call : {std::size_t(3), std::size_t(50), std::size_t(777)}) {
        SCOPED_TRACE("new names, failing call " + std::to_string(call));
        Transcript failing;
        failing.failAtCall = call;
        const Sizes tiny{64, 64, 7};
        ExpectSame(Direct(newNames, tiny, failing), Threaded(newNames, tiny, failing));
    }
    const std::vector<std::uint8_t> bytes = Bytes("<r>" + ManyElements(60000) + "</r>");
    const Sizes sizes{4096, 1024, 1000};
    const struct {
        std::size_t call;
        HRESULT failure;
    } cases[] = {{0, E_FAIL}, {1, E_ABORT}, {2, E_FAIL}, {40, E_ABORT}, {999, E_OUTOFMEMORY}};
    for (const auto& c : cases) {
        SCOPED_TRACE("failing call " + std::to_string(c.call));
        Transcript failing;
        failing.failAtCall = c.call;
        failing.failure = c.failure;
        const Outcome direct = Direct(bytes, sizes, failing);
        EXPECT_EQ(direct.result, c.failure);
        PieceSource source(bytes, sizes.piece);
        ExpectSame(direct, Threaded(bytes, sizes, failing, &source));
        EXPECT_LT(source.Offset(), bytes.size() / 10) << "the parse thread read on after the refusal";
    }
    // The end of the document refused: everything before it was heard.
    Transcript atEnd;
    atEnd.failAtCall = Direct(bytes, sizes).lines.size() - 1;
    ExpectSame(Direct(bytes, sizes, atEnd), Threaded(bytes, sizes, atEnd));
}

// A handler that throws: the exception leaves the call, the parse thread has
// ended and its source is no longer read; a source that throws on the parse
// thread throws on the caller's, after the calls the bytes before it made.
TEST(ThreadedSaxReaderTest, ExceptionsReachTheCallerAfterTheParseThreadEnded)
{
    const std::vector<std::uint8_t> bytes = Bytes("<r>" + ManyElements(20000) + "</r>");
    const Sizes sizes{4096, 1024, 1000};
    {
        Transcript throwing;
        throwing.throwAtCall = 500;
        ThreadedSaxReader reader;
        reader.SetContentHandler(&throwing);
        reader.SetBlockSize(sizes.block);
        reader.SetPartSize(sizes.part);
        PieceSource source(bytes, sizes.piece);
        EXPECT_THROW(reader.ParseStream(source), std::runtime_error);
        EXPECT_EQ(throwing.lines.size(), 500u);
        EXPECT_LT(source.Offset(), bytes.size());
    }
    for (const bool throws : {false, true}) {
        Transcript direct, threaded;
        SaxReader directReader;
        ThreadedSaxReader threadedReader;
        directReader.SetContentHandler(&direct);
        threadedReader.SetContentHandler(&threaded);
        directReader.SetPartSize(sizes.part);
        threadedReader.SetPartSize(sizes.part);
        threadedReader.SetBlockSize(sizes.block);
        PieceSource directSource(bytes, sizes.piece), threadedSource(bytes, sizes.piece);
        (throws ? directSource.throwAt : directSource.failAt) = bytes.size() / 2;
        (throws ? threadedSource.throwAt : threadedSource.failAt) = bytes.size() / 2;
        if (throws) {
            EXPECT_THROW(directReader.ParseStream(directSource), std::length_error);
            EXPECT_THROW(threadedReader.ParseStream(threadedSource), std::length_error);
        } else {
            EXPECT_EQ(directReader.ParseStream(directSource), E_UNEXPECTED);
            EXPECT_EQ(threadedReader.ParseStream(threadedSource), E_UNEXPECTED);
        }
        EXPECT_GT(direct.lines.size(), 1000u);
        EXPECT_EQ(threaded.lines, direct.lines);
    }
}
