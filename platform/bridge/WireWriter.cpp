#include "platform/bridge/WireWriter.h"

#include <cstring>

namespace bridge {

void WireWriter::F64(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    U64(bits);
}

void WireWriter::Bytes(std::string_view bytes)
{
    U32(uint32_t(bytes.size()));
    bytes_.append(bytes);
}

void WireWriter::Guid(const GUID& guid)
{
    U32(guid.Data1);
    U16(guid.Data2);
    U16(guid.Data3);
    for (BYTE b : guid.Data4)
        U8(b);
}

} // namespace bridge
