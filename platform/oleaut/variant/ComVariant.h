#pragma once
// CComVariant: a VARIANT that clears itself. Construction and assignment
// copy deeply (BSTRs copied, interfaces referenced, arrays copied).
// Comparisons need equal types: numbers by value, texts by VarBstrCmp,
// objects and arrays by identity (these have no order).

#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/Dispatch.h"
#include "platform/oleaut/variant/Variant.h"

class CComVariant : public VARIANT {
public:
    CComVariant() noexcept;
    CComVariant(const VARIANT& source);
    CComVariant(const CComVariant& source);
    CComVariant(CComVariant&& source) noexcept;
    ~CComVariant();

    CComVariant(LPCOLESTR text); // VT_BSTR; null text gives a null BSTR
    CComVariant(const CComBSTR& text);
    CComVariant(bool value); // VT_BOOL: VARIANT_TRUE or VARIANT_FALSE
    // VT_I4, VT_INT or VT_ERROR; another type gives VT_ERROR E_INVALIDARG.
    CComVariant(int value, VARTYPE vt = VT_I4);
    CComVariant(unsigned int value, VARTYPE vt = VT_UI4); // VT_UI4 or VT_UINT
    CComVariant(char value);                              // VT_I1
    CComVariant(BYTE value);                              // VT_UI1
    CComVariant(short value);                             // VT_I2
    CComVariant(unsigned short value);                    // VT_UI2
    CComVariant(long value);                              // VT_I8
    CComVariant(long long value);                         // VT_I8
    CComVariant(unsigned long value);                     // VT_UI8
    CComVariant(unsigned long long value);                // VT_UI8
    CComVariant(float value);                             // VT_R4
    CComVariant(double value, VARTYPE vt = VT_R8);        // VT_R8 or VT_DATE
    CComVariant(CY value);                                // VT_CY
    CComVariant(IDispatch* object);                       // VT_DISPATCH, reference added
    CComVariant(IUnknown* object);                        // VT_UNKNOWN, reference added
    CComVariant(const SAFEARRAY* array);                  // VT_ARRAY | element type, deep copy

    CComVariant& operator=(const CComVariant& source);
    CComVariant& operator=(CComVariant&& source) noexcept;
    CComVariant& operator=(const VARIANT& source);

    HRESULT Clear();
    // A deep copy of source; on failure this is VT_ERROR with the error.
    HRESULT Copy(const VARIANT* source);
    // Takes over source's value and leaves source VT_EMPTY.
    HRESULT Attach(VARIANT* source);
    // Hands the value over to an initialised dest (cleared first); this becomes VT_EMPTY.
    HRESULT Detach(VARIANT* dest);
    // Converts source (this when null) into this.
    HRESULT ChangeType(VARTYPE vt, const VARIANT* source = nullptr);

    bool operator==(const VARIANT& other) const;
    bool operator<(const VARIANT& other) const;
    bool operator>(const VARIANT& other) const;

private:
    void SetError(HRESULT error);
};
