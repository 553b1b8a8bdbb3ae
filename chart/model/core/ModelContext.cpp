#include "chart/model/core/ModelContext.h"

#include "platform/oleaut/text/ComBstr.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rux::model {

namespace {

struct Slots {
    ITransactionEvents* transactionEvents = nullptr;
    RuxTaskTree* taskTree = nullptr;
    IParametersMap* parameters = nullptr;
    // Moves with every change of the map or of which map is published; the
    // hours were read at hoursReadAt.
    unsigned long long parametersChanges = 1;
    unsigned long long hoursReadAt = 0;
    common::HoursPerUnit hours;
    // The map's answers per cost unit name, read at costUnitsReadAt.
    std::map<std::wstring, double, std::less<>> costUnitHours;
    unsigned long long costUnitsReadAt = 0;
    LONG defaultDurationUnit = duDay;
    CComPtr<ICalendar> defaultCalendar;
    unsigned long long changeCount = 0;
    unsigned long long linkChangeCount = 0;
    // The last change that was not a task's own or a step's.
    unsigned long long lastOtherChange = 0;
    // The task changes counted after recordStart, in order.
    std::vector<std::pair<unsigned long long, ITask*>> taskChanges;
    unsigned long long recordStart = 0;
};

// Enough for the tasks of any one operation; a view that fell further behind works everything out again.
constexpr std::size_t kTaskChangesKept = 1 << 16;

// Never destroyed: a calendar still set at exit must not be released after
// the objects it relies on are gone.
Slots& TheSlots() noexcept
{
    static Slots* slots = new Slots;
    return *slots;
}

template <class T>
void Withdraw(T*& slot, T* owner) noexcept
{
    if (slot == owner)
        slot = nullptr;
}

} // namespace

ITransactionEvents* ModelContext::TransactionEvents() noexcept
{
    return TheSlots().transactionEvents;
}
void ModelContext::PublishTransactionEvents(ITransactionEvents* events) noexcept
{
    TheSlots().transactionEvents = events;
}
void ModelContext::WithdrawTransactionEvents(ITransactionEvents* events) noexcept
{
    Withdraw(TheSlots().transactionEvents, events);
}

RuxTaskTree* ModelContext::CurrentTaskTree() noexcept
{
    return TheSlots().taskTree;
}
void ModelContext::PublishTaskTree(RuxTaskTree* tree) noexcept
{
    TheSlots().taskTree = tree;
}
void ModelContext::WithdrawTaskTree(RuxTaskTree* tree) noexcept
{
    Withdraw(TheSlots().taskTree, tree);
}

IParametersMap* ModelContext::ParametersMap() noexcept
{
    return TheSlots().parameters;
}
void ModelContext::PublishParametersMap(IParametersMap* parameters) noexcept
{
    TheSlots().parameters = parameters;
    NoteParametersChange();
    NoteChange();
}
void ModelContext::WithdrawParametersMap(IParametersMap* parameters) noexcept
{
    Withdraw(TheSlots().parameters, parameters);
    NoteParametersChange();
    NoteChange();
}
common::HoursPerUnit ModelContext::WorkingHoursPerUnit()
{
    Slots& slots = TheSlots();
    if (slots.hoursReadAt != slots.parametersChanges) {
        slots.hours = common::ReadHoursPerUnit(slots.parameters);
        slots.hoursReadAt = slots.parametersChanges;
    }
    return slots.hours;
}
double ModelContext::HoursPerCostUnit(std::wstring_view unit) noexcept
{
    Slots& slots = TheSlots();
    if (slots.costUnitsReadAt != slots.parametersChanges) {
        slots.costUnitHours.clear();
        slots.costUnitsReadAt = slots.parametersChanges;
    }
    if (const auto kept = slots.costUnitHours.find(unit); kept != slots.costUnitHours.end())
        return kept->second;
    if (slots.parameters == nullptr)
        return 0;
    CComBSTR name(unit);
    double hours = 0;
    if (!name || FAILED(slots.parameters->GetParameter(name, &hours)))
        return 0;
    // A document names only a few units; a bounded cache keeps an odd one from growing it.
    constexpr std::size_t kCostUnitsKept = 256;
    try {
        if (slots.costUnitHours.size() >= kCostUnitsKept)
            slots.costUnitHours.clear();
        slots.costUnitHours.emplace(unit, hours);
    } catch (...) {
        // Not kept: asked of the map again next time.
    }
    return hours;
}
void ModelContext::NoteParametersChange() noexcept
{
    ++TheSlots().parametersChanges;
}
unsigned long long ModelContext::ParametersChanges() noexcept
{
    return TheSlots().parametersChanges;
}

LONG ModelContext::DefaultDurationUnit() noexcept
{
    return TheSlots().defaultDurationUnit;
}
void ModelContext::SetDefaultDurationUnit(LONG unit) noexcept
{
    TheSlots().defaultDurationUnit = unit;
}

CComPtr<ICalendar> ModelContext::DefaultCalendar() noexcept
{
    return TheSlots().defaultCalendar;
}
ICalendar* ModelContext::DefaultCalendarPointer() noexcept
{
    return TheSlots().defaultCalendar;
}
void ModelContext::SetDefaultCalendar(ICalendar* calendar) noexcept
{
    TheSlots().defaultCalendar = calendar;
    NoteChange();
}

unsigned long long ModelContext::ChangeCount() noexcept
{
    return TheSlots().changeCount;
}
unsigned long long ModelContext::OtherChangeCount() noexcept
{
    return TheSlots().lastOtherChange;
}
void ModelContext::NoteChange() noexcept
{
    Slots& slots = TheSlots();
    slots.lastOtherChange = ++slots.changeCount;
}

void ModelContext::NoteTaskChange(ITask* task) noexcept
{
    Slots& slots = TheSlots();
    const unsigned long long count = ++slots.changeCount;
    if (slots.taskChanges.size() >= kTaskChangesKept) {
        slots.taskChanges.clear();
        slots.recordStart = count - 1;
    }
    try {
        slots.taskChanges.emplace_back(count, task);
    } catch (...) {
        slots.taskChanges.clear();
        slots.recordStart = count;
    }
}

void ModelContext::NoteStepChange() noexcept
{
    ++TheSlots().changeCount;
}

bool ModelContext::VisitTaskChangesSince(unsigned long long since, const std::function<void(ITask*)>& visit)
{
    const Slots& slots = TheSlots();
    if (slots.lastOtherChange > since || slots.recordStart > since)
        return false;
    const auto first =
        std::upper_bound(slots.taskChanges.begin(), slots.taskChanges.end(), since,
                         [](unsigned long long count, const auto& entry) { return count < entry.first; });
    for (auto entry = first; entry != slots.taskChanges.end(); ++entry)
        visit(entry->second);
    return true;
}

unsigned long long ModelContext::LinkChangeCount() noexcept
{
    return TheSlots().linkChangeCount;
}
void ModelContext::NoteLinkChange() noexcept
{
    ++TheSlots().linkChangeCount;
    NoteChange();
}

} // namespace rux::model
