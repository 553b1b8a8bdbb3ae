/*
 * Creates the chart's GDI objects up front so that painting can select them without making its
 * own, and frees them at the end. The one exception to ownership is the label font, which may be a
 * stock object.
 */
#include "chart/control/ganttpane/painting/ChartDrawingTools.h"

#include <initializer_list>

namespace rux::control {

// ownLabelFont reads label, which works because members are initialised in their order of
// declaration; label must stay declared before it.
ChartDrawingTools::ChartDrawingTools()
    : background(CreateSolidBrush(RGB(255, 255, 255))), shading{CreateSolidBrush(RGB(224, 224, 224)),
                                                                CreateSolidBrush(RGB(229, 233, 239)),
                                                                CreateSolidBrush(RGB(240, 245, 250))},
      periodLine(CreatePen(PS_SOLID, 1, RGB(128, 128, 128))), cellLine(CreatePen(PS_SOLID, 1, RGB(192, 192, 192))),
      projectMarker(CreatePen(PS_DOT, 1, RGB(0, 0, 255))), link(CreatePen(PS_SOLID, 1, RGB(128, 128, 255))),
      outline(CreatePen(PS_SOLID, 1, RGB(0, 0, 0))), darkBarProgress(CreateSolidBrush(RGB(192, 192, 192))),
      lightBarProgress(CreateSolidBrush(RGB(0, 0, 0))), groupBracket(CreatePen(PS_SOLID, 1, RGB(0, 0, 0))),
      milestone(CreatePen(PS_SOLID, 1, RGB(0, 0, 0))),
      label(CreateFontW(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg 2")),
      ownLabelFont(label != nullptr)
{
    // ownLabelFont is already false at this point, so the destructor leaves the stock font alone.
    if (!label)
        label = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

ChartDrawingTools::~ChartDrawingTools()
{
    // A new pen or brush member must be added to this list too, or its handle leaks. The casts
    // give the list one element type.
    for (HGDIOBJ object :
         {static_cast<HGDIOBJ>(background), static_cast<HGDIOBJ>(shading[0]), static_cast<HGDIOBJ>(shading[1]),
          static_cast<HGDIOBJ>(shading[2]), static_cast<HGDIOBJ>(periodLine), static_cast<HGDIOBJ>(cellLine),
          static_cast<HGDIOBJ>(projectMarker), static_cast<HGDIOBJ>(link), static_cast<HGDIOBJ>(outline),
          static_cast<HGDIOBJ>(darkBarProgress), static_cast<HGDIOBJ>(lightBarProgress),
          static_cast<HGDIOBJ>(groupBracket), static_cast<HGDIOBJ>(milestone)})
        DeleteObject(object);
    if (ownLabelFont)
        DeleteObject(label);
}

} // namespace rux::control
