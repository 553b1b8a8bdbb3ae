#include "platform/xml/SaxReader.h"

#include "platform/xml/GenericErrorSilence.h"
#include "platform/xml/SaxEventLog.h"
#include "platform/xml/Utf16Document.h"
#include "platform/xml/XmlText.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rux::xml {

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
// Entities are replaced so that attribute values arrive decoded; only the
// predefined ones are known (see OnGetEntity), so nothing outside is ever read.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOCDATA | XML_PARSE_NOENT;
// The parser detects the encoding from the first four bytes it is given.
constexpr std::size_t kEncodingProbeSize = 4;

std::wstring QualifiedName(const xmlChar* prefix, const xmlChar* localName)
{
    std::wstring name = WideFromXmlText(localName);
    return prefix ? WideFromXmlText(prefix) + L":" + name : name;
}

bool SameText(const std::string& kept, const xmlChar* text)
{
    return text == nullptr ? kept.empty() : kept == reinterpret_cast<const char*>(text);
}

// Element and attribute names, namespace URIs and prefixes come from the
// parser's dictionary: one pointer per distinct text for the whole parse.
// Each is converted once. A text the dictionary holds keeps its pointer until
// the parse ends, so its pointer alone finds it; for any other the bytes are
// compared as well, and a pointer that ever meant another text is converted again.
class NameCache {
public:
    struct Name {
        std::wstring text;
        int id = -1;         // one number per distinct conversion, from 0
        bool stable = false; // its pointers are the dictionary's
    };

    void SetDictionary(xmlDictPtr dictionary) { dictionary_ = dictionary; }

    // The qualified name (prefix, colon, local name); prefix may be null.
    const Name& Qualified(const xmlChar* prefix, const xmlChar* localName)
    {
        // The few names of a document recur all the time: a small table of stable ones answers first.
        Recent& recent =
            recent_[(reinterpret_cast<std::uintptr_t>(prefix) * 31 + reinterpret_cast<std::uintptr_t>(localName) / 8) %
                    recent_.size()];
        if (recent.name != nullptr && recent.prefix == prefix && recent.localName == localName)
            return *recent.name;
        Entry& entry = entries_[{prefix, localName}];
        if (entry.name.id < 0 ||
            (!entry.name.stable && (!SameText(entry.prefix, prefix) || !SameText(entry.localName, localName)))) {
            entry.prefix = prefix ? reinterpret_cast<const char*>(prefix) : "";
            entry.localName = localName ? reinterpret_cast<const char*>(localName) : "";
            entry.name.text = QualifiedName(prefix, localName);
            entry.name.id = nextId_++;
            entry.name.stable = Owned(prefix) && Owned(localName);
        }
        if (entry.name.stable)
            recent = {prefix, localName, &entry.name};
        return entry.name;
    }
    // A single text (local name or URI); null gives the empty text.
    const Name& Text(const xmlChar* text) { return text ? Qualified(nullptr, text) : empty_; }

private:
    struct Entry {
        std::string prefix, localName;
        Name name;
    };
    struct KeyHash {
        std::size_t operator()(const std::pair<const xmlChar*, const xmlChar*>& key) const noexcept
        {
            return std::hash<const void*>()(key.first) * 31 + std::hash<const void*>()(key.second);
        }
    };
    bool Owned(const xmlChar* text) const
    {
        return text == nullptr || (dictionary_ != nullptr && xmlDictOwns(dictionary_, text) == 1);
    }

    struct Recent {
        const xmlChar* prefix = nullptr;
        const xmlChar* localName = nullptr;
        const Name* name = nullptr;
    };

    std::unordered_map<std::pair<const xmlChar*, const xmlChar*>, Entry, KeyHash> entries_;
    std::array<Recent, 64> recent_{};
    xmlDictPtr dictionary_ = nullptr;
    int nextId_ = 0;
    const Name empty_{{}, -1, true};
};

// A file read a part at a time.
class StreamSource : public ByteSource {
public:
    explicit StreamSource(std::istream& in) : in_(in) {}
    HRESULT Read(std::span<std::uint8_t> into, std::size_t* got) override
    {
        in_.read(reinterpret_cast<char*>(into.data()), std::streamsize(into.size()));
        *got = std::size_t(in_.gcount());
        return in_.bad() ? E_FAIL : S_OK;
    }

private:
    std::istream& in_;
};

} // namespace

