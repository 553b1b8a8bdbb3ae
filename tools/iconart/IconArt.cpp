// iconart <resources/icons>: draws the program's own tool-bar icons as PNG
// pairs, "<name>.png" at 16 pixels and "<name>@2x.png" at 32, from the same
// shapes on a 16-unit grid, so both sizes stay sharp.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>
#include <map>

namespace {

// These colours are shared by the drawings below: ink for most outlines, paper for blank surfaces,
// the others for accents.
const QColor kInk(0x4a, 0x55, 0x60);
const QColor kPaper(0xfa, 0xfa, 0xfa);
const QColor kBlue(0x35, 0x84, 0xe4);
const QColor kGreen(0x2e, 0xa0, 0x4f);
const QColor kRed(0xe0, 0x1b, 0x24);
const QColor kAmber(0xf0, 0xa0, 0x00);
const QColor kFolder(0xe8, 0xb8, 0x4a);

using Draw = std::function<void(QPainter&)>;

// The width is in grid units and grows with the painter's scale: 1.0 is one pixel in the small
// picture and two in the large one.
QPen Line(const QColor& color, qreal width = 1.0)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Outlines sit on half units because a line one unit wide at 3.5 covers 3 to 4, a whole pixel at
// scale 1. The painter is left with the ink pen and the paper brush, which Template relies on.
void Page(QPainter& p, QRectF r = QRectF(3.5, 1.5, 9, 13))
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(Line(kInk));
    p.setBrush(kPaper);
    p.drawPath(path);
    // These two lines close the cut corner into a fold. For the default sheet they run from (9.5,
    // 1.5) down to (9.5, 4.5) and on to (12.5, 4.5).
    p.drawLine(QPointF(r.right() - 3, r.top()), QPointF(r.right() - 3, r.top() + 3));
    p.drawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.right(), r.top() + 3));
}

// Goes over the lower right corner, so it is drawn after the shape it marks. The disc reaches from
// 8.4 to 15.6 and so stays inside the 16 units. Without plus, the single bar reads as a minus.
void Badge(QPainter& p, const QColor& color, bool plus)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(12, 12), 3.6, 3.6);
    p.setPen(Line(Qt::white, 1.3));
    p.drawLine(QPointF(10.3, 12), QPointF(13.7, 12));
    if (plus)
        p.drawLine(QPointF(12, 10.3), QPointF(12, 13.7));
}

// The outline is a darker shade of the fill. Both stay set on the painter, so a caller that goes
// on drawing sets its own pen first.
void TaskBar(QPainter& p, QRectF r, const QColor& color)
{
    p.setPen(Line(color.darker(130)));
    p.setBrush(color);
    p.drawRoundedRect(r, 1, 1);
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color)
{
    p.setPen(Line(color, 1.6));
    p.drawLine(from, to);
    // The line starts at the tip, since setLength and setAngle keep the first point in place and
    // move the second. Both barbs therefore grow from the tip, 40 degrees to either side of the
    // shaft. For an arrow pointing up the shaft's angle is 270, which gives barbs at 310 and 230.
    const QLineF shaft(to, from);
    QLineF a = shaft;
    a.setLength(4);
    a.setAngle(shaft.angle() + 40);
    QLineF b = shaft;
    b.setLength(4);
    b.setAngle(shaft.angle() - 40);
    p.drawLine(a);
    p.drawLine(b);
}

void Lines(QPainter& p, qreal left, int count, qreal top = 3.5)
{
    p.setPen(Line(kInk));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * 3), QPointF(14.5, top + i * 3));
}

void Letter(QPainter& p, const QString& text, QFont::Weight weight, bool italic, bool underline)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels follows the painter's scale and not the screen's resolution, so the letter
    // is 12 pixels high in the small picture's terms and 24 in the large one's.
    font.setPixelSize(12);
    font.setWeight(weight);
    font.setItalic(italic);
    p.setFont(font);
    p.setPen(kInk);
    // The text box ends at 14, which leaves the row from 14 to 15 free for the underline.
    p.drawText(QRectF(0, 0, 16, 14), Qt::AlignCenter, text);
    if (underline) {
        p.setPen(Line(kInk));
        p.drawLine(QPointF(4.5, 14.5), QPointF(11.5, 14.5));
    }
}

