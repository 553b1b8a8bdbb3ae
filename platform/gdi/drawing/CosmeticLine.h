#pragma once
// One-pixel lines as GDI draws them: every pixel from the first point on, the
// last point left out, dashes counted in pixels along the line and carried from
// one segment to the next. Qt's own line drawing differs at the ends.

#include <QColor>
#include <QPainter>
#include <QPolygon>

#include <vector>

namespace rux::gdi {

class CosmeticLine {
public:
    // dashes: lengths of drawn and skipped runs in turn; empty for a solid line.
    CosmeticLine(QPainter& painter, QColor color, std::vector<int> dashes);
    ~CosmeticLine();
    CosmeticLine(const CosmeticLine&) = delete;
    CosmeticLine& operator=(const CosmeticLine&) = delete;

    void Draw(QPoint from, QPoint to);

private:
    bool DashIsOn();
    void Plot(int x, int y);
    void Flush();

    QPainter& painter_;
    QColor color_;
    std::vector<int> dashes_;
    std::size_t dash_ = 0;
    int dashLeft_ = 0;
    QPolygon points_;
};

} // namespace rux::gdi
