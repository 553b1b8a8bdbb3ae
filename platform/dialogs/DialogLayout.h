#pragma once
// Where template controls stand in pixels: anchored controls follow the
// dialog's growth, and a dialog whose translated captions are wider than their
// controls is widened as a whole so that they fit.

#include "platform/dialogs/DialogTemplate.h"

#include <QRect>
#include <QSize>

#include <vector>

namespace rux::dialogs {

// The control's rectangle once the client area grew from baseClient to client;
// a client smaller than the base moves nothing back past the base.
QRect AnchoredRect(const QRect& base, const Anchor& anchor, const QSize& baseClient, const QSize& client);

// One caption to fit: the width it needs in pixels and the width it has.
struct CaptionFit {
    int needed = 0;
    int available = 0;
};

// The factor, from 1 up to maxStretch, by which the dialog's widths grow so
// that every caption fits.
double HorizontalStretch(const std::vector<CaptionFit>& captions, double maxStretch = 1.6);

// Scales a rectangle's horizontal place and width by the stretch.
QRect StretchRect(const QRect& rect, double stretch);

} // namespace rux::dialogs
