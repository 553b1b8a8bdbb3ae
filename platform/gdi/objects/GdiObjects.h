#pragma once
// The pens, brushes, fonts and regions behind their handles. Each keeps the
// description it was made from, which GetObjectW reports, and what Qt draws with.

#include "platform/base/HandleTable.h"
#include "platform/gdi/objects/GdiTypes.h"

#include <QFont>
#include <QPen>
#include <QRegion>

#include <optional>
#include <vector>

namespace rux::gdi {

class GdiPen : public win::HandleObject {
public:
    GdiPen(int style, int width, COLORREF color) : style_(style), width_(width), color_(color) {}
    win::HandleKind Kind() const override { return win::HandleKind::Pen; }

    bool IsNull() const { return style_ == PS_NULL; }
    // A width of 0 or 1 draws one device pixel wide, whatever the device.
    bool IsCosmetic() const { return width_ <= 1; }
    QColor Color() const;
    // Lengths of drawn and skipped runs in turn, in pixels for cosmetic pens; empty for solid pens.
    std::vector<int> Dashes() const;
    QPen ToQPen() const;

private:
    int style_;
    int width_;
    COLORREF color_;
};

class GdiBrush : public win::HandleObject {
public:
    // A solid brush of a colour, or the hollow brush that paints nothing.
    explicit GdiBrush(std::optional<COLORREF> color) : color_(color) {}
    win::HandleKind Kind() const override { return win::HandleKind::Brush; }

    bool IsNull() const { return !color_; }
    QBrush ToQBrush() const;

private:
    std::optional<COLORREF> color_;
};

class GdiFont : public win::HandleObject {
public:
    explicit GdiFont(const LOGFONTW& description) : description_(description) {}
    win::HandleKind Kind() const override { return win::HandleKind::Font; }

    const LOGFONTW& Description() const { return description_; }
    // The Qt font, made at each call: fonts need the GUI application, and a font
    // kept by a handle that outlives the application must not hold Qt's font engines.
    QFont ToQFont() const;

private:
    LOGFONTW description_;
};

class GdiRegion : public win::HandleObject {
public:
    explicit GdiRegion(QRegion region) : region_(std::move(region)) {}
    win::HandleKind Kind() const override { return win::HandleKind::Region; }

    const QRegion& Region() const { return region_; }

private:
    QRegion region_;
};

// A COLORREF as a Qt colour.
QColor ToQColor(COLORREF color);

} // namespace rux::gdi
