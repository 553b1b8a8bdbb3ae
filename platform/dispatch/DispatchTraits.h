#pragma once
// DispatchTraits<I> ties a generated interface to its dispatch description and
// Invoke thunk; the type library generator writes one specialisation per
// interface that has a dispatch table:
//
//   template <> struct DispatchTraits<ITask> {
//       static const DispatchInterfaceDescription& Description();
//       static HRESULT Invoke(ITask* self, DISPID, WORD flags, DISPPARAMS*, VARIANT* result,
//                             EXCEPINFO*, UINT* argError);
//   };
//
// Dispinterfaces get, instead of Invoke, a Handler base class and
//       static HRESULT Dispatch(Handler&, DISPID, WORD flags, DISPPARAMS*, VARIANT* result,
//                               EXCEPINFO*, UINT* argError);

#include "platform/dispatch/DispatchDescription.h"

template <class Interface>
struct DispatchTraits;
