/*
 * Runs the chart control's export commands and renders the resulting HTML pages to PNG with Qt's
 * rich text engine, so no browser is needed. The image export comes first, then the two workbook
 * exports under a temporarily switched view. The workbook itself is not drawn, only checked for
 * having content.
 */
#include "tools/shellshots/ExportShots.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace {

// The top of the page laid out 1000 pixels wide, its pictures loaded from beside it.
bool PicturePage(const QString& page, const QString& picture)
{
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no page %s\n", qPrintable(page));
        return false;
    }
    QTextDocument document;
    // Relative picture names in the page resolve against this address, so without it the tiles
    // would not be found.
    document.setMetaInformation(QTextDocument::DocumentUrl, QUrl::fromLocalFile(page).toString());
    document.setHtml(QString::fromUtf8(file.readAll()));
    document.setTextWidth(1000);
    // The cast drops the fraction and the 1 makes up for it, so a height of 640.4 gives 641
    // pixels. A page of 2000 is cut at 900.
    QImage image(QSize(1000, std::min(int(document.size().height()) + 1, 900)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
    // Painting has to end before the image it draws on is saved.
    painter.end();
    const bool saved = image.save(picture);
    std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "saved" : "cannot save",
                 qPrintable(QFileInfo(picture).fileName()));
    return saved;
}

} // namespace

bool SaveExportShots(IGanttChartControl& chart, const QDir& folder)
{
    folder.mkpath(QStringLiteral("export"));
    const QDir out(folder.filePath(QStringLiteral("export")));
    const std::wstring chartBase = out.filePath(QStringLiteral("chart")).toStdWString();
    // Compared with S_OK, so a success code such as S_FALSE counts as failure too.
    bool ok = chart.ExportToImage(CComBSTR(chartBase.c_str()), CComBSTR(L".jpg")) == S_OK;
    ok = PicturePage(out.filePath(QStringLiteral("chart.html")), folder.filePath(QStringLiteral("export-image.png"))) &&
         ok;

    // The workbook exports work on the sheets: shown with the resources sheet.
    RuxGanttChartView view = gcTasksView;
    // The view is remembered to be put back after the exports; the tasks view set above is the
    // fallback if this call leaves it untouched.
    chart.get_CurrentView(&view);
    chart.put_CurrentView(gcResourcesView);
    const std::wstring book = out.filePath(QStringLiteral("book.html")).toStdWString();
    const std::wstring workbook = out.filePath(QStringLiteral("book.xlsx")).toStdWString();
    chart.ExportAllBookToHTML(CComBSTR(book.c_str()));
    chart.ExportAllBookToExcel(CComBSTR(workbook.c_str()));
    chart.put_CurrentView(view);
    // The size is 0 for a missing file as well as for an empty one, so this catches both.
    ok = QFileInfo(QString::fromStdWString(workbook)).size() > 0 && ok;
    ok = PicturePage(QString::fromStdWString(book), folder.filePath(QStringLiteral("export-book.png"))) && ok;
    return ok;
}
