// The bridge's messages as bytes: what a peer may send is checked, and a bad
// message is refused with its reason, never half-used.

#include "platform/bridge/BridgeMessage.h"
#include "platform/bridge/ChannelFrame.h"
#include "platform/oleaut/text/Bstr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace bridge;

namespace {

// Object references as plain references: nothing crosses in these tests.
class NoObjects final : public ObjectMarshaller {
public:
    // Only null can be written; a real object makes the encoding fail instead of crossing
    // silently.
    HRESULT WriteObject(WireWriter& writer, IUnknown* object, bool) override
    {
        if (object != nullptr)
            return E_NOTIMPL;
        WriteObjectReference(writer, nullptr);
        return S_OK;
    }
    // A reference that reads as a real object fails the whole message through the reader, so the
    // null returned here cannot be taken for a valid argument.
    IUnknown* ReadObject(WireReader& reader) override
    {
        ObjectReference reference;
        if (ReadObjectReference(reader, reference))
            reader.Fail("an object reference where none can be");
        return nullptr;
    }
};

// Writes a well-formed Invoke request up to and including its argument count. Each case then
// appends the arguments, and where it needs them the named-argument count and more, so the bytes
// it adds or leaves out are the only thing wrong.
WireWriter InvokeHeader(uint32_t argumentCount)
{
    WireWriter writer;
    writer.U32(kMessageMark);
    writer.U8(kWireVersion);
    writer.U8(uint8_t(Operation::Invoke));
    writer.U64(1);
    writer.I32(7);
    writer.U16(DISPATCH_METHOD);
    writer.U32(0);
    writer.U32(argumentCount);
    return writer;
}

// Checks that decoding fails and hands back the reason, so callers can test both. The expectation
// is not fatal: a message wrongly accepted is reported and the remaining cases still run.
std::string Refusal(const std::string& bytes)
{
    NoObjects marshaller;
    Request request;
    std::string error;
    EXPECT_FALSE(DecodeRequest(bytes, request, marshaller, &error));
    return error;
}

} // namespace

TEST(BridgeWire, ARequestWithEveryKindDecodesToTheSameValues)
{
    // Three bytes do not make a whole number of OLECHARs, so the byte length itself must survive
    // the crossing.
    BSTR odd = SysAllocStringByteLen("abc", 3);
    // Neither a lone surrogate nor a value above 0x10FFFF has a valid UTF-8 form, so these two
    // strings cross intact only if the encoding has another way to carry text.
    const OLECHAR lone[] = {L'a', OLECHAR(0xD800), L'b', 0};
    const OLECHAR beyond[] = {L'x', OLECHAR(0x110000), 0}; // past the last code point
    CComVariant values[] = {CComVariant(short(-3)),
                            CComVariant(123456),
                            CComVariant(2.5),
                            CComVariant(true),
                            CComVariant(L"t\u00e9xt\U0001F600"),
                            CComVariant(lone),
                            CComVariant(beyond),
                            CComVariant(std::nan(""), VT_DATE)};
    CComVariant oddText;
    oddText.vt = VT_BSTR;
    oddText.bstrVal = odd;
    // These are shallow copies: values and oddText still own the strings and must outlive the
    // vector, which frees nothing.
    std::vector<VARIANT> arguments(std::begin(values), std::end(values));
    arguments.push_back(oddText);
    DISPPARAMS params{arguments.data(), nullptr, UINT(arguments.size()), 0};
    NoObjects marshaller;
    HRESULT hr = E_FAIL;
    const std::string bytes = EncodeInvoke(5, 9, DISPATCH_METHOD, 0, params, marshaller, &hr);
    ASSERT_EQ(hr, S_OK);
    Request request;
    std::string error;
    ASSERT_TRUE(DecodeRequest(bytes, request, marshaller, &error)) << error;
    ASSERT_EQ(request.arguments.size(), arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        const VARIANT& sent = arguments[i];
        const VARIANT& got = request.arguments[i];
        ASSERT_EQ(got.vt, sent.vt) << i;
        if (sent.vt == VT_BSTR) {
            // Lengths are compared first, and fatally, because the memcmp below reads that many
            // bytes from both strings.
            ASSERT_EQ(SysStringByteLen(got.bstrVal), SysStringByteLen(sent.bstrVal)) << i;
            EXPECT_EQ(std::memcmp(got.bstrVal, sent.bstrVal, SysStringByteLen(sent.bstrVal)), 0) << i;
        } else {
            // Bytes are compared because the date is a NaN, which is unequal even to itself.
            // ValueSize limits the comparison to the part of the union the type uses.
            EXPECT_EQ(std::memcmp(&got.llVal, &sent.llVal, ValueSize(sent.vt)), 0) << i;
        }
    }
}

