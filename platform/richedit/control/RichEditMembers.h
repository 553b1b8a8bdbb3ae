/*
 * Declares the functions that do the work behind the control's dispatch ids, all with the one
 * signature the dispatch table stores. Invoke looks up the table row, checks the argument count
 * and then calls the handler with the control and the call. A handler takes its arguments from the
 * call, puts its results back there and reports success through its HRESULT. As free functions the
 * handlers keep no object state of their own; what must last between calls belongs to the control.
 */
#pragma once
// The handlers of the control's members, by group; the dispatch table lists them.

#include "platform/richedit/control/RichEditCall.h"
#include "platform/richedit/control/RichEditControl.h"

#include <QColor>

namespace rux::richedit {

// 0x00BBGGRR colours of the callers and Qt's colours.
QColor ColorOfRef(LONG colour);
// Red sits in the lowest byte: pure red is 0x000000FF and pure blue 0x00FF0000.
LONG RefOfColor(const QColor& colour);

namespace members {
// Text and state.
HRESULT Created(RichEditControl& control, RichEditCall& call);
// Serves both reading and writing: the table allows no argument or one, and a put's value counts
// as an argument.
HRESULT Text(RichEditControl& control, RichEditCall& call);
HRESULT DataFormat(RichEditControl& control, RichEditCall& call);
HRESULT HasText(RichEditControl& control, RichEditCall& call);
HRESULT Initialize(RichEditControl& control, RichEditCall& call);
HRESULT MultipleTasks(RichEditControl& control, RichEditCall& call);
// Caret and positions.
HRESULT CaretPosition(RichEditControl& control, RichEditCall& call);
HRESULT LinePosition(RichEditControl& control, RichEditCall& call);
HRESULT CaretOffset(RichEditControl& control, RichEditCall& call);
HRESULT SetCaretOffset(RichEditControl& control, RichEditCall& call);
// Fonts and colours.
HRESULT FontAt(RichEditControl& control, RichEditCall& call);
HRESULT SetFontName(RichEditControl& control, RichEditCall& call);
HRESULT SetFontSize(RichEditControl& control, RichEditCall& call);
HRESULT SetTextColor(RichEditControl& control, RichEditCall& call);
HRESULT SetBackColor(RichEditControl& control, RichEditCall& call);
HRESULT AddFont(RichEditControl& control, RichEditCall& call);
HRESULT ColorsAt(RichEditControl& control, RichEditCall& call);
// Inserting.
HRESULT InsertText(RichEditControl& control, RichEditCall& call);
HRESULT InsertRtf(RichEditControl& control, RichEditCall& call);
HRESULT InsertPicture(RichEditControl& control, RichEditCall& call);
// Links and the selection.
HRESULT LinkAtCaret(RichEditControl& control, RichEditCall& call);
// Succeeds without touching the document.
HRESULT BeginLink(RichEditControl& control, RichEditCall& call);
HRESULT InsertLink(RichEditControl& control, RichEditCall& call);
HRESULT SelectionLength(RichEditControl& control, RichEditCall& call);
// The second argument is optional and caps the number of characters returned.
HRESULT SelectionText(RichEditControl& control, RichEditCall& call);
// Commands.
HRESULT RunCommand(RichEditControl& control, RichEditCall& call);
// Also serves the ModuleEnabled id. The function of the same name outside this namespace takes a
// command code and returns a bool.
HRESULT CommandEnabled(RichEditControl& control, RichEditCall& call);
HRESULT CommandChecked(RichEditControl& control, RichEditCall& call);
HRESULT OpenFile(RichEditControl& control, RichEditCall& call);
HRESULT SaveFile(RichEditControl& control, RichEditCall& call);
// Pages and printing.
HRESULT PageInfo(RichEditControl& control, RichEditCall& call);
HRESULT ShowPage(RichEditControl& control, RichEditCall& call);
HRESULT Repaginate(RichEditControl& control, RichEditCall& call);
HRESULT SetPrinter(RichEditControl& control, RichEditCall& call);
HRESULT SetPaper(RichEditControl& control, RichEditCall& call);
HRESULT Print(RichEditControl& control, RichEditCall& call);
HRESULT Zoom(RichEditControl& control, RichEditCall& call);
HRESULT PrintToFile(RichEditControl& control, RichEditCall& call);
} // namespace members

} // namespace rux::richedit
