#pragma once
// Makes tasks from the rows of a sheet: one task per row from row 1 down to
// the sheet's last row or the first row without a name, nested by the names'
// indentation, with the mapped fields set; then the predecessor references
// are linked through a map from workbook rows to the tasks made from them.
// No undo transaction is opened: every edit is a step of its own.

#include "app/options/excelimport/ImportColumns.h"
#include "app/options/excelimport/TaskNesting.h"
#include "app/options/excelimport/TaskRowReader.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <map>
#include <optional>
#include <string>

namespace rux::excelimport {

// The cells the import reads.
class RowSource {
public:
    virtual ~RowSource() = default;
    // The last row that may hold a task.
    virtual LONG LastRow() = 0;
    // The cell's text.
    virtual std::wstring Text(LONG col, LONG row) = 0;
    // The cell's text as typed, not as a number would show it (percent done).
    virtual std::wstring TypedText(LONG col, LONG row) = 0;
    // The cell as a date; none for a cell that does not read as one.
    virtual std::optional<DATE> Date(LONG col, LONG row) = 0;
};

struct ImportTargets {
    CComPtr<ITaskTree> tree;
    CComPtr<IResources> resources;
    CComPtr<IParametersMap> parameters; // hours per unit for durations; defaults without one
    RuxDurationUnit defaultUnit = duDay;
};

class TaskImporter {
public:
    TaskImporter(ImportTargets targets, RowWords words, std::wstring flatUnit);
    virtual ~TaskImporter() = default;

    // The number of tasks made.
    LONG Import(RowSource& rows, const ImportColumns& columns);

    // Workbook row to the identifier of the task made from it.
    const std::map<LONG, LONG>& TaskOfRow() const { return taskOfRow_; }

protected:
    // Appends a task under the parent; a row whose task is refused is passed over.
    virtual HRESULT AddTask(LONG parent, const std::wstring& name, ITask** task);

private:
    void SetFields(ITask* task, RowSource& rows, const ImportColumns& columns, LONG row);
    void SetResources(ITask* task, const std::wstring& text);
    CComPtr<IResource> ResourceNamed(const std::wstring& name);
    void LinkPredecessors(RowSource& rows, LONG column);

    ImportTargets targets_;
    RowWords words_;
    std::wstring flatUnit_;
    std::map<LONG, LONG> taskOfRow_;
};

} // namespace rux::excelimport
