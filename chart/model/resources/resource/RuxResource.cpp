/*
 * Holds a resource's values and decides, for each setter, whether to store at once or go through
 * the undo history. A setter first compares with the present value and, for texts and numbers,
 * returns S_OK when nothing changes. A detached resource then writes its field directly, while an
 * attached one hands a unit to RuxUndoManager that names the resource by collection reference and
 * ID. The Store methods are the way back in for such units, and NotifyModified passes the change
 * on to the collection's sink.
 */
#include "chart/model/resources/resource/RuxResource.h"

#include "chart/model/core/BstrCopy.h"
#include "chart/model/core/IResourcesSink.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/OutParameters.h"
#include "chart/model/core/VariantValues.h"
#include "chart/model/resources/resource/CallResults.h"
#include "chart/model/resources/resource/RuxResources.h"
#include "chart/model/resources/resource/ucModifyResource.h"
#include "chart/model/resources/resource/ucModifyResourceUserPropery.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "chart/model/undo/UndoTransactionScope.h"
#include "common/settings/Translator.h"
#include "platform/oleaut/text/VarCompare.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <cmath>
#include <memory>
#include <new>

using rux::common::Translator;

namespace rux::model {

namespace {

HRESULT CopyText(const CComBSTR& text, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = CopyOfBstr(text).Detach();
    return S_OK;
}

bool SameText(BSTR left, BSTR right)
{
    // VarBstrCmp treats a null BSTR and an empty one as equal, so putting an empty text over a
    // null one counts as unchanged.
    return VarBstrCmp(left, right, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
}

bool IsUserFieldIndex(LONG index)
{
    return index >= 0 && index < RuxResource::UserFieldCount;
}

} // namespace

RuxResource::RuxResource()
    : employments_(MakeComObject<RuxEmployments>()), attributes_(RuxAttributes::Create()), unit_(L"flat")
{
    // The string holder does not throw by itself when its allocation fails, so a null unit is
    // checked here along with the two objects.
    if (!employments_ || !attributes_ || !unit_)
        throw std::bad_alloc();
}

CComBSTR* RuxResource::TextProperty(LONG bit) noexcept
{
    switch (bit) {
    case rpName: return std::addressof(name_);
    case rpUnit: return std::addressof(unit_);
    case rpMail: return std::addressof(email_);
    case rpGroup: return std::addressof(group_);
    case rpCode: return std::addressof(code_);
    default: return nullptr;
    }
}

void RuxResource::StoreText(LONG bit, BSTR text)
{
    // A listed resource's collection finds it by name.
    if (bit == rpName && IsAttached()) {
        // The old name is copied before it is overwritten because NoteRename needs both the old
        // and the new one.
        const CComBSTR previous = CopyOfBstr(name_);
        name_ = CopyOfBstr(text);
        owner_->NoteRename(id_, previous, name_);
        return;
    }
    // Zero marks the cached hours as unread, so the next HoursPerCostUnit call asks the context
    // again with the new unit.
    if (bit == rpUnit)
        unitHoursReadAt_ = 0;
    if (CComBSTR* property = TextProperty(bit))
        *property = CopyOfBstr(text);
}

double RuxResource::HoursPerCostUnit() const noexcept
{
    // If the hours were read at change count 7 and the count is still 7, the kept value is
    // returned; at 8 they are read again and 8 is remembered.
    if (const unsigned long long changes = ModelContext::ParametersChanges(); unitHoursReadAt_ != changes) {
        unitHours_ = ModelContext::HoursPerCostUnit(Unit());
        unitHoursReadAt_ = changes;
    }
    return unitHours_;
}

HRESULT RuxResource::StoreUserField(LONG index, BSTR text)
{
    if (!IsUserFieldIndex(index))
        return E_INVALIDARG;
    userFields_[static_cast<std::size_t>(index)] = CopyOfBstr(text);
    return S_OK;
}

// Every edit of a resource reports itself here. A task with that resource
// alone works by its calendar, and tasks show its name: not one task's change.
void RuxResource::NotifyModified(LONG bits)
{
    // Counted even for a resource without an owner; only the event needs a collection and its
    // sink.
    ModelContext::NoteChange();
    if (owner_ != nullptr)
        if (IResourcesSink* sink = owner_->Sink())
            sink->OnResourceModify(this, bits);
}

HRESULT RuxResource::RecordChange(RuxResourceProperty bit, const VARIANT& value)
{
    // Dereferences owner_, so callers must have checked IsAttached first. The unit gets the ID
    // instead of this pointer, since undoing a removal makes a new resource object.
    return RuxUndoManager::Instance().Execute(std::make_unique<ucModifyResource>(owner_->Ref(), id_, bit, value));
}

// The text compared and the text stored are separate parameters because put_Unit compares an empty
// unit as its translated name; the other setters pass the same text twice.
HRESULT RuxResource::PutText(RuxResourceProperty bit, BSTR text, BSTR comparedText)
{
    CComBSTR& property = *TextProperty(bit);
    if (SameText(property, comparedText))
        return S_OK;
    if (!IsAttached()) {
        // This path writes the field without StoreText, so it has to drop the cached hours itself.
        if (bit == rpUnit)
            unitHoursReadAt_ = 0;
        property = CopyOfBstr(text);
        return S_OK;
    }
    return RecordChange(bit, TextVariant(text));
}

HRESULT RuxResource::get_ID(LONG* id)
{
    return WriteOut(id_, id);
}

HRESULT RuxResource::get_Name(BSTR* name)
{
    return CopyText(name_, name);
}

HRESULT RuxResource::put_Name(BSTR name)
{
    return PutText(rpName, name, name);
}

HRESULT RuxResource::get_Cost(DOUBLE* cost)
{
    return WriteOut(cost_, cost);
}

// The property reference serves the comparison and the detached store; when attached, the field is
// left alone here and the new value travels in the variant.
template <class T>
HRESULT RuxResource::PutNumber(RuxResourceProperty bit, T& property, T value, const CComVariant& recorded)
{
    if (value == property)
        return S_OK;
    if (!IsAttached()) {
        property = value;
        return S_OK;
    }
    return RecordChange(bit, recorded);
}

HRESULT RuxResource::put_Cost(DOUBLE cost)
{
    // Infinities and NaN are refused before the comparison; a NaN equals nothing, itself included,
    // so it would never count as unchanged.
    if (!std::isfinite(cost))
        return E_INVALIDARG;
    return PutNumber(rpCost, cost_, cost, CComVariant(cost));
}

HRESULT RuxResource::get_Load(LONG* load)
{
    return WriteOut(load_, load);
}

HRESULT RuxResource::put_Load(LONG load)
{
    return PutNumber(rpLoad, load_, load, CComVariant(static_cast<int>(load), VT_I4));
}

HRESULT RuxResource::get_Unit(BSTR* unit)
{
    return CopyText(unit_, unit);
}

HRESULT RuxResource::put_Unit(BSTR unit)
{
    // SysStringLen gives 0 for null as well, so null and empty both take the path below. There, a
    // unit that already equals the translated text stays as it is; with any other unit, such as
    // "hour", the empty text is stored.
    if (SysStringLen(unit) > 0)
        return PutText(rpUnit, unit, unit);
    CComBSTR flat(Translator::Translate(L"sFlat"));
    return PutText(rpUnit, unit, flat);
}

HRESULT RuxResource::get_EMail(BSTR* email)
{
    return CopyText(email_, email);
}

HRESULT RuxResource::put_EMail(BSTR email)
{
    return PutText(rpMail, email, email);
}

HRESULT RuxResource::get_Group(BSTR* group)
{
    return CopyText(group_, group);
}

HRESULT RuxResource::put_Group(BSTR group)
{
    return PutText(rpGroup, group, group);
}

HRESULT RuxResource::get_Code(BSTR* code)
{
    return CopyText(code_, code);
}

HRESULT RuxResource::put_Code(BSTR code)
{
    return PutText(rpCode, code, code);
}

HRESULT RuxResource::get_UserField(LONG index, BSTR* value)
{
    // Checked before the array is touched, because the index is used unchecked after this.
    if (!IsUserFieldIndex(index))
        return E_POINTER;
    return CopyText(userFields_[static_cast<std::size_t>(index)], value);
}

HRESULT RuxResource::put_UserField(LONG index, BSTR value)
{
    // As for the other texts, an unchanged value records no step and tells nobody.
    if (IsUserFieldIndex(index) && SameText(userFields_[static_cast<std::size_t>(index)], value))
        return S_OK;
    // A detached resource reports a bad index as E_FAIL, replacing the E_INVALIDARG of
    // StoreUserField.
    if (!IsAttached())
        return SUCCEEDED(StoreUserField(index, value)) ? S_OK : E_FAIL;
    return RuxUndoManager::Instance().Execute(
        std::make_unique<ucModifyResourceUserPropery>(owner_->Ref(), id_, index, value));
}

HRESULT RuxResource::get_Resources(IResources** resources)
{
    return HandOutHeld<IResources>(owner_, resources);
}

HRESULT RuxResource::get_Attributes(IAttributes** attributes)
{
    // The map exists from construction on, but it is handed out only while the resource has an ID.
    return HandOutHeld<IAttributes>(id_ != -1 ? attributes_.p : nullptr, attributes);
}

HRESULT RuxResource::get_Employments(IEmployments** employments)
{
    return HandOutCounted<IEmployments>(employments_, employments);
}

HRESULT RuxResource::get_Calendar(ICalendar** calendar)
{
    if (calendar == nullptr)
        return E_POINTER;
    *calendar = nullptr;
    if (!calendar_)
        return S_FALSE;
    return HandOutCounted<ICalendar>(calendar_, calendar);
}

HRESULT RuxResource::put_Calendar(ICalendar* calendar)
{
    if (!IsAttached()) {
        // The smart pointer takes its own reference and releases the calendar held before; null
        // clears it.
        calendar_ = calendar;
        return S_OK;
    }
    UndoTransactionScope transaction(L"ucModifyResource");
    CComBSTR guid;
    // For a null calendar the GUID text stays null, and that is what gets recorded; a calendar
    // whose GUID cannot be read ends the call before anything is recorded.
    if (calendar != nullptr)
        if (HRESULT hr = calendar->get_GUID(&guid); FAILED(hr))
            return hr;
    return RecordChange(rpCalendar, TextVariant(guid));
}

} // namespace rux::model