// One parse: the libxml2 context with our callbacks and the first failure.
class SaxReader::Session {
public:
    Session(SaxReader& reader, const std::uint8_t* head, std::size_t headSize, int options = kParseOptions)
        : reader_(reader)
    {
        xmlSAXHandler sax{};
        sax.initialized = XML_SAX2_MAGIC;
        sax.startDocument = &Session::OnStartDocument;
        sax.endDocument = &Session::OnEndDocument;
        sax.startElementNs = &Session::OnStartElement;
        sax.endElementNs = &Session::OnEndElement;
        sax.characters = &Session::OnCharacters;
        sax.cdataBlock = &Session::OnCharacters;
        sax.processingInstruction = &Session::OnInstruction;
        sax.comment = &Session::OnComment;
        sax.reference = &Session::OnReference;
        sax.serror = &Session::OnError;
        sax.getEntity = &Session::OnGetEntity;
        context_ = xmlCreatePushParserCtxt(&sax, this, reinterpret_cast<const char*>(head), int(headSize), nullptr);
        if (context_) {
            xmlCtxtUseOptions(context_, options);
            names_.SetDictionary(context_->dict);
        }
    }
    ~Session()
    {
        if (context_) {
            xmlFreeDoc(context_->myDoc);
            xmlFreeParserCtxt(context_);
        }
    }

    bool Feed(const std::uint8_t* data, std::size_t size, bool last)
    {
        xmlParseChunk(context_, reinterpret_cast<const char*>(data), int(size), last ? 1 : 0);
        // Bytes the parser cannot decode halt it without a fatal error of its
        // own: that is a failure too, never an empty success.
        if (context_->disableSAX != 0 && !failed_ && SUCCEEDED(result_))
            FailHere(L"The document's bytes are not valid in its encoding.");
        return Continuing();
    }
    bool Continuing() const { return SUCCEEDED(result_) && !failed_ && !stopped_; }
    HRESULT Result() const
    {
        if (FAILED(result_))
            return result_;
        return failed_ || !context_ ? E_FAIL : S_OK;
    }
    bool Valid() const { return context_ != nullptr; }

    // A fault in the input the parser cannot see (its encoding), reported as the
    // parser's own fatal errors are, at the place the parser has reached.
    void FailHere(const std::wstring& message)
    {
        if (!Continuing())
            return;
        Report(xmlSAX2GetLineNumber(context_), xmlSAX2GetColumnNumber(context_), message);
        xmlStopParser(context_);
    }

private:
    // First, so that it covers the whole life of the context.
    GenericErrorSilence silence_;

    static Session& From(void* user) { return *static_cast<Session*>(user); }

    void Call(HRESULT hr)
    {
        if (FAILED(hr) && SUCCEEDED(result_)) {
            result_ = hr;
            // Where a handler refused the document, for the handler's own report.
            reader_.lastError_ = {xmlSAX2GetLineNumber(context_), xmlSAX2GetColumnNumber(context_), {}};
            xmlStopParser(context_);
        }
    }
    SaxContentHandler* Handler() const { return Continuing() ? reader_.contentHandler_ : nullptr; }

    // Writing to a log instead of calling the handlers: the log's reader
    // stopping it ends the parse, as a handler's failure does.
    SaxEventLog* Log() const { return Continuing() ? reader_.log_ : nullptr; }
    // The call's last write: a stopped log halts the parser now, when the call
    // reads nothing more of the parser's (halting frees its input, which the
    // call's texts point into).
    void Wrote(bool written)
    {
        if (!written)
            stopped_ = true;
        if (stopped_ && !halted_) {
            halted_ = true;
            xmlStopParser(context_);
        }
    }
    SaxEventLog::Position Here() const { return {xmlSAX2GetLineNumber(context_), xmlSAX2GetColumnNumber(context_)}; }
    // The name's number in the log, its text written there the first time.
    int Logged(const NameCache::Name& name)
    {
        if (name.id < 0)
            return 0;
        const auto index = std::size_t(name.id);
        if (logged_.size() <= index)
            logged_.resize(index + 1, false);
        if (!logged_[index]) {
            logged_[index] = true;
            // Met while the call still reads its names and texts: the call's last write halts.
            if (!reader_.log_->Name(name.id + 1, name.text))
                stopped_ = true;
        }
        return name.id + 1;
    }

