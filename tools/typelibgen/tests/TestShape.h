/*
 * Implements a shape over plain public fields, so that a caller can invoke its members, directly
 * or through IDispatch, and then read from the object what arrived. Properties store and return
 * their fields, while calls such as Move, Swap, Draw and Connect leave a record of their
 * arguments. The object starts with one reference that belongs to its creator and deletes itself
 * when the last one is released, so it has to be created with new. Strings and interface pointers
 * it hands out belong to the caller.
 */
#pragma once
// A shape object of the test library, implemented as objects of the object
// model are: the vtable members by hand, IDispatch by DispatchImpl.

#include "interfaces/TestLibrary/TestLibrary.h"
#include "interfaces/TestLibrary/TestLibraryDispatch.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/Bstr.h"

#include <atomic>
#include <string>

class TestShape final : public DispatchImpl<IShapeEx> {
public:
    // VariantCopy and VariantClear read the old type of their target first, so the tag has to be a
    // valid empty VARIANT before any member uses it.
    TestShape() { VariantInit(&tag); }
    ~TestShape()
    {
        VariantClear(&tag);
        if (owner)
            owner->Release();
    }

    // IUnknown
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        // All four ids get the same pointer, since IShapeEx reaches the others through its bases.
        // This also keeps the IUnknown identity of the object stable.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IShape || riid == IID_IShapeEx) {
            *object = static_cast<IShapeEx*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override
    {
        // The count is copied to a local because the members are gone after the delete. The atomic
        // decrement yields its own new value, so just one caller sees zero.
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }

