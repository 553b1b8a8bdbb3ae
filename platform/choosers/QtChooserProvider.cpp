/*
 * Shows Qt's modal colour, font and folder dialogs and turns what the user picks into chooser
 * answers. Each method first makes sure a QApplication exists, because widgets cannot be built
 * without one; with none, or after Cancel, the answer is a default-constructed one. Colours are
 * converted here, while fonts go to LOGFONTW and back through the font description functions.
 */
#include "platform/choosers/QtChooserProvider.h"

#include "platform/choosers/FontDescriptions.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QUrl>

namespace rux::choosers {

namespace {

bool HasWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QColor ToColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF ToColorRef(const QColor& color)
{
    return RGB(BYTE(color.red()), BYTE(color.green()), BYTE(color.blue()));
}

} // namespace

ColorAnswer QtChooserProvider::ChooseColor(const ColorRequest& request)
{
    if (!HasWidgets())
        return {};
    // Qt keeps its custom colours in one set for the whole process, so they are loaded before the
    // dialog and read back after it. The smaller count keeps both indexes in range.
    const int custom = std::min<int>(QColorDialog::customCount(), int(request.customColors.size()));
    for (int i = 0; i < custom; ++i)
        QColorDialog::setCustomColor(i, ToColor(request.customColors[size_t(i)]));
    QColorDialog dialog(ToColor(request.color), request.owner);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Starting from the request's colours returns those beyond Qt's count unchanged.
    ColorAnswer answer{true, ToColorRef(dialog.selectedColor()), request.customColors};
    for (int i = 0; i < custom; ++i)
        answer.customColors[size_t(i)] = ToColorRef(QColorDialog::customColor(i));
    return answer;
}

FontAnswer QtChooserProvider::ChooseFont(const FontRequest& request)
{
    if (!HasWidgets())
        return {};
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, FontOfDescription(request.font), request.owner);
    if (!accepted)
        return {};
    FontAnswer answer;
    answer.accepted = true;
    answer.font = DescriptionOfFont(font);
    // Measured on the converted description, so that size and height agree.
    answer.pointSizeTenths = PointSizeTenths(answer.font);
    // The font dialog offers no colour, so the request's own goes back.
    answer.color = request.color;
    return answer;
}

FolderAnswer QtChooserProvider::BrowseForFolder(const FolderRequest& request)
{
    if (!HasWidgets())
        return {};
    QFileDialog dialog(request.owner, QString::fromStdWString(request.title));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog); // the side bar must be ours
    const QString root = QString::fromStdWString(request.root);
    dialog.setDirectory(request.initial.empty() ? root : QString::fromStdWString(request.initial));
    if (!root.isEmpty())
        dialog.setSidebarUrls({QUrl::fromLocalFile(root)});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {true, dialog.selectedFiles().front().toStdWString()};
}

} // namespace rux::choosers