    static void OnStartDocument(void* user)
    {
        Session& s = From(user);
        if (auto* log = s.Log())
            s.Wrote(log->StartDocument(s.Here()));
        else if (auto* h = s.Handler())
            s.Call(h->StartDocument());
    }
    static void OnEndDocument(void* user)
    {
        Session& s = From(user);
        if (auto* log = s.Log())
            s.Wrote(log->EndDocument(s.Here()));
        else if (auto* h = s.Handler())
            s.Call(h->EndDocument());
    }
    static void OnStartElement(void* user, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri, int,
                               const xmlChar**, int attributeCount, int defaulted, const xmlChar** attributes)
    {
        Session& s = From(user);
        auto* log = s.Log();
        auto* h = s.Handler();
        if (!h && !log)
            return;
        s.attributes_.Clear();
        if (s.attributeKeys_.size() < std::size_t(attributeCount))
            s.attributeKeys_.resize(std::size_t(attributeCount));
        // Five pointers per attribute: local name, prefix, URI, value start, value end.
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** a = attributes + 5 * i;
            SaxAttributes::Attribute& attribute = s.attributes_.Next();
            s.AssignNames(attribute, s.attributeKeys_[std::size_t(i)], a[1], a[0], a[2]);
            AssignWideFromXmlText(attribute.value, a[3], std::size_t(a[4] - a[3]));
            // The parser lists the defaulted ones last.
            attribute.specified = i < attributeCount - defaulted;
        }
        if (log) {
            const int uriNumber = s.Logged(s.names_.Text(uri));
            const int localNumber = s.Logged(s.names_.Text(localName));
            const int qNumber = s.Logged(s.names_.Qualified(prefix, localName));
            if (s.logNames_.size() < std::size_t(attributeCount))
                s.logNames_.resize(std::size_t(attributeCount));
            for (int i = 0; i < attributeCount; ++i)
                s.logNames_[std::size_t(i)] = s.attributeKeys_[std::size_t(i)].numbers;
            s.Wrote(log->StartElement(s.Here(), uriNumber, localNumber, qNumber, s.attributes_, s.logNames_.data()));
            return;
        }
        s.Call(h->StartElement(s.names_.Text(uri).text, s.names_.Text(localName).text,
                               s.names_.Qualified(prefix, localName).text, s.attributes_));
    }
    static void OnEndElement(void* user, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
    {
        Session& s = From(user);
        if (auto* log = s.Log()) {
            const int uriNumber = s.Logged(s.names_.Text(uri));
            const int localNumber = s.Logged(s.names_.Text(localName));
            s.Wrote(log->EndElement(s.Here(), uriNumber, localNumber, s.Logged(s.names_.Qualified(prefix, localName))));
        } else if (auto* h = s.Handler())
            s.Call(h->EndElement(s.names_.Text(uri).text, s.names_.Text(localName).text,
                                 s.names_.Qualified(prefix, localName).text));
    }
    static void OnCharacters(void* user, const xmlChar* text, int length)
    {
        Session& s = From(user);
        if (auto* log = s.Log()) {
            AssignWideFromXmlText(s.characters_, text, std::size_t(length));
            s.Wrote(log->Characters(s.Here(), s.characters_));
        } else if (auto* h = s.Handler()) {
            AssignWideFromXmlText(s.characters_, text, std::size_t(length));
            s.Call(h->Characters(s.characters_));
        }
    }

    static void OnInstruction(void* user, const xmlChar* target, const xmlChar* data)
    {
        Session& s = From(user);
        if (auto* log = s.Log()) {
            AssignWideFromXmlText(s.characters_, data, data ? std::strlen(reinterpret_cast<const char*>(data)) : 0);
            const int targetNumber = s.Logged(s.names_.Text(target));
            s.Wrote(log->ProcessingInstruction(s.Here(), targetNumber, s.characters_));
        } else if (auto* h = s.Handler()) {
            AssignWideFromXmlText(s.characters_, data, data ? std::strlen(reinterpret_cast<const char*>(data)) : 0);
            s.Call(h->ProcessingInstruction(s.names_.Text(target).text, s.characters_));
        }
    }
    static void OnComment(void* user, const xmlChar* text)
    {
        Session& s = From(user);
        if (auto* log = s.Log()) {
            AssignWideFromXmlText(s.characters_, text, text ? std::strlen(reinterpret_cast<const char*>(text)) : 0);
            s.Wrote(log->Comment(s.Here(), s.characters_));
        } else if (auto* h = s.Handler()) {
            AssignWideFromXmlText(s.characters_, text, text ? std::strlen(reinterpret_cast<const char*>(text)) : 0);
            s.Call(h->Comment(s.characters_));
        }
    }
    static void OnReference(void* user, const xmlChar* name)
    {
        Session& s = From(user);
        if (auto* log = s.Log())
            s.Wrote(log->SkippedEntity(s.Here(), s.Logged(s.names_.Text(name))));
        else if (auto* h = s.Handler())
            s.Call(h->SkippedEntity(s.names_.Text(name).text));
    }

    // The names of the attribute at one position of the list. Elements of one
    // kind list their attributes in the same order, so a position mostly
    // holds the names it held for the element before: they are then left as they are.
    struct AttributeKey {
        const xmlChar* prefix = nullptr;
        const xmlChar* localName = nullptr;
        const xmlChar* uri = nullptr;
        bool stable = false;
        SaxEventLog::AttributeNames numbers; // in a log
    };
    void AssignNames(SaxAttributes::Attribute& attribute, AttributeKey& key, const xmlChar* prefix,
                     const xmlChar* localName, const xmlChar* uri)
    {
        if (key.stable && key.prefix == prefix && key.localName == localName && key.uri == uri)
            return;
        const NameCache::Name& qualified = names_.Qualified(prefix, localName);
        const NameCache::Name& local = names_.Text(localName);
        const NameCache::Name& namespaceUri = names_.Text(uri);
        attribute.qName = qualified.text;
        attribute.nameId = qualified.id;
        attribute.localName = local.text;
        attribute.namespaceUri = namespaceUri.text;
        key = {prefix, localName, uri, qualified.stable && local.stable && namespaceUri.stable, {}};
        if (reader_.log_)
            key.numbers = {Logged(qualified), Logged(local), Logged(namespaceUri)};
    }
    static xmlEntityPtr OnGetEntity(void*, const xmlChar* name) { return xmlGetPredefinedEntity(name); }
    static void OnError(void* user, xmlErrorPtr error)
    {
        Session& s = From(user);
        if (!error || error->level != XML_ERR_FATAL || !s.Continuing())
            return;
        std::wstring message = error->message ? WideFromXmlText(reinterpret_cast<const xmlChar*>(error->message)) : L"";
        while (!message.empty() && (message.back() == L'\n' || message.back() == L' '))
            message.pop_back();
        s.Report(error->line, error->int2, std::move(message));
    }
    void Report(int line, int column, std::wstring message)
    {
        failed_ = true;
        SaxError& report = reader_.lastError_;
        report.line = line;
        report.column = column;
        report.message = std::move(message);
        if (reader_.log_)
            reader_.log_->FatalError(report);
        else if (reader_.errorHandler_)
            reader_.errorHandler_->FatalError(report);
    }

    SaxReader& reader_;
    xmlParserCtxtPtr context_ = nullptr;
    SaxAttributes attributes_;
    std::vector<AttributeKey> attributeKeys_;
    std::wstring characters_;
    NameCache names_;
    // Writing to a log: the names whose text it has, and the attributes' name numbers.
    std::vector<bool> logged_;
    std::vector<SaxEventLog::AttributeNames> logNames_;
    HRESULT result_ = S_OK;
    bool failed_ = false;
    bool stopped_ = false; // the log's reader stopped it
    bool halted_ = false;  // and the parser was told
};

