#pragma once
// IExternalConnection: how an object learns of clients in other processes that
// connect to it. No call crosses processes here, so only objects that offer the
// interface call it; CoDisconnectObject has no outside clients to cut off.

#include "platform/com/interfaces/Unknown.h"

inline constexpr DWORD EXTCONN_STRONG = 0x0001;
inline constexpr DWORD EXTCONN_WEAK = 0x0002;
inline constexpr DWORD EXTCONN_CALLABLE = 0x0004;

struct IExternalConnection : IUnknown {
    static constexpr IID iid = MakeGuid("00000019-0000-0000-C000-000000000046");
    // Both give the number of connections of that kind afterwards (or 0 when not counted).
    virtual DWORD AddConnection(DWORD connectionKind, DWORD reserved) = 0;
    virtual DWORD ReleaseConnection(DWORD connectionKind, DWORD reserved, BOOL lastReleaseCloses) = 0;
};

inline constexpr const IID& IID_IExternalConnection = IExternalConnection::iid;

// Cuts the object off from clients in other processes: there are none, so S_OK.
HRESULT CoDisconnectObject(IUnknown* object, DWORD reserved);
