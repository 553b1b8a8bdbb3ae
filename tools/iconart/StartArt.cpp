// startart <resources/art/app>: draws the start dialog's picture, bitmap-5088.xpm:
// a blue band with the program's name and a small chart over white, where the
// dialog writes its links (from x 130, y 100) and puts its check box; and the
// splash window's picture, bitmap-5083.xpm: the band and chart over the whole
// window with a line that says the program is starting.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

const QColor kBand(0x1c, 0x5f, 0xb0);
const QColor kBandLight(0x35, 0x84, 0xe4);
const QColor kPanel(0xee, 0xf3, 0xfa);
const QColor kGrid(0xd5, 0xdf, 0xec);
const QColor kAmber(0xf0, 0xa0, 0x00);
const QColor kGreen(0x2e, 0xa0, 0x4f);

constexpr int kWidth = 600;
constexpr int kHeight = 340;
constexpr int kSplashWidth = 410;
constexpr int kSplashHeight = 182;

void Band(QPainter& p)
{
    p.fillRect(0, 0, kWidth, 84, kBand);
    p.fillRect(0, 80, kWidth, 4, kBandLight);
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(30);
    name.setBold(true);
    p.setFont(name);
    p.setPen(Qt::white);
    p.drawText(QRect(24, 14, 300, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RuxGantt"));
    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(13);
    p.setFont(line);
    p.setPen(QColor(0xdc, 0xe8, 0xf8));
    p.drawText(QRect(26, 50, 320, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Plan projects on a time line"));
}

// A few bars with their links in the band's right part.
void BandChart(QPainter& p)
{
    struct Bar {
        int x, y, w;
        QColor color;
    };
    const Bar bars[] = {{360, 16, 70, Qt::white}, {420, 34, 90, kAmber}, {500, 52, 70, Qt::white}};
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xdc, 0xe8, 0xf8), 1.5));
    p.drawLine(QPointF(430, 20), QPointF(436, 20));
    p.drawLine(QPointF(436, 20), QPointF(436, 34));
    p.drawLine(QPointF(510, 38), QPointF(516, 38));
    p.drawLine(QPointF(516, 38), QPointF(516, 52));
    p.setPen(Qt::NoPen);
    for (const Bar& bar : bars) {
        p.setBrush(bar.color);
        p.drawRoundedRect(QRectF(bar.x, bar.y, bar.w, 10), 3, 3);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

// A task tree in miniature down the left side, clear of the links.
void SidePanel(QPainter& p)
{
    p.fillRect(0, 84, 112, kHeight - 84, kPanel);
    p.fillRect(112, 84, 1, kHeight - 84, kGrid);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colors[] = {kBand, kBandLight, kBandLight, kGreen, kAmber, kBandLight, kGreen};
    const int indent[] = {0, 12, 12, 0, 12, 12, 0};
    const int length[] = {70, 40, 52, 66, 34, 48, 58};
    for (int row = 0; row < 7; ++row) {
        const int y = 112 + row * 26;
        p.setPen(Qt::NoPen);
        p.setBrush(colors[row]);
        p.drawRoundedRect(QRectF(18 + indent[row], y, length[row], 9), 3, 3);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

// The splash: the start picture's band and chart, taller, and a starting line below.
QImage SplashPicture()
{
    QImage picture(kSplashWidth, kSplashHeight, QImage::Format_RGB32);
    picture.fill(kBand);
    QPainter p(&picture);
    p.translate(-16, 12);
    Band(p);
    BandChart(p);
    p.resetTransform();
    p.fillRect(0, kSplashHeight - 40, kSplashWidth, 40, Qt::white);
    p.fillRect(0, kSplashHeight - 44, kSplashWidth, 4, kBandLight);
    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(12);
    p.setFont(line);
    p.setPen(kBand);
    p.drawText(QRect(14, kSplashHeight - 40, kSplashWidth - 28, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Starting..."));
    return picture;
}

// The most used colours, one character each, keep the pixmap small; the rest
// of the smoothed edges take the nearest of them.
bool SaveXpm(QImage picture, const QString& path)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    std::vector<std::pair<int, QRgb>> byUse;
    for (const auto& [color, count] : counts)
        byUse.emplace_back(count, color);
    std::sort(byUse.rbegin(), byUse.rend());
    QList<QRgb> table;
    for (size_t i = 0; i < byUse.size() && i < 64; ++i)
        table.push_back(byUse[i].second);
    picture = picture.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    if (!picture.save(path, "XPM")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: startart <resources/art/app>\n");
        return 2;
    }
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    Band(painter);
    BandChart(painter);
    SidePanel(painter);
    painter.end();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool start = SaveXpm(picture, folder.filePath(QStringLiteral("bitmap-5088.xpm")));
    const bool splash = SaveXpm(SplashPicture(), folder.filePath(QStringLiteral("bitmap-5083.xpm")));
    return start && splash ? 0 : 1;
}
