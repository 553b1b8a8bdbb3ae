#pragma once
// The bridge's requests and replies as bytes. Every message starts with the
// bridge's mark and version; a request then names its operation and the
// object it is for (an id the receiver gave out). Decoding checks everything
// against what is left of the message and the bounds below, since the bytes
// come from another process.

#include "platform/bridge/VariantWire.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <string>
#include <vector>

namespace bridge {

inline constexpr uint32_t kMessageMark = 0x42585552; // "RUXB"
inline constexpr uint8_t kWireVersion = 1;
inline constexpr uint32_t kMaxArguments = 1024;
inline constexpr uint32_t kMaxNames = 256;
inline constexpr size_t kMaxBusName = 255;

enum class Operation : uint8_t {
    CreateInstance = 1, // of the published class object of clsid
    Invoke = 2,
    GetIDsOfNames = 3,
    QueryInterface = 4, // whether the object has the interface
    Release = 5,        // the sender drops `count` references it was given
    Hold = 6,           // the sender passes its reference on to `client`
};

struct Request {
    Operation operation = Operation::Invoke;
    uint64_t object = 0;
    GUID clsid{};
    GUID iid{};
    DISPID dispid = 0;
    WORD flags = 0;
    LCID lcid = 0;
    std::vector<CComVariant> arguments; // last first, as DISPPARAMS has them
    std::vector<VARTYPE> sentAs;        // each argument's type as the caller passed it
    std::vector<DISPID> named;
    std::vector<CComBSTR> names;
    uint32_t count = 0;
    std::string client;
};

struct Reply {
    HRESULT result = S_OK;
    CComVariant value;                                  // an Invoke's result; CreateInstance's object as VT_UNKNOWN
    std::vector<std::pair<uint32_t, CComVariant>> outs; // by-reference arguments, by position
    bool hasException = false;
    WORD code = 0;
    CComBSTR source, description, helpFile;
    DWORD helpContext = 0;
    SCODE scode = 0;
    UINT argError = 0;
    std::vector<DISPID> dispids;
};

// The request bytes; DISP_E_BADVARTYPE (or the marshaller's failure) in *hr when an argument cannot cross.
std::string EncodeRequest(const Request& request, ObjectMarshaller& marshaller, HRESULT* hr);
// An Invoke request straight from the caller's parameters, by-reference arguments as the values they point at.
std::string EncodeInvoke(uint64_t object, DISPID dispid, WORD flags, LCID lcid, const DISPPARAMS& params,
                         ObjectMarshaller& marshaller, HRESULT* hr);
// False with the reason in *error for a message that is not a well-formed request.
bool DecodeRequest(std::string_view bytes, Request& request, ObjectMarshaller& marshaller, std::string* error);

std::string EncodeReply(Operation operation, const Reply& reply, ObjectMarshaller& marshaller);
bool DecodeReply(std::string_view bytes, Operation operation, Reply& reply, ObjectMarshaller& marshaller,
                 std::string* error);

} // namespace bridge
