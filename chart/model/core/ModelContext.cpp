#include "ModelContext.h"

namespace {

struct Slots {
    ITransactionEvents* transactionEvents = nullptr;
    RuxTaskTree* taskTree = nullptr;
    IParametersMap* parameters = nullptr;
    LONG defaultDurationUnit = duDay;
    CComPtr<ICalendar> defaultCalendar;
    unsigned long long changeCount = 0;
    unsigned long long linkChangeCount = 0;
};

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

ITransactionEvents* ModelContext::TransactionEvents() noexcept { return TheSlots().transactionEvents; }
void ModelContext::PublishTransactionEvents(ITransactionEvents* events) noexcept
{
    TheSlots().transactionEvents = events;
}
void ModelContext::WithdrawTransactionEvents(ITransactionEvents* events) noexcept
{
    Withdraw(TheSlots().transactionEvents, events);
}

RuxTaskTree* ModelContext::CurrentTaskTree() noexcept { return TheSlots().taskTree; }
void ModelContext::PublishTaskTree(RuxTaskTree* tree) noexcept { TheSlots().taskTree = tree; }
void ModelContext::WithdrawTaskTree(RuxTaskTree* tree) noexcept { Withdraw(TheSlots().taskTree, tree); }

IParametersMap* ModelContext::ParametersMap() noexcept { return TheSlots().parameters; }
void ModelContext::PublishParametersMap(IParametersMap* parameters) noexcept
{
    TheSlots().parameters = parameters;
    NoteChange();
}
void ModelContext::WithdrawParametersMap(IParametersMap* parameters) noexcept
{
    Withdraw(TheSlots().parameters, parameters);
    NoteChange();
}

LONG ModelContext::DefaultDurationUnit() noexcept { return TheSlots().defaultDurationUnit; }
void ModelContext::SetDefaultDurationUnit(LONG unit) noexcept { TheSlots().defaultDurationUnit = unit; }

CComPtr<ICalendar> ModelContext::DefaultCalendar() noexcept { return TheSlots().defaultCalendar; }
void ModelContext::SetDefaultCalendar(ICalendar* calendar) noexcept
{
    TheSlots().defaultCalendar = calendar;
    NoteChange();
}

unsigned long long ModelContext::ChangeCount() noexcept { return TheSlots().changeCount; }
void ModelContext::NoteChange() noexcept { ++TheSlots().changeCount; }

unsigned long long ModelContext::LinkChangeCount() noexcept { return TheSlots().linkChangeCount; }
void ModelContext::NoteLinkChange() noexcept
{
    ++TheSlots().linkChangeCount;
    NoteChange();
}
