// Feeds the bridge's message decoder what another process could send. The
// first byte picks a request (0) or the reply to one operation (1-6); a
// request that decodes is written again and must decode to the same bytes.

#include "fuzz/bridge/StandMarshaller.h"
#include "platform/bridge/BridgeMessage.h"

#include <cstdint>
#include <cstdlib>

using namespace bridge;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    StandMarshaller marshaller;
    std::string error;
    if (data[0] % 7 != 0) {
        Reply reply;
        DecodeReply(bytes, Operation(data[0] % 7), reply, marshaller, &error);
        return 0;
    }
    Request request;
    if (!DecodeRequest(bytes, request, marshaller, &error))
        return 0;
    if (request.operation == Operation::Invoke)
        return 0; // by-reference marks are not kept in a decoded request
    HRESULT hr = S_OK;
    const std::string again = EncodeRequest(request, marshaller, &hr);
    Request second;
    if (FAILED(hr) || !DecodeRequest(again, second, marshaller, &error) ||
        EncodeRequest(second, marshaller, &hr) != again)
        std::abort();
    return 0;
}
