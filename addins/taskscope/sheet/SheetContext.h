#pragma once
// What the project view keeps of its document and sheet: the host's objects, the
// bound sheet, the rows, the two row fonts and the ink pictures.

#include "addins/taskscope/sheet/InkNames.h"
#include "addins/taskscope/sheet/ValueCells.h"
#include "addins/taskscope/tree/RowList.h"
#include "addins/taskscope/tree/TreeView.h"

#include <map>
#include <string>

namespace rux::taskscope {

struct TaskFont {
    std::wstring name;
    float size = 0;
    OLE_COLOR back = 0;
    OLE_COLOR fore = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

bool SameTaskFont(const TaskFont& first, const TaskFont& second);

// Advises and unadvises the add-in's sheet sink on a sheet.
class SheetSinkLink {
public:
    virtual ~SheetSinkLink() = default;
    virtual HRESULT Advise(IGrid* sheet) = 0;
    virtual HRESULT Unadvise(IGrid* sheet) = 0;
};

struct SheetContext {
    CComPtr<IDocumentData> document;
    CComPtr<ITaskTree> tree;
    CComPtr<IGrids> grids;
    CComPtr<IFields> fields;
    CComPtr<IGrid> sheet;
    LONG sheetId = -1;
    LONG nextRow = -1;
    bool documentOpen = false;
    bool sortable = false;
    // The translated name given to the sheet.
    std::wstring sheetName;
    RowList rows;
    // Column identifier to the field number whose caption it shows.
    std::map<std::wstring, LONG> columnFields;
    TaskFont groupFont;
    TaskFont taskFont;
    InkNames inkNames;
    // The main window, whose pixels per inch size the rows of ink names.
    HWND mainWindow = nullptr;
    ValueCells* cells = nullptr;
    SheetSinkLink* sinkLink = nullptr;

    TreeView Tree() { return TreeView{sheet, tree, rows}; }
};

} // namespace rux::taskscope