// The back with its tab is drawn first, then a lighter front over its lower part with the same
// outline pen.
void Folder(QPainter& p)
{
    QPainterPath path;
    path.moveTo(1.5, 3.5);
    path.lineTo(6, 3.5);
    path.lineTo(7.5, 5);
    path.lineTo(14.5, 5);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    p.setPen(Line(kFolder.darker(150)));
    p.setBrush(kFolder);
    p.drawPath(path);
    p.setBrush(kFolder.lighter(125));
    p.drawRect(QRectF(1.5, 7, 13, 6.5));
}

// Works from back to front: the body, then the paper label against the top edge, then the dark
// slot against the bottom edge.
void Disk(QPainter& p)
{
    p.setPen(Line(kInk));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1, 1);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 2.5, 7, 4));
    p.setBrush(kInk);
    p.drawRect(QRectF(5.5, 9.5, 5, 4));
}

void Template(QPainter& p, bool selected)
{
    Page(p);
    p.setPen(Line(kBlue));
    // The brush is still the paper colour set by Page, so both boxes are filled as well as
    // outlined.
    p.drawRect(QRectF(5.5, 5.5, 5, 2));
    p.drawRect(QRectF(5.5, 9.5, 5, 2));
    if (selected) {
        // With no pen the amber covers the box up to the middle of its outline, so the outer half
        // of the blue line still shows.
        p.setPen(Qt::NoPen);
        p.setBrush(kAmber);
        p.drawRect(QRectF(5.5, 5.5, 5, 2));
    }
}

