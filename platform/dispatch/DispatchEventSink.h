#pragma once
// An event sink: an IDispatch object, advised to a source's connection point,
// that hands each event to a generated handler (a class derived from
// <Events>Handler). The sink does not own the handler; the handler's owner
// calls Disconnect before the handler goes, after which events are ignored.
//
//   struct Listener : _IDocumentEventsHandler { HRESULT TaskNew(ITask* task) override; };
//   DispatchEventSink<_IDocumentEvents>* sink = DispatchEventSink<_IDocumentEvents>::Create(listener);
//   ... Advise(sink, &cookie) ... Unadvise(cookie); sink->Disconnect(); sink->Release();
//
// A source in the same process may hand an event to such a sink's handler
// directly (CallDirect), without packing its arguments into variants for
// Invoke to check and unpack: the handler sees the same arguments and the
// source gets the same result.

#include "platform/dispatch/DispatchImpl.h"

#include <atomic>
#include <new>

template <class Events>
class DispatchEventSink final : public DispatchDescriptionMembers<IDispatch, Events> {
public:
    using Handler = typename DispatchTraits<Events>::Handler;

    // A new sink holding one reference for the caller; null when out of memory.
    static DispatchEventSink* Create(Handler& handler) { return new (std::nothrow) DispatchEventSink(handler); }

    void Disconnect() { handler = nullptr; }

    // The IID a sink of these events made in this process answers with itself:
    // the events' own IID with its last bytes turned over, which no other
    // object answers.
    static const IID& DirectIid()
    {
        static const IID iid = [] {
            IID turned = Events::iid;
            for (unsigned char& byte : turned.Data4)
                byte = static_cast<unsigned char>(~byte);
            return turned;
        }();
        return iid;
    }

    // When sink is a sink of these events made in this process: calls
    // call(handler) and puts its result in result (S_OK once disconnected), as
    // Invoke would answer it; answers whether it was one.
    template <class Call>
    static bool CallDirect(IUnknown* sink, Call&& call, HRESULT& result)
    {
        void* direct = nullptr;
        if (sink == nullptr || sink->QueryInterface(DirectIid(), &direct) != S_OK || direct == nullptr)
            return false;
        auto* self = static_cast<DispatchEventSink*>(direct);
        result = self->handler != nullptr ? call(*self->handler) : S_OK;
        self->Release();
        return true;
    }

    // The sink of these events made in this process that sink is, or null.
    // Holds no reference: the caller knows the sink lives (a connection holds it).
    static DispatchEventSink* DirectSinkOf(IUnknown* sink)
    {
        void* direct = nullptr;
        if (sink == nullptr || sink->QueryInterface(DirectIid(), &direct) != S_OK || direct == nullptr)
            return nullptr;
        auto* self = static_cast<DispatchEventSink*>(direct);
        self->Release();
        return self;
    }

    // Calls call(handler) and answers as CallDirect does, on a sink found by DirectSinkOf.
    template <class Call>
    HRESULT CallHandler(Call&& call) const
    {
        return handler != nullptr ? call(*handler) : S_OK;
    }

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == Events::iid) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        if (riid == DirectIid()) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override
    {
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT Invoke(DISPID dispId, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override
    {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        if (handler == nullptr)
            return S_OK;
        return DispatchTraits<Events>::Dispatch(*handler, dispId, flags, params, result, exception, argError);
    }

private:
    explicit DispatchEventSink(Handler& handler) : handler(&handler) {}
    ~DispatchEventSink() = default;

    Handler* handler;
    std::atomic<ULONG> references{1};
};