    // IShape
    HRESULT get_Name(BSTR* value) override { return Copy(name, value); }
    HRESULT put_Name(BSTR value) override
    {
        // A null BSTR is a valid empty string, but assigning a null pointer to a wstring is
        // undefined.
        name = value ? value : L"";
        return S_OK;
    }
    HRESULT get_Width(DOUBLE* value) override { return Store(width, value); }
    HRESULT put_Width(DOUBLE value) override
    {
        // A rejected value leaves the old width in place: after put_Width(-1) a new shape still
        // has 2. Zero is accepted.
        if (value < 0)
            return ReportError(E_INVALIDARG, L"TestShape", L"A width is never negative.");
        width = value;
        return S_OK;
    }
    HRESULT get_Kind(ShapeKind* value) override { return Store(kind, value); }
    HRESULT put_Kind(ShapeKind value) override
    {
        kind = value;
        return S_OK;
    }
    HRESULT get_Visible(VARIANT_BOOL* value) override { return Store(visible, value); }
    HRESULT put_Visible(VARIANT_BOOL value) override
    {
        visible = value;
        return S_OK;
    }
    // VariantCopy clears the target before filling it, so the caller has to pass an initialized
    // VARIANT. The copy is deep, and the caller clears it.
    HRESULT get_Tag(VARIANT* value) override { return VariantCopy(value, &tag); }
    HRESULT put_Tag(VARIANT value) override { return VariantCopy(&tag, &value); }
    HRESULT get_Owner(IShape** value) override
    {
        *value = owner;
        if (owner)
            owner->AddRef();
        return S_OK;
    }
    HRESULT putref_Owner(IShape* value) override
    {
        // The new owner is retained before the old one is released. If both are the same object,
        // the other order could destroy it in between.
        if (value)
            value->AddRef();
        if (owner)
            owner->Release();
        owner = value;
        return S_OK;
    }
    HRESULT put_Point(SHORT index, LONG value) override
    {
        // The valid indexes are 0 to 3, the bounds of the points array. SHORT is signed, so
        // negative values need their own test.
        if (index < 0 || index > 3)
            return E_INVALIDARG;
        points[index] = value;
        return S_OK;
    }
    HRESULT get_Point(SHORT index, LONG* value) override
    {
        if (index < 0 || index > 3)
            return E_INVALIDARG;
        return Store(points[index], value);
    }
    HRESULT Move(LONG dx, LONG dy, VARIANT how) override
    {
        movedX = dx;
        movedY = dy;
        howType = how.vt;
        // The scode shares a union with the other values and means something only for VT_ERROR. An
        // omitted optional argument arrives in that form, which lets a caller check what was
        // passed for it.
        howError = how.vt == VT_ERROR ? how.scode : 0;
        return S_OK;
    }
    HRESULT Swap(SHORT* a, LONG* b, VARIANT_BOOL* c, BSTR* d, VARIANT* e, DOUBLE* f, DATE* g, IDispatch** h) override
    {
        // The record is made before anything is changed, so it holds the incoming values.
        // VARIANT_TRUE shows as -1, and a DOUBLE of 1.5 as 1.500000.
        swapSeen = std::to_wstring(*a) + L"," + std::to_wstring(*b) + L"," + std::to_wstring(*c) + L"," +
                   (*d ? *d : L"null") + L"," + std::to_wstring(e->vt) + L"," + std::to_wstring(*f) + L"," +
                   std::to_wstring(*g) + L"," + (*h ? L"object" : L"null");
        *a += 1;
        *b *= 2;
        *c = *c ? VARIANT_FALSE : VARIANT_TRUE;
        // These arguments go in and out: the old string, VARIANT and object belong to this call,
        // which must free each before it puts a new one in its place.
        SysFreeString(*d);
        *d = SysAllocString(L"swapped");
        VariantClear(e);
        e->vt = VT_I4;
        e->lVal = 42;
        *f = -*f;
        *g += 1;
        if (*h)
            (*h)->Release();
        *h = static_cast<IShapeEx*>(this);
        AddRef();
        return S_OK;
    }
    HRESULT Fill(LONG* count, BSTR* text, IDispatch** object, ShapeKind* fillKind) override
    {
        *count = 7;
        *text = SysAllocString(L"filled");
        *object = static_cast<IShapeEx*>(this);
        // The pointer stored in the out argument is a new reference that the caller releases.
        // Unlike in Swap, the old contents of the arguments are neither read nor freed.
        AddRef();
        *fillKind = skTriangle;
        return S_OK;
    }
    HRESULT Area(DOUBLE* value) override { return Store(width * width, value); }
    HRESULT Clone(IShape** copy) override
    {
        // The new shape already has a count of one, which passes to the caller without an AddRef.
        // Only the name is carried over; the other fields keep their defaults.
        auto* shape = new TestShape;
        shape->name = name + L" copy";
        *copy = shape;
        return S_OK;
    }
    HRESULT Draw(LONG, OLE_COLOR color, CY cost, FLOAT scale, BYTE alpha, LONGLONG big, ULONGLONG unsignedBig,
                 USHORT small, ULONG unsignedValue, BorderStyle border) override
    {
        // The cost is recorded as its raw integer, which counts ten-thousandths, so 2.5 appears as
        // 25000. The first argument is not recorded.
        drawSeen = std::to_wstring(color) + L"," + std::to_wstring(cost.int64) + L"," + std::to_wstring(scale) + L"," +
                   std::to_wstring(alpha) + L"," + std::to_wstring(big) + L"," + std::to_wstring(unsignedBig) + L"," +
                   std::to_wstring(small) + L"," + std::to_wstring(unsignedValue) + L"," + std::to_wstring(border);
        return S_OK;
    }
    VARIANT_BOOL HitTest(LONG x, LONG y) override
    {
        // The shape is a square from the origin with its far edges excluded: at width 2 the point
        // (1, 1) hits and (2, 0) misses.
        return x >= 0 && y >= 0 && x < width && y < width ? VARIANT_TRUE : VARIANT_FALSE;
    }
    HRESULT Label(BSTR text, ShapeKind labelKind, DOUBLE ratio, BSTR* label) override
    {
        // Text "a", kind 2 and ratio 0.5 give "a/2/0.500000"; a null text counts as empty.
        const std::wstring made =
            std::wstring(text ? text : L"") + L"/" + std::to_wstring(labelKind) + L"/" + std::to_wstring(ratio);
        *label = SysAllocString(made.c_str());
        return S_OK;
    }
    HRESULT Items(SAFEARRAY* values, LONG* count) override
    {
        *count = values ? 1 : 0;
        return S_OK;
    }
    HRESULT Names(SAFEARRAY** names) override
    {
        *names = nullptr;
        return S_OK;
    }
    HRESULT Secret() override { return S_OK; }
    HRESULT Localized(LONG value, LONG locale, LONG* result) override
    {
        seenLocale = locale;
        return Store(value + 1, result);
    }
    HRESULT Stamp(DATE when, DATE* next) override { return Store(when + 1, next); }
    HRESULT Connect(IShapes* shapes, IShape* other) override
    {
        // Just the presence of each pointer is kept, so no reference has to be taken.
        connectedShapes = shapes != nullptr;
        connectedOther = other != nullptr;
        return S_OK;
    }
    HRESULT get_AutoA(LONG* value) override { return Store(autoA, value); }
    HRESULT put_AutoA(LONG value) override
    {
        autoA = value;
        return S_OK;
    }
    HRESULT AutoB() override
    {
        ++autoBCalls;
        // S_FALSE is a success code other than S_OK, so a caller that tests for S_OK alone would
        // take this for a failure.
        return S_FALSE;
    }

    // IShapeEx
    HRESULT Rotate(DOUBLE degrees) override
    {
        rotated = degrees;
        return S_OK;
    }

    std::wstring name = L"shape";
    DOUBLE width = 2;
    ShapeKind kind = skCircle;
    VARIANT_BOOL visible = VARIANT_TRUE;
    VARIANT tag;
    IShape* owner = nullptr;
    LONG points[4]{};
    LONG movedX = 0;
    LONG movedY = 0;
    VARTYPE howType = VT_EMPTY;
    SCODE howError = 0;
    std::wstring swapSeen;
    std::wstring drawSeen;
    LONG seenLocale = 0;
    bool connectedShapes = false;
    bool connectedOther = false;
    LONG autoA = 0;
    int autoBCalls = 0;
    DOUBLE rotated = 0;

private:
    // The value and target types are separate parameters, so the assignment may convert between
    // them.
    template <class T, class U>
    static HRESULT Store(const T& value, U* target)
    {
        if (target == nullptr)
            return E_POINTER;
        *target = value;
        return S_OK;
    }
    static HRESULT Copy(const std::wstring& text, BSTR* target)
    {
        if (target == nullptr)
            return E_POINTER;
        *target = SysAllocString(text.c_str());
        return S_OK;
    }

    std::atomic<ULONG> references{1};
};
