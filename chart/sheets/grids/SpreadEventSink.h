#pragma once
// The sink the sheet collection advises on the spreadsheet's event interface.
// It checks each event's arguments (count and types, by-reference answers
// included) before it hands them on; an event that does not carry what it
// should is refused and reaches no sheet.

#include "platform/oleaut/variant/ComVariant.h"

#include <atomic>
#include <vector>

namespace rux::sheets {

// One event's arguments, read first to last (they travel last first).
class EventArguments {
public:
    explicit EventArguments(const DISPPARAMS* params) : params_(params) {}

    UINT Count() const { return params_ != nullptr ? params_->cArgs : 0; }
    // A value convertible to an integer or a text; false when absent or not convertible.
    bool Long(UINT index, LONG* value) const;
    bool Short(UINT index, SHORT* value) const;
    bool Text(UINT index, BSTR* text) const;
    // A by-reference argument of exactly that type; null when it is not one.
    VARIANT_BOOL* BoolReference(UINT index) const;
    SHORT* ShortReference(UINT index) const;
    LONG* LongReference(UINT index) const;
    VARIANT* VariantReference(UINT index) const;

private:
    const VARIANT* At(UINT index) const;
    void* Reference(UINT index, VARTYPE vt) const;

    const DISPPARAMS* params_;
};

class ISpreadEventHandler {
public:
    // DISP_E_BADPARAMCOUNT or DISP_E_TYPEMISMATCH for an event whose arguments do not fit.
    virtual HRESULT OnSpreadEvent(DISPID event, const EventArguments& arguments) = 0;

protected:
    ~ISpreadEventHandler() = default;
};

class SpreadEventSink final : public IDispatch {
public:
    // A new sink holding one reference for the caller; null when out of memory.
    static SpreadEventSink* Create(ISpreadEventHandler& handler);
    // Events after this are ignored.
    void Disconnect() { handler_ = nullptr; }

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID event, REFIID riid, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

private:
    explicit SpreadEventSink(ISpreadEventHandler& handler) : handler_(&handler) {}
    ~SpreadEventSink() = default;

    ISpreadEventHandler* handler_;
    std::atomic<ULONG> references_{1};
};

} // namespace rux::sheets
