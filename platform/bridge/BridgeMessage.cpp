/*
 * Turns requests and replies into bytes and back. Each encoder writes its fields in exactly the
 * order the matching decoder reads them, so a change to one side needs the same change on the
 * other, and a new kWireVersion if old peers could misread it. Objects inside variants go through
 * the ObjectMarshaller. Decoders do not check every read: they rely on the reader keeping its
 * failure, stop their loops on it, and let Finish give the verdict.
 */
#include "platform/bridge/BridgeMessage.h"

namespace bridge {

namespace {

void WriteHeader(WireWriter& writer)
{
    writer.U32(kMessageMark);
    writer.U8(kWireVersion);
}

// Failed() is asked first so that a message too short for its header reports that, and not a wrong
// mark.
void ReadHeader(WireReader& reader)
{
    const uint32_t mark = reader.U32();
    const uint8_t version = reader.U8();
    if (!reader.Failed() && mark != kMessageMark)
        reader.Fail("not a bridge message");
    else if (!reader.Failed() && version != kWireVersion)
        reader.Fail("bridge message version " + std::to_string(version) + " is not " + std::to_string(kWireVersion));
}

// Bytes left over after the last field make the message invalid too.
bool Finish(WireReader& reader, std::string* error)
{
    reader.ExpectEnd();
    if (reader.Failed() && error != nullptr)
        *error = reader.Error();
    return !reader.Failed();
}

void ReadInvoke(WireReader& reader, Request& request, ObjectMarshaller& marshaller)
{
    request.dispid = reader.I32();
    request.flags = reader.U16();
    request.lcid = reader.U32();
    // The 2 is the least a variant takes, its 16-bit type alone, as for VT_EMPTY. A count the rest
    // of the message cannot hold is thus refused before the vectors are resized to it.
    const uint32_t count = reader.Count(kMaxArguments, 2);
    request.arguments.resize(count);
    request.sentAs.resize(count);
    for (uint32_t i = 0; i < count && !reader.Failed(); ++i)
        ReadVariant(reader, &request.arguments[i], marshaller, &request.sentAs[i]);
    // Bounded by the argument count, since named arguments are among the arguments; EncodeInvoke
    // keeps the same rule. Each takes 4 bytes.
    const uint32_t named = reader.Count(count, 4);
    for (uint32_t i = 0; i < named && !reader.Failed(); ++i)
        request.named.push_back(reader.I32());
}

void ReadNames(WireReader& reader, Request& request)
{
    const uint32_t count = reader.Count(kMaxNames, 1);
    if (!reader.Failed() && count == 0)
        reader.Fail("no names asked for");
    for (uint32_t i = 0; i < count && !reader.Failed(); ++i) {
        CComBSTR name;
        // Attach takes over the string ReadBstr allocated, without a copy.
        name.Attach(ReadBstr(reader));
        request.names.push_back(std::move(name));
    }
}

} // namespace

// On failure the result is an empty string and *hr says why; callers must look at *hr before
// sending.
std::string EncodeInvoke(uint64_t object, DISPID dispid, WORD flags, LCID lcid, const DISPPARAMS& params,
                         ObjectMarshaller& marshaller, HRESULT* hr)
{
    *hr = S_OK;
    // The limits are those ReadInvoke enforces, so a call the peer would refuse fails here first.
    // The null checks come before anything is read through the pointers.
    if (params.cArgs > kMaxArguments || params.cNamedArgs > params.cArgs ||
        (params.cArgs != 0 && params.rgvarg == nullptr) ||
        (params.cNamedArgs != 0 && params.rgdispidNamedArgs == nullptr)) {
        *hr = E_INVALIDARG;
        return {};
    }
    WireWriter writer;
    WriteHeader(writer);
    writer.U8(uint8_t(Operation::Invoke));
    writer.U64(object);
    writer.I32(dispid);
    writer.U16(flags);
    writer.U32(lcid);
    writer.U32(params.cArgs);
    // Stops at the first argument that cannot cross; what was written until then is thrown away by
    // the return below.
    for (UINT i = 0; i < params.cArgs && SUCCEEDED(*hr); ++i)
        *hr = WriteVariant(writer, params.rgvarg[i], marshaller);
    writer.U32(params.cNamedArgs);
    for (UINT i = 0; i < params.cNamedArgs; ++i)
        writer.I32(params.rgdispidNamedArgs[i]);
    return SUCCEEDED(*hr) ? writer.Take() : std::string();
}

std::string EncodeRequest(const Request& request, ObjectMarshaller& marshaller, HRESULT* hr)
{
    *hr = S_OK;
    if (request.operation == Operation::Invoke) {
        // Plain VARIANT copies that own nothing: the request keeps its strings and objects, and
        // these must not be cleared. The names are copied because DISPPARAMS wants non-const
        // pointers and the request is const.
        std::vector<VARIANT> arguments(request.arguments.begin(), request.arguments.end());
        std::vector<DISPID> named = request.named;
        DISPPARAMS params{arguments.data(), named.data(), UINT(arguments.size()), UINT(named.size())};
        return EncodeInvoke(request.object, request.dispid, request.flags, request.lcid, params, marshaller, hr);
    }
    WireWriter writer;
    WriteHeader(writer);
    writer.U8(uint8_t(request.operation));
    switch (request.operation) {
    case Operation::CreateInstance:
        writer.Guid(request.clsid);
        writer.Guid(request.iid);
        break;
    case Operation::GetIDsOfNames:
        writer.U64(request.object);
        writer.U32(uint32_t(request.names.size()));
        for (const CComBSTR& name : request.names)
            WriteBstr(writer, name.m_str);
        break;
    case Operation::QueryInterface:
        writer.U64(request.object);
        writer.Guid(request.iid);
        break;
    case Operation::Release:
        writer.U64(request.object);
        writer.U32(request.count);
        break;
    case Operation::Hold:
        writer.U64(request.object);
        writer.Bytes(request.client);
        break;
    case Operation::Invoke: break;
    }
    return writer.Take();
}

// When this returns false the request may be partly filled and must not be served.
bool DecodeRequest(std::string_view bytes, Request& request, ObjectMarshaller& marshaller, std::string* error)
{
    WireReader reader(bytes);
    ReadHeader(reader);
    const uint8_t operation = reader.U8();
    // The byte may hold a value outside the enum, 9 for instance; the default case refuses it. The
    // raw byte is kept for the message.
    request.operation = Operation(operation);
    switch (request.operation) {
    case Operation::CreateInstance:
        request.clsid = reader.Guid();
        request.iid = reader.Guid();
        break;
    case Operation::Invoke:
        request.object = reader.U64();
        ReadInvoke(reader, request, marshaller);
        break;
    case Operation::GetIDsOfNames:
        request.object = reader.U64();
        ReadNames(reader, request);
        break;
    case Operation::QueryInterface:
        request.object = reader.U64();
        request.iid = reader.Guid();
        break;
    case Operation::Release:
        request.object = reader.U64();
        request.count = reader.U32();
        break;
    case Operation::Hold:
        request.object = reader.U64();
        // Copied, because the reader only looks into the caller's bytes.
        request.client = std::string(reader.Bytes(kMaxBusName));
        break;
    default:
        if (!reader.Failed())
            reader.Fail("unknown operation " + std::to_string(operation));
        break;
    }
    return Finish(reader, error);
}

// Writes the header, the result, then a body that depends on the operation. Operations without a
// branch below, such as QueryInterface, answer with the result alone.
std::string EncodeReply(Operation operation, const Reply& reply, ObjectMarshaller& marshaller)
{
    WireWriter writer;
    WriteHeader(writer);
    HRESULT result = reply.result;
    // The body is written apart because writing a value can fail and change the result, which
    // stands before it in the message.
    WireWriter body;
    if (SUCCEEDED(result) && operation == Operation::CreateInstance) {
        // A value that is not VT_UNKNOWN is sent as a null object.
        result = marshaller.WriteObject(body, reply.value.vt == VT_UNKNOWN ? reply.value.punkVal : nullptr, false);
    } else if (operation == Operation::GetIDsOfNames) {
        body.U32(uint32_t(reply.dispids.size()));
        for (DISPID id : reply.dispids)
            body.I32(id);
    } else if (operation == Operation::Invoke) {
        HRESULT written = WriteVariant(body, reply.value, marshaller);
        body.U32(uint32_t(reply.outs.size()));
        for (const auto& [index, value] : reply.outs) {
            body.U32(index);
            if (SUCCEEDED(written))
                written = WriteVariant(body, value, marshaller);
        }
        body.U8(reply.hasException ? 1 : 0);
        if (reply.hasException) {
            body.U16(reply.code);
            WriteBstr(body, reply.source.m_str);
            WriteBstr(body, reply.description.m_str);
            WriteBstr(body, reply.helpFile.m_str);
            body.U32(reply.helpContext);
            body.I32(reply.scode);
        }
        body.U32(reply.argError);
        if (FAILED(written)) {
            // The answer cannot cross: the caller learns why instead.
            result = written;
            // Starts again with the smallest body DecodeReply accepts for an Invoke: empty value,
            // no outs, no exception, argument error 0, which is 2 + 4 + 1 + 4 = 11 bytes.
            body = WireWriter();
            body.U16(VT_EMPTY);
            body.U32(0);
            body.U8(0);
            body.U32(0);
        }
    }
    writer.I32(result);
    std::string bytes = writer.Take();
    // DecodeReply reads an object only after success, so a failed CreateInstance must have no
    // body, or the rest would count as left-over bytes. Failed Invoke and GetIDsOfNames replies
    // keep theirs: exception details and the ids go with a failure.
    if (!(FAILED(result) && operation == Operation::CreateInstance))
        bytes += body.Data();
    return bytes;
}

// The reply does not name its operation, so the caller must pass the one it sent; another would
// read the body with the wrong layout.
bool DecodeReply(std::string_view bytes, Operation operation, Reply& reply, ObjectMarshaller& marshaller,
                 std::string* error)
{
    WireReader reader(bytes);
    ReadHeader(reader);
    reply.result = reader.I32();
    if (reader.Failed())
        return Finish(reader, error);
    if (operation == Operation::CreateInstance && SUCCEEDED(reply.result)) {
        // The variant takes over the reference ReadObject returns, with no AddRef. A null object
        // leaves the value empty while the result stays a success.
        if (IUnknown* object = marshaller.ReadObject(reader)) {
            reply.value.vt = VT_UNKNOWN;
            reply.value.punkVal = object;
        }
    } else if (operation == Operation::GetIDsOfNames) {
        const uint32_t count = reader.Count(kMaxNames, 4);
        for (uint32_t i = 0; i < count && !reader.Failed(); ++i)
            reply.dispids.push_back(reader.I32());
    } else if (operation == Operation::Invoke) {
        ReadVariant(reader, &reply.value, marshaller);
        // Each entry takes at least 6 bytes: 4 for its index and 2 for the type of its value.
        const uint32_t outs = reader.Count(kMaxArguments, 6);
        for (uint32_t i = 0; i < outs && !reader.Failed(); ++i) {
            const uint32_t index = reader.U32();
            CComVariant value;
            ReadVariant(reader, &value, marshaller);
            reply.outs.emplace_back(index, std::move(value));
        }
        reply.hasException = reader.U8() != 0;
        if (reply.hasException) {
            reply.code = reader.U16();
            reply.source.Attach(ReadBstr(reader));
            reply.description.Attach(ReadBstr(reader));
            reply.helpFile.Attach(ReadBstr(reader));
            reply.helpContext = reader.U32();
            reply.scode = reader.I32();
        }
        reply.argError = reader.U32();
    }
    return Finish(reader, error);
}

} // namespace bridge