void UndoArrow(QPainter& p, bool redo)
{
    // Mirrors the drawing from left to right, as x becomes 16 - x: the curve's start at (4, 6.5)
    // lands on (12, 6.5). The transform is not undone, which does no harm because Save makes a new
    // painter for each picture.
    if (redo) {
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath path;
    path.moveTo(4, 6.5);
    path.cubicTo(QPointF(8, 3.5), QPointF(15, 5), QPointF(12, 12.5));
    p.setPen(Line(kBlue, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setBrush(kBlue);
    p.setPen(Qt::NoPen);
    // The head is drawn after the curve and covers its start at (4, 6.5).
    p.drawPolygon(QPolygonF({QPointF(1.5, 7.5), QPointF(6.5, 3.5), QPointF(6.5, 9.5)}));
}

void Pin(QPainter& p, bool loose)
{
    // Turns the pin a quarter clockwise about the centre of the grid. The needle's end at (8,
    // 14.5) moves to (1.5, 8), so it points left. Half units stay half units, and the edges stay
    // sharp.
    if (loose) {
        p.translate(8, 8);
        p.rotate(90);
        p.translate(-8, -8);
    }
    p.setPen(Line(kInk));
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 1.5, 5, 7));
    p.drawLine(QPointF(3.5, 8.5), QPointF(12.5, 8.5));
    p.drawLine(QPointF(8, 8.5), QPointF(8, 14.5));
    p.drawLine(QPointF(9.5, 2.5), QPointF(9.5, 7.5));
}

void Pane(QPainter& p, const QColor& accent, int side)
{
    p.setPen(Line(kInk));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    // The frame's line covers 1 to 2 and 14 to 15 across, 2 to 3 and 13 to 14 down. The accent
    // fills whole units inside it: a strip on the right for side 0, one along the bottom for any
    // other value.
    if (side == 0)
        p.drawRect(QRectF(9, 3, 5, 10));
    else
        p.drawRect(QRectF(2, 9, 12, 4));
}

// Each key is a path below the icons folder without its ending, so the part before the slash
// becomes a subfolder. Assigning a key twice would replace the earlier drawing.
std::map<QString, Draw> Art()
{
    std::map<QString, Draw> art;
    art["app/57600"] = [](QPainter& p) {
        Page(p);
        Badge(p, kGreen, true);
    };
    art["app/57601"] = [](QPainter& p) { Folder(p); };
    art["app/57603"] = [](QPainter& p) { Disk(p); };
    art["app/57607"] = [](QPainter& p) {
        p.setPen(Line(kInk));
        p.setBrush(kPaper);
        // The upper sheet, the body and the lower sheet are drawn in this order, so that the lower
        // sheet overlaps the body.
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0xc0, 0xc6, 0xcc));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.setPen(Line(kGreen));
        // The pen's round cap turns this point into a small dot.
        p.drawPoint(QPointF(12.5, 8.5));
    };
    art["app/57635"] = [](QPainter& p) {
        p.setPen(Line(kInk, 1.2));
        p.drawLine(QPointF(5, 1.5), QPointF(10.5, 10));
        p.drawLine(QPointF(11, 1.5), QPointF(5.5, 10));
        p.setBrush(Qt::NoBrush);
        p.setPen(Line(kRed, 1.4));
        p.drawEllipse(QPointF(4.5, 12), 2.2, 2.2);
        p.drawEllipse(QPointF(11.5, 12), 2.2, 2.2);
    };
    art["app/57634"] = [](QPainter& p) {
        Page(p, QRectF(1.5, 1.5, 8, 10));
        // The second page's paper fill hides the part of the first that it overlaps.
        Page(p, QRectF(6.5, 4.5, 8, 10));
    };
    art["app/57637"] = [](QPainter& p) {
        p.setPen(Line(kInk));
        p.setBrush(QColor(0xc8, 0x9a, 0x5a));
        p.drawRoundedRect(QRectF(2.5, 2.5, 10, 12), 1, 1);
        p.setBrush(kPaper);
        p.drawRect(QRectF(5.5, 1.5, 4, 2.5));
        Page(p, QRectF(7.5, 6.5, 7, 8));
    };
    art["app/57643"] = [](QPainter& p) { UndoArrow(p, false); };
    art["app/57644"] = [](QPainter& p) { UndoArrow(p, true); };
    art["app/40010"] = [](QPainter& p) {
        TaskBar(p, QRectF(1.5, 4.5, 10, 4), kBlue);
        Badge(p, kGreen, true);
    };
    art["app/40011"] = [](QPainter& p) {
        TaskBar(p, QRectF(1.5, 4.5, 10, 4), kBlue);
        Badge(p, kRed, false);
    };
    art["app/40012"] = [](QPainter& p) {
        TaskBar(p, QRectF(1.5, 1.5, 10, 4), kBlue);
        // TaskBar has left a blue pen and brush behind, so both are set again for the sheet.
        p.setPen(Line(kInk));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 7.5, 10, 7));
        Lines(p, 6.5, 2, 9.5);
    };
    art["app/40014"] = [](QPainter& p) { Arrow(p, QPointF(8, 14), QPointF(8, 2.5), kBlue); };
    art["app/40015"] = [](QPainter& p) { Arrow(p, QPointF(8, 2), QPointF(8, 13.5), kBlue); };
    art["app/40016"] = [](QPainter& p) {
        Lines(p, 8.5, 4, 2.5);
        Arrow(p, QPointF(1.5, 8), QPointF(6.5, 8), kBlue);
    };
    art["app/40017"] = [](QPainter& p) {
        Lines(p, 8.5, 4, 2.5);
        Arrow(p, QPointF(6.5, 8), QPointF(1.5, 8), kBlue);
    };
    art["app/40018"] = [](QPainter& p) {
        TaskBar(p, QRectF(1.5, 1.5, 7, 3.5), kBlue);
        TaskBar(p, QRectF(7.5, 10.5, 7, 3.5), kBlue);
        Arrow(p, QPointF(5, 5.5), QPointF(5, 12), kInk);
        // Still uses the thick ink pen that Arrow set, and carries the arrow's foot towards the
        // second bar.
        p.drawLine(QPointF(5, 12.2), QPointF(7, 12.2));
    };
    art["app/40019"] = [](QPainter& p) {
        TaskBar(p, QRectF(1.5, 1.5, 7, 3.5), kBlue);
        TaskBar(p, QRectF(7.5, 10.5, 7, 3.5), kBlue);
        p.setPen(Line(kRed, 1.6));
        p.drawLine(QPointF(3, 7), QPointF(7, 10));
        p.drawLine(QPointF(7, 7), QPointF(3, 10));
    };
    art["app/5044"] = [](QPainter& p) {
        TaskBar(p, QRectF(1.5, 1.5, 6, 3), kRed);
        TaskBar(p, QRectF(5.5, 6.5, 5, 3), kRed);
        TaskBar(p, QRectF(9.5, 11.5, 5, 3), kRed);
        p.setPen(Line(kInk));
        p.drawLine(QPointF(7.5, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(10.5, 8), QPointF(11.5, 11.5));
    };
    art["app/671"] = [](QPainter& p) {
        p.setPen(Line(kInk));
        p.setBrush(kAmber);
        p.drawPolygon(
            QPolygonF({QPointF(11.5, 1.5), QPointF(14.5, 4.5), QPointF(5, 14), QPointF(2, 14.5), QPointF(2.5, 11)}));
        p.drawLine(QPointF(10, 3), QPointF(13, 6));
    };
    art["app/691"] = [](QPainter& p) {
        p.setPen(Line(kInk));
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF({QPointF(4.5, 1.5), QPointF(4.5, 13), QPointF(7.5, 10.5), QPointF(9.5, 14.5),
                                 QPointF(11, 13.5), QPointF(9, 9.5), QPointF(12.5, 9.5)}));
    };
    art["app/40068"] = [](QPainter& p) { Template(p, false); };
    art["app/40069"] = [](QPainter& p) { Template(p, true); };
    // Draws the lens, the handle and the sign in it; the upright stroke added for in makes the
    // minus a plus.
    const auto magnifier = [](QPainter& p, bool in) {
        p.setPen(Line(kInk, 1.4));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.setPen(Line(kInk, 2.2));
        p.drawLine(QPointF(10, 10), QPointF(14, 14));
        p.setPen(Line(kBlue, 1.4));
        p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
        if (in)
            p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
    };
    // The stored function runs after Art has returned, so the helper is captured by value; a
    // reference to the local would dangle. The other shared helpers are captured in the same way.
    art["app/102"] = [magnifier](QPainter& p) { magnifier(p, true); };
    art["app/103"] = [magnifier](QPainter& p) { magnifier(p, false); };
    art["app/693"] = [](QPainter& p) {
        TaskBar(p, QRectF(3.5, 5.5, 9, 5), kBlue);
        p.setPen(Line(kRed, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
    };
    const auto calendar = [](QPainter& p, const QColor& mark) {
        p.setPen(Line(kInk));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 2.5, 13, 12));
        p.setBrush(kRed);
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        // The marked day takes the place of the sixth small square. The square above it ends at 9,
        // just where the mark begins.
        p.drawRect(QRectF(9, 9, 3, 3));
        p.setBrush(kInk);
        for (QPointF at : {QPointF(4, 7.5), QPointF(7, 7.5), QPointF(4, 10.5), QPointF(7, 10.5), QPointF(10, 7.5)})
            p.drawRect(QRectF(at, QSizeF(1.5, 1.5)));
    };
    art["app/694"] = [calendar](QPainter& p) { calendar(p, kBlue); };
    art["app/640"] = [calendar](QPainter& p) { calendar(p, kGreen); };
    art["app/40030"] = [](QPainter& p) { Letter(p, "B", QFont::Black, false, false); };
    art["app/40032"] = [](QPainter& p) { Letter(p, "I", QFont::Normal, true, false); };
    art["app/40033"] = [](QPainter& p) { Letter(p, "U", QFont::Normal, false, true); };
    const auto align = [](QPainter& p, int how) {
        p.setPen(Line(kInk));
        const qreal widths[] = {11, 7, 11, 7};
        for (int i = 0; i < 4; ++i) {
            const qreal width = widths[i];
            // Gives the left end for left, centred and right alignment. A line of 7 starts at 2.5,
            // at 8 - 3.5 = 4.5, or at 13.5 - 7 = 6.5; one of 11 starts at 2.5 in all three.
            const qreal left = how == 0 ? 2.5 : how == 1 ? 8 - width / 2 : 13.5 - width;
            p.drawLine(QPointF(left, 3.5 + i * 3), QPointF(left + width, 3.5 + i * 3));
        }
    };
    art["app/276"] = [align](QPainter& p) { align(p, 0); };
    art["app/277"] = [align](QPainter& p) { align(p, 1); };
    art["app/278"] = [align](QPainter& p) { align(p, 2); };
    art["app/484"] = [](QPainter& p) {
        p.setPen(Line(kInk));
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF({QPointF(6, 1.5), QPointF(12, 7.5), QPointF(7, 12.5), QPointF(1, 6.5)}));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(13, 10), 1.6, 2.2);
    };
    art["app/485"] = [](QPainter& p) { Letter(p, "A", QFont::Bold, false, false); };
    // The code point is the Greek capital sigma.
    art["app/1093"] = [](QPainter& p) { Letter(p, QString(QChar(0x03A3)), QFont::Bold, false, false); };
    art["app/107"] = [](QPainter& p) {
        TaskBar(p, QRectF(1.5, 2.5, 8, 3), kBlue);
        TaskBar(p, QRectF(5.5, 7.5, 9, 3), kBlue);
        TaskBar(p, QRectF(3.5, 12, 6, 2.5), kGreen);
    };
    const auto grid = [](QPainter& p, const QColor& head) {
        p.setPen(Line(kInk));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(head);
        p.drawRect(QRectF(2, 3, 12, 2.5));
        // The grid lines come after the coloured head, so the column line runs through it to the
        // top edge.
        p.setPen(Line(kInk));
        p.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
        p.drawLine(QPointF(1.5, 9.5), QPointF(14.5, 9.5));
    };
    art["app/108"] = [grid](QPainter& p) { grid(p, kGreen); };
    art["app/243"] = [grid](QPainter& p) { grid(p, kAmber); };
    art["app/40008"] = [](QPainter& p) { Arrow(p, QPointF(8, 2), QPointF(8, 13.5), kGreen); };
    art["app/40009"] = [](QPainter& p) { Arrow(p, QPointF(2, 8), QPointF(13.5, 8), kGreen); };
    art["app/40054"] = [](QPainter& p) { Pane(p, kBlue, 0); };
    art["app/40055"] = [](QPainter& p) { Pane(p, kAmber, 1); };
    art["app/40056"] = [](QPainter& p) { Pane(p, kGreen, 0); };
    art["app/40057"] = [](QPainter& p) { Letter(p, "?", QFont::Bold, false, false); };
    art["app/40058"] = [](QPainter& p) { Pane(p, kRed, 0); };
    art["kit/pin"] = [](QPainter& p) { Pin(p, false); };
    art["kit/pin-off"] = [](QPainter& p) { Pin(p, true); };
    return art;
}

// Draws one picture on a fresh image and painter, so no pen, brush or transform passes from one
// icon to the next. Returns false when the picture cannot be written.
bool Save(const QDir& folder, const QString& name, const Draw& draw, int scale)
{
    QImage image(16 * scale, 16 * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // From here on the drawings work in units of the 16-unit grid, whatever the size of the image.
    painter.scale(scale, scale);
    draw(painter);
    painter.end();
    // Qt looks for the "@2x" name beside the plain one on screens with doubled pixels.
    const QString path = folder.filePath(name + (scale == 2 ? "@2x.png" : ".png"));
    // Saving does not create folders, so the key's subfolder is made first. If that fails, the
    // save below fails too and reports it.
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path);
}

} // namespace

int main(int argc, char** argv)
{
    // Text drawing needs the application object, so it exists before any letter is drawn.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconart <icons folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Stops at the first picture that cannot be written; those saved before it stay in the folder.
    for (const auto& [name, draw] : Art())
        for (int scale : {1, 2})
            if (!Save(folder, name, draw, scale)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
                return 1;
            }
    return 0;
}