HRESULT SaxReader::ParseUtf16AsUtf8(std::span<const std::uint8_t> bytes)
{
    // The declaration still names UTF-16: the parser is told to go by the bytes it gets.
    constexpr std::size_t kChunkUnits = kChunkSize / 2;
    std::vector<char> chunk(utf16::ChunkCapacity(kChunkUnits));
    const auto* text = reinterpret_cast<const std::uint8_t*>(chunk.data());
    std::size_t offset = utf16::kTextStart;
    std::size_t size = utf16::ConvertChunk(bytes, offset, kChunkUnits, chunk.data());
    const std::size_t head = std::min(size, kEncodingProbeSize);
    Session session(*this, text, head, kParseOptions | XML_PARSE_IGNORE_ENC);
    if (!session.Valid())
        return E_OUTOFMEMORY;
    session.Feed(text + head, size - head, offset == bytes.size());
    while (session.Continuing() && offset < bytes.size()) {
        size = utf16::ConvertChunk(bytes, offset, kChunkUnits, chunk.data());
        session.Feed(text, size, offset == bytes.size());
    }
    return session.Result();
}

HRESULT SaxReader::ParseMemory(std::span<const std::uint8_t> bytes)
{
    lastError_ = {};
    if (utf16::ReadableAsUtf8(bytes))
        return ParseUtf16AsUtf8(bytes);
    std::size_t offset = std::min(bytes.size(), kEncodingProbeSize);
    Session session(*this, bytes.data(), offset);
    if (!session.Valid())
        return E_OUTOFMEMORY;
    while (session.Continuing() && bytes.size() - offset > kChunkSize) {
        session.Feed(bytes.data() + offset, kChunkSize, false);
        offset += kChunkSize;
    }
    if (session.Continuing())
        session.Feed(bytes.data() + offset, bytes.size() - offset, true);
    return session.Result();
}

