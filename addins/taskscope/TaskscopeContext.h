#pragma once
// What the project view's add-in object holds while connected, shared by its
// connection, its command and the sheet half (binding, filling, tree): the
// host's objects, the bound sheet with its event sink and rows, the view
// options and the cell pictures. Interface pointers are null when absent.

#include "addins/skeleton/EventSink.h"
#include "addins/taskscope/formatting/CellPictures.h"
#include "addins/taskscope/formatting/DurationTexts.h"
#include "addins/taskscope/formatting/ViewOptions.h"
#include "addins/taskscope/rows/RowList.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::taskscope {

// The sheet attribute that marks the project view's sheet, compared exactly.
inline constexpr const wchar_t* kTaskscopeTag = L"Taskscope";

struct TaskscopeContext {
    CComPtr<IApplication> application;
    CComPtr<IDocumentData> document;
    CComPtr<ITaskTree> taskTree;
    CComPtr<IGrids> sheets;
    CComPtr<IFields> fields;

    // The bound project-view sheet (null when none) and the sink of its events.
    CComPtr<IGrid> sheet;
    LONG sheetId = -1;
    rux::addin::EventSink<_IGridEvents> sheetEvents;
    CComBSTR sheetName; // the translation of "sProjectPage"

    RowList rows;
    LONG nextRow = -1; // the sheet row the next filled task goes to; -1 before a fill

    ViewOptions options;
    DurationUnitNames unitNames;
    CellPictures pictures;
    bool documentOpen = false;
};

} // namespace rux::taskscope
