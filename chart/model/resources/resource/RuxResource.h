#pragma once
// One resource of the document: a person or thing that tasks are assigned to,
// with a name, a cost rate per unit, a load, contact texts, four user fields,
// a working-time calendar, an attribute map and its employment records.
//
// While the resource is in its collection's list (attached, ID not -1) every
// change a caller makes is recorded as an undo unit, which stores the value
// through the plain stores below and announces it with NotifyModified. A
// detached resource - not yet or no longer in the list, or the collection's
// unassigned resource - takes every value at once, without undo or event.

#include "chart/model/attributes/RuxAttributes.h"
#include "chart/model/pool/RuxEmployments.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <array>
#include <string_view>

namespace rux::model {

class RuxResources;

class RuxResource : public ComObject<DispatchImpl<IResource>> {
public:
    static constexpr LONG UserFieldCount = 4;

    // A detached resource with unit "flat", load 100 and no calendar; throws std::bad_alloc.
    RuxResource();

    HRESULT get_ID(LONG* id) override;
    HRESULT get_Name(BSTR* name) override;
    HRESULT put_Name(BSTR name) override;
    HRESULT get_Cost(DOUBLE* cost) override;
    HRESULT put_Cost(DOUBLE cost) override;
    HRESULT get_Load(LONG* load) override;
    HRESULT put_Load(LONG load) override;
    HRESULT get_Unit(BSTR* unit) override;
    // An empty unit compares as the translation of "sFlat"; the text given is what is stored.
    HRESULT put_Unit(BSTR unit) override;
    HRESULT get_EMail(BSTR* email) override;
    HRESULT put_EMail(BSTR email) override;
    HRESULT get_Group(BSTR* group) override;
    HRESULT put_Group(BSTR group) override;
    HRESULT get_Code(BSTR* code) override;
    HRESULT put_Code(BSTR code) override;
    // E_POINTER for an index outside 0..3 or a null out pointer.
    HRESULT get_UserField(LONG index, BSTR* value) override;
    // Attached: always recorded (the unit checks the index); detached: E_FAIL outside 0..3.
    HRESULT put_UserField(LONG index, BSTR value) override;
    // The collection that made the resource; null and E_FAIL once that collection is gone.
    HRESULT get_Resources(IResources** resources) override;
    // Null and E_FAIL while the resource is detached.
    HRESULT get_Attributes(IAttributes** attributes) override;
    HRESULT get_Employments(IEmployments** employments) override;
    // S_FALSE and a null calendar when the resource has none.
    HRESULT get_Calendar(ICalendar** calendar) override;
    // Detached: stored at once. Attached: recorded by the calendar's GUID, and a null
    // calendar as "no calendar", inside the transaction "ucModifyResource".
    HRESULT put_Calendar(ICalendar* calendar) override;

    // Place in the collection.
    LONG Id() const noexcept { return id_; }
    void SetId(LONG id) noexcept { id_ = id; }
    RuxResources* Owner() const noexcept { return owner_; }
    void SetOwner(RuxResources* owner) noexcept { owner_ = owner; }
    // Set once the resource has left the list; it never comes back (undo makes a new one).
    bool IsRemoved() const noexcept { return removed_; }
    void MarkRemoved() noexcept { removed_ = true; }

    RuxEmployments& Employments() noexcept { return *employments_; }
    RuxAttributes& AttributeMap() noexcept { return *attributes_; }
    BSTR Name() const noexcept { return name_; }
    // The cost unit as stored; empty for a null text.
    std::wstring_view Unit() const noexcept
    {
        return unit_ ? std::wstring_view(unit_, unit_.Length()) : std::wstring_view();
    }
    ICalendar* Calendar() const noexcept { return calendar_; }
    // The hours per cost unit of the resource's unit, as the model's context gives them; kept with the
    // resource until its unit or the parameter map changes, since task costs ask for them per assignment.
    double HoursPerCostUnit() const noexcept;
    DOUBLE Cost() const noexcept { return cost_; }
    LONG Load() const noexcept { return load_; }
    BSTR UserField(LONG index) const noexcept { return userFields_[static_cast<std::size_t>(index)]; }
    // The text property of an rpName, rpUnit, rpMail, rpGroup or rpCode bit; null for other bits.
    CComBSTR* TextProperty(LONG bit) noexcept;

    // Plain stores for the undo units and the collection: no undo, no event.
    void StoreText(LONG bit, BSTR text);
    void StoreCost(DOUBLE cost) noexcept { cost_ = cost; }
    void StoreLoad(LONG load) noexcept { load_ = load; }
    // E_INVALIDARG outside 0..3.
    HRESULT StoreUserField(LONG index, BSTR text);
    void StoreCalendar(ICalendar* calendar) noexcept { calendar_ = calendar; }

    // Tells the chart control that the properties in bits (RuxResourceProperty) changed; counted as a
    // change of the model.
    void NotifyModified(LONG bits);

private:
    bool IsAttached() const noexcept { return id_ != -1 && owner_ != nullptr; }
    HRESULT PutText(RuxResourceProperty bit, BSTR text, BSTR comparedText);
    template <class T>
    HRESULT PutNumber(RuxResourceProperty bit, T& property, T value, const CComVariant& recorded);
    HRESULT RecordChange(RuxResourceProperty bit, const VARIANT& value);

    CComPtr<ICalendar> calendar_;
    CComPtr<RuxEmployments> employments_;
    CComPtr<RuxAttributes> attributes_;
    LONG id_ = -1;
    CComBSTR name_;
    CComBSTR unit_;
    CComBSTR email_;
    CComBSTR code_;
    CComBSTR group_;
    std::array<CComBSTR, UserFieldCount> userFields_;
    DOUBLE cost_ = 0;
    mutable double unitHours_ = 0;
    // The parameter map's change count unitHours_ were read at; 0, which the map never has, when not read.
    mutable unsigned long long unitHoursReadAt_ = 0;
    LONG load_ = 100;
    RuxResources* owner_ = nullptr;
    bool removed_ = false;
};

} // namespace rux::model