TEST(BridgeWire, BadRequestsAreRefusedWithTheirReason)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", "", "ends early"});
    cases.push_back({"not ours", std::string("DBUS\x01\x02", 6), "not a bridge message"});
    {
        WireWriter w;
        w.U32(kMessageMark);
        // This must differ from kWireVersion, or the message would pass the version check and be
        // refused for another reason.
        w.U8(9);
        cases.push_back({"other version", w.Take(), "version 9"});
    }
    {
        WireWriter w;
        w.U32(kMessageMark);
        w.U8(kWireVersion);
        w.U8(77);
        cases.push_back({"unknown operation", w.Take(), "unknown operation 77"});
    }
    {
        // No argument bytes follow, so the count has to be refused against what is left of the
        // message.
        WireWriter w = InvokeHeader(1000000);
        cases.push_back({"more arguments than bytes", w.Take(), "count of 1000000"});
    }
    {
        WireWriter w = InvokeHeader(1);
        // Two dimensions of 0x10000 elements each make 2^32, which wraps to 0 in 32 bits. The
        // product must therefore be computed wider or checked before it can pass as a small array.
        w.U16(VT_ARRAY | VT_I4);
        w.U16(2);
        w.U32(0x10000);
        w.I32(0);
        w.U32(0x10000);
        w.I32(0);
        cases.push_back({"array larger than the message", w.Take(), "more elements"});
    }
    {
        WireWriter w = InvokeHeader(1);
        w.U16(VT_BSTR);
        w.U8(1);
        // C0 AF spreads the slash, 0x2F, over two bytes. UTF-8 allows only the shortest form.
        w.Bytes("\xC0\xAF");
        cases.push_back({"overlong UTF-8", w.Take(), "not valid UTF-8"});
    }
    {
        WireWriter w = InvokeHeader(1);
        w.U16(VT_BSTR);
        w.U8(1);
        // These three bytes would decode to 0xD800, a surrogate, which UTF-8 may not encode.
        w.Bytes("\xED\xA0\x80");
        cases.push_back({"surrogate in UTF-8", w.Take(), "not valid UTF-8"});
    }
    {
        WireWriter w = InvokeHeader(1);
        w.U16(VT_BSTR);
        w.U8(5);
        cases.push_back({"unknown text kind", w.Take(), "text kind 5"});
    }
    {
        WireWriter w = InvokeHeader(1);
        w.U16(VT_BSTR);
        w.U8(2);
        // Adding just 16 to this length wraps 32 bits to 0, so a bound check must not add to it
        // first.
        w.U32(0xFFFFFFF0u);
        cases.push_back({"huge text", w.Take(), "over the bound"});
    }
    {
        WireWriter w = InvokeHeader(1);
        w.U16(VT_DECIMAL);
        cases.push_back({"type that does not cross", w.Take(), "does not cross"});
    }
    {
        WireWriter w = InvokeHeader(1);
        w.U16(VT_BYREF | VT_EMPTY);
        cases.push_back({"reference to nothing", w.Take(), "does not cross"});
    }
    {
        WireWriter w = InvokeHeader(1);
        w.U16(VT_BYREF | VT_VARIANT);
        // The outer reference to a VARIANT is allowed; the one inside it is not. The longer reason
        // shows that the refusal came from the inner type.
        w.U16(VT_BYREF | VT_VARIANT);
        cases.push_back({"reference to a reference", w.Take(), "does not cross as a value"});
    }
    {
        // Arrays of VARIANTs holding arrays, deeper than allowed.
        WireWriter w = InvokeHeader(1);
        // Each round opens a one-dimensional array with one element and lower bound 0, whose
        // element is the next array. The innermost element is a plain integer, so depth is the
        // only fault.
        for (int i = 0; i < 12; ++i) {
            w.U16(VT_ARRAY | VT_VARIANT);
            w.U16(1);
            w.U32(1);
            w.I32(0);
        }
        w.U16(VT_I4);
        w.I32(1);
        cases.push_back({"nesting", w.Take(), "nested deeper"});
    }
    {
        WireWriter w = InvokeHeader(1);
        w.U16(VT_DISPATCH);
        w.U8(1);
        w.Bytes("no-name");
        w.U64(3);
        cases.push_back({"object of no process", w.Take(), "names no process"});
    }
    {
        WireWriter w = InvokeHeader(0);
        // A named-argument count of zero completes the request, which makes the next byte one too
        // many.
        w.U32(0);
        w.U8(0);
        cases.push_back({"trailing bytes", w.Take(), "follow the end"});
    }
    {
        WireWriter w = InvokeHeader(0);
        // Two named arguments are announced where the request has no arguments at all.
        w.U32(2);
        cases.push_back({"more names than arguments", w.Take(), "count of 2"});
    }
    for (const Case& c : cases) {
        const std::string error = Refusal(c.bytes);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(BridgeWire, EveryCutOfAGoodRequestIsRefused)
{
    CComVariant values[] = {CComVariant(L"text"), CComVariant(7), CComVariant(1.5, VT_DATE)};
    std::vector<VARIANT> arguments(std::begin(values), std::end(values));
    DISPPARAMS params{arguments.data(), nullptr, UINT(arguments.size()), 0};
    NoObjects marshaller;
    HRESULT hr = E_FAIL;
    const std::string bytes = EncodeInvoke(5, 9, DISPATCH_METHOD, 0, params, marshaller, &hr);
    ASSERT_EQ(hr, S_OK);
    // Runs from the empty message to one byte short of the whole. Each cut must fail and also give
    // a reason.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(Refusal(bytes.substr(0, size)).empty()) << size;
}

TEST(BridgeWire, ChannelFramesAreTakenOnlyWhenWholeAndWellFormed)
{
    const std::string call = FrameHeader(FrameKind::Call, 7, 3) + "abc";
    const std::string hello = FrameHeader(FrameKind::Hello, kChannelVersion, 5) + ":1.42";
    // Writes a header by hand, since FrameHeader would give a matching size. The size counts the
    // kind and serial that follow it, 5 bytes, plus the payload; so 4 is too short and 5 means an
    // empty payload.
    const auto withSize = [](uint32_t size, uint8_t kind) {
        WireWriter writer;
        writer.U32(size);
        writer.U8(kind);
        writer.U32(0);
        return writer.Take() + std::string(16, 'x');
    };
    struct Case {
        const char* what;
        std::string bytes;
        FrameReader::Result result;
        FrameKind kind;
        uint32_t serial;
        std::string payload;
    } cases[] = {
        {"nothing yet", "", FrameReader::Result::NeedMore, {}, 0, ""},
        {"part of a header", call.substr(0, 8), FrameReader::Result::NeedMore, {}, 0, ""},
        {"part of a payload", call.substr(0, 10), FrameReader::Result::NeedMore, {}, 0, ""},
        {"a call", call, FrameReader::Result::Frame, FrameKind::Call, 7, "abc"},
        {"a call and the next frame's start", call + hello.substr(0, 3), FrameReader::Result::Frame, FrameKind::Call, 7,
         "abc"},
        {"a hello", hello, FrameReader::Result::Frame, FrameKind::Hello, kChannelVersion, ":1.42"},
        {"an empty reply", FrameHeader(FrameKind::Reply, 1, 0), FrameReader::Result::Frame, FrameKind::Reply, 1, ""},
        {"shorter than a header", withSize(4, 2), FrameReader::Result::Bad, {}, 0, ""},
        {"longer than a bus message", withSize(kMaxFrameSize + 1, 2), FrameReader::Result::Bad, {}, 0, ""},
        {"kind 0", withSize(5, 0), FrameReader::Result::Bad, {}, 0, ""},
        {"kind 6", withSize(5, 6), FrameReader::Result::Bad, {}, 0, ""},
        // Refused from its header, before its payload came.
        {"a huge size, announced", withSize(0xFFFFFFFF, 2).substr(0, 9), FrameReader::Result::Bad, {}, 0, ""},
    };
    for (const Case& c : cases) {
        Frame frame;
        size_t used = 0;
        std::string error;
        // The comparison is fatal, so the frame's fields are read only after the expected result
        // was returned.
        ASSERT_EQ(FrameReader::Take(c.bytes, frame, &used, &error), c.result) << c.what;
        if (c.result == FrameReader::Result::Bad) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
        if (c.result != FrameReader::Result::Frame)
            continue;
        EXPECT_EQ(frame.kind, c.kind) << c.what;
        EXPECT_EQ(frame.serial, c.serial) << c.what;
        EXPECT_EQ(frame.payload, c.payload) << c.what;
        // Only the first frame may be consumed: with the start of a hello behind the call, used
        // still covers just the header and the 3 bytes of "abc".
        EXPECT_EQ(used, kFrameHeaderSize + c.payload.size()) << c.what;
    }
}

TEST(BridgeWire, AHelloNamesAUniqueBusName)
{
    for (const char* good : {":1.42", ":1.0", ":a-b_c.9"})
        EXPECT_TRUE(IsUniqueBusName(good)) << good;
    for (const char* bad : {"", ":", "1.42", "org.ruxgantt.Bridge1", ":1.42/x", ":1 42", ":1.42\n"})
        EXPECT_FALSE(IsUniqueBusName(bad)) << bad;
    // The colon counts towards the limit: kMaxBusName characters in all are accepted, one more is
    // refused.
    EXPECT_TRUE(IsUniqueBusName(":" + std::string(kMaxBusName - 1, 'x')));
    EXPECT_FALSE(IsUniqueBusName(":" + std::string(kMaxBusName, 'x')));
    // The explicit length carries the embedded null into the check; without it the view would end
    // after ":1".
    EXPECT_FALSE(IsUniqueBusName(std::string_view(":1\0.2", 5)));
}
