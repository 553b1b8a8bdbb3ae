#pragma once
// Binding the project view to its sheet as documents are opened, created, saved
// and closed. The sheet is the one whose "ProgID" attribute is "Taskscope".

#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

// Binds the first sheet tagged as the project view, or creates one; sets it up and fills it. A repeated
// notification of the document the bound sheet was filled for (the same file, the same sheet) leaves the
// rows as they are: the task events have kept them up to date since.
HRESULT OnFileOpen(SheetContext& context, const wchar_t* fileName = nullptr);
HRESULT OnCreateNewDocument(SheetContext& context);
HRESULT OnFileSave(SheetContext& context);
// Deletes the sheet from the document before the document closes.
HRESULT OnFileClose(SheetContext& context);
HRESULT OnResetCaptionCells(SheetContext& context);
// Lets the sheet go: the sink leaves it and it is deleted from the document.
HRESULT ReleaseSheet(SheetContext& context, bool deleteFromDocument);

} // namespace rux::taskscope
