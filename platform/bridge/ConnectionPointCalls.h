#pragma once
// Connection points across processes. IConnectionPointContainer and
// IConnectionPoint are not dispatch interfaces, so their proxies call Invoke
// on the remote object with the DISPIDs below, which the owner's bridge
// serves itself instead of passing them to the object. A sink crosses as its
// IDispatch; the owner's point sees it under the point's own interface, so
// only points whose interface is a dispatch interface cross.

#include "platform/bridge/BridgeMessage.h"

namespace bridge {

// Far from any member's DISPID and from the reserved ones (-1 to -999).
inline constexpr DISPID kFindConnectionPoint = -0x3F21FFFF;
inline constexpr DISPID kConnectionInterface = kFindConnectionPoint - 1;
inline constexpr DISPID kConnectionPointContainer = kFindConnectionPoint - 2;
inline constexpr DISPID kAdvise = kFindConnectionPoint - 3;
inline constexpr DISPID kUnadvise = kFindConnectionPoint - 4;

// Serves a call by one of the DISPIDs above on an exported object; false
// when the call is not one of them (it goes to the object's IDispatch).
bool ServeConnectionCall(IUnknown* object, Request& request, Reply& reply);

// The proxies for IConnectionPointContainer and IConnectionPoint.
IUnknown* MakeConnectionPointContainerProxy(IDispatch* remote);
IUnknown* MakeConnectionPointProxy(IDispatch* remote);

} // namespace bridge
