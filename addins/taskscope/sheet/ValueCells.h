#pragma once
// The value cells of a task row, made by the add-in's value formatting: what the
// sheet filling asks of it.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <string>

namespace rux::taskscope {

class ValueCells {
public:
    virtual ~ValueCells() = default;
    // At sheet set-up: pictures, unit names and view options are read again.
    virtual void Prepare() = 0;
    virtual std::wstring FormatDuration(double days, RuxDurationUnit unit) = 0;
    virtual std::wstring FormatTaskDate(DATE date) = 0;
    virtual HRESULT SetPercentDoneCell(ITask* task, LONG row) = 0;
    // The percent cell of a task whose last shown subtask is leaving (still in the tree while the
    // row is written): filled as for a task without subtasks.
    virtual HRESULT SetLeafPercentDoneCell(ITask* task, LONG row) = 0;
    virtual HRESULT SetPriorityCell(ITask* task, LONG row) = 0;
    virtual HRESULT SetCostCell(ITask* task, LONG row) = 0;
    virtual HRESULT SetNoteCell(ITask* task, LONG row) = 0;
    virtual HRESULT SetAttachmentCell(ITask* task, LONG row) = 0;
};

} // namespace rux::taskscope