HRESULT SaxReader::ParseFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        lastError_ = {};
        lastError_.message = L"The file cannot be opened.";
        if (errorHandler_)
            errorHandler_->FatalError(lastError_);
        return E_FAIL;
    }
    StreamSource source(in);
    return ParseStream(source);
}

HRESULT SaxReader::FillPart(ByteSource& source, std::vector<std::uint8_t>& part, std::size_t& filled)
{
    while (!sourceEnded_ && filled < part.size()) {
        std::size_t got = 0;
        if (const HRESULT hr = source.Read(std::span(part).subspan(filled), &got); FAILED(hr))
            return hr;
        if (got == 0)
            sourceEnded_ = true;
        filled += std::min(got, part.size() - filled);
    }
    return S_OK;
}

HRESULT SaxReader::ParseStream(ByteSource& source)
{
    lastError_ = {};
    sourceEnded_ = false;
    // The part's storage goes with the parse, whichever way it ends.
    struct Release {
        std::vector<std::uint8_t>& part;
        ~Release() { std::vector<std::uint8_t>().swap(part); }
    } release{part_};
    std::vector<std::uint8_t>& part = part_;
    part.resize(partSize_);
    std::size_t filled = 0;
    if (const HRESULT hr = FillPart(source, part, filled); FAILED(hr))
        return hr;
    // A document that fits in one part is read as it would be from memory.
    if (sourceEnded_)
        return ParseMemory(std::span<const std::uint8_t>(part.data(), filled));
    if (utf16::StartsReadableAsUtf8(std::span<const std::uint8_t>(part.data(), filled)))
        return ParseUtf16StreamAsUtf8(source, part, filled);
    return ParseStreamAsItIs(source, part, filled);
}

HRESULT SaxReader::ParseStreamAsItIs(ByteSource& source, std::vector<std::uint8_t>& part, std::size_t filled)
{
    const std::size_t head = std::min(filled, kEncodingProbeSize);
    Session session(*this, part.data(), head);
    if (!session.Valid())
        return E_OUTOFMEMORY;
    session.Feed(part.data() + head, filled - head, false);
    while (session.Continuing() && !sourceEnded_) {
        filled = 0;
        if (const HRESULT hr = FillPart(source, part, filled); FAILED(hr))
            return hr;
        session.Feed(part.data(), filled, false);
    }
    if (session.Continuing())
        session.Feed(nullptr, 0, true);
    return session.Result();
}

HRESULT SaxReader::ParseUtf16StreamAsUtf8(ByteSource& source, std::vector<std::uint8_t>& part, std::size_t filled)
{
    constexpr std::size_t kChunkUnits = kChunkSize / 2;
    std::vector<char> chunk(utf16::ChunkCapacity(kChunkUnits));
    const auto* text = reinterpret_cast<const std::uint8_t*>(chunk.data());
    std::unique_ptr<Session> session;
    // The parser is told to go by the bytes it gets: the declaration still names UTF-16.
    const auto feed = [&](std::size_t size) {
        if (session) {
            session->Feed(text, size, false);
            return;
        }
        const std::size_t head = std::min(size, kEncodingProbeSize);
        session = std::make_unique<Session>(*this, text, head, kParseOptions | XML_PARSE_IGNORE_ENC);
        if (session->Valid())
            session->Feed(text + head, size - head, false);
    };
    std::size_t start = utf16::kTextStart;
    for (;;) {
        bool invalid = false;
        const std::size_t whole =
            start +
            utf16::WholeCharacters(std::span<const std::uint8_t>(part.data() + start, filled - start), &invalid);
        const std::span<const std::uint8_t> ready(part.data(), whole);
        while (start < whole && (!session || session->Continuing()))
            feed(utf16::ConvertChunk(ready, start, kChunkUnits, chunk.data()));
        if (session && !session->Valid())
            return E_OUTOFMEMORY;
        if (session && !session->Continuing())
            return session->Result();
        // A unit no document holds, or a character the end cut off; one odd
        // byte at the very end is let go, as the parser's own conversion does.
        if (invalid || (sourceEnded_ && filled - start > 1)) {
            if (!session)
                feed(0);
            session->FailHere(L"The document is not valid UTF-16 text.");
            return session->Result();
        }
        if (sourceEnded_)
            break;
        // The bytes of a character cut off by the part's end begin the next part.
        std::memmove(part.data(), part.data() + start, filled - start);
        filled -= start;
        start = 0;
        if (const HRESULT hr = FillPart(source, part, filled); FAILED(hr))
            return hr;
    }
    if (!session)
        feed(0);
    if (!session->Valid())
        return E_OUTOFMEMORY;
    session->Feed(nullptr, 0, true);
    return session->Result();
}

} // namespace rux::xml
