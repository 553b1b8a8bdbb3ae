/*
 * Turns two of the chart control's font settings into Qt character formats. Each is read on its
 * own, so one that cannot be read leaves the other intact.
 */
#include "app/taskui/printnotes/PrintNotesFonts.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/gdi/objects/GdiObjects.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QFont>

namespace rux::printnotes {

namespace {

QTextCharFormat ReadFont(IGanttChartControl* chart, LONG index)
{
    QTextCharFormat format;
    CComBSTR face;
    LONG size = 0, background = 0, text = 0;
    VARIANT_BOOL bold = VARIANT_FALSE, italic = VARIANT_FALSE;
    // On a missing chart or a failed call the format goes back with no property set, so the
    // document's defaults apply.
    if (chart == nullptr || FAILED(chart->GetSettingsFont(index, &face, &size, &background, &text, &bold, &italic)))
        return format;
    // An empty face or a size of 0 or less is left unset, while weight, slant and colours are set
    // in either case.
    if (face && face.Length() > 0)
        format.setFontFamilies({QString::fromWCharArray(face, int(face.Length()))});
    if (size > 0)
        format.setFontPointSize(double(size));
    format.setFontWeight(bold == VARIANT_TRUE ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic == VARIANT_TRUE);
    format.setForeground(gdi::ToQColor(COLORREF(text)));
    format.setBackground(gdi::ToQColor(COLORREF(background)));
    return format;
}

} // namespace

PrintNotesFonts ReadPrintNotesFonts(IGanttChartControl* chart)
{
    return {ReadFont(chart, kTaskNotesTitleFont), ReadFont(chart, kTaskNotesFont)};
}

} // namespace rux::printnotes
