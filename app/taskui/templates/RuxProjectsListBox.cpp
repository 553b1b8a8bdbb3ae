/*
 * Shows the items of a TemplateListModel in a list widget and turns mouse input into drops,
 * double-click applies and deletions. ShowModel makes one widget line per model item, in the same
 * order, and the rest relies on that: the delegate, the drag and the menu use a row number as the
 * index into the model. A left press hands the row to drag_, moves let it pick the cursor, and the
 * release passes the item on to the drop handler. After the model is refilled, ShowModel has to
 * run to bring the lines back into step.
 */
#include "app/taskui/templates/RuxProjectsListBox.h"

#include "app/taskui/templates/TemplateBarHost.h"

#include "common/files/WidePath.h"
#include "common/preview/PackagePreview.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/ArtResources.h"
#include "platform/gdi/pictures/CursorArt.h"
#include "platform/gdi/pictures/Pictures.h"
#include "platform/win/services/DialogServices.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

using rux::common::PathFromWide;

namespace rux::templates {

namespace {

constexpr PictureLimits kBackgroundIconLimits{8000, 40LL << 20};

std::wstring Tr(const std::wstring& key)
{
    return dialogs::TranslateText(key);
}

// The picture of a bitmap, which is then deleted.
QImage TakeImage(HBITMAP bitmap)
{
    // No bitmap gives a null image, which the delegate leaves undrawn.
    if (!bitmap)
        return {};
    const QImage* pixels = gdi::BitmapPixels(bitmap);
    // A deep copy is needed because the pixels belong to the bitmap, which is deleted on the next
    // line.
    QImage image = pixels ? pixels->copy() : QImage();
    DeleteObject(bitmap);
    return image;
}

// The package's picture fitted and centred on white at the size a line shows it:
// decoded straight at that size, so a large chart picture costs little.
QImage PackageIcon(const std::wstring& path)
{
    HBITMAP bitmap = nullptr;
    common::DrawPackagePreview(PathFromWide(path), RuxProjectsListBox::kIconSize, RuxProjectsListBox::kIconSize,
                               &bitmap);
    return TakeImage(bitmap);
}

QCursor CursorOf(int id, Qt::CursorShape fallback)
{
    // The hot spot comes with the loaded art; without art the standard Qt shape stands in, so the
    // drag still has a cursor.
    const std::optional<gdi::CursorArt> art = gdi::LoadCursorArt("app", id);
    return art ? QCursor(QPixmap::fromImage(art->image), art->hotSpot.x(), art->hotSpot.y()) : QCursor(fallback);
}

// One line: the picture at the left, the title in the fixed font and the description in the dialog font below.
class LineDelegate : public QStyledItemDelegate {
public:
    explicit LineDelegate(TemplateListModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), RuxProjectsListBox::kItemHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Reads the item from the model rather than from the widget line, which holds just a path
        // or a placeholder. A row the model does not have is left unpainted.
        const TemplateListItem* item = model_.Item(index.row());
        if (!item)
            return;
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QPalette& palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QColor(192, 192, 192));
            // drawRect with a one-pixel pen reaches one pixel past the rectangle's right and
            // bottom edges, so the frame is shrunk by one to stay inside the line.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        const QPoint origin = option.rect.topLeft();
        // The 32-pixel picture starts 4 pixels in, which leaves 4 below it in the 40-pixel line (4
        // + 32 + 4).
        if (!item->icon.isNull())
            painter->drawImage(
                QRect(origin + QPoint(4, 4), QSize(RuxProjectsListBox::kIconSize, RuxProjectsListBox::kIconSize)),
                item->icon);
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        painter->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        const int textWidth = option.rect.width() - 48;
        painter->drawText(QRect(origin + QPoint(44, 4), QSize(textWidth, 16)), Qt::AlignLeft | Qt::AlignTop,
                          QString::fromStdWString(item->title));
        painter->setFont(option.font);
        painter->drawText(QRect(origin + QPoint(44, 20), QSize(textWidth, 16)), Qt::AlignLeft | Qt::AlignTop,
                          QString::fromStdWString(item->description));
        painter->restore();
    }

private:
    TemplateListModel& model_;
};

} // namespace

TemplateListModel::Sources RuxProjectsListBox::PictureSources()
{
    // The entries are matched by position. The first two have the same signature, so swapping them
    // would compile and load packages as background pictures.
    return {
        [](const std::wstring& path) { return PackageIcon(path); },
        [](const std::wstring& path) { return TakeImage(LoadBitmapFileWithin(path.c_str(), kBackgroundIconLimits)); },
        [] { return TakeImage(gdi::LoadBitmapResource("app", 5070)); },
        [](const std::wstring& key) { return Tr(key); },
    };
}

RuxProjectsListBox::RuxProjectsListBox(TemplateBarHost& host, QWidget* parent)
    : TitleTipListBox(parent), host_(host), model_(PictureSources()), drag_(nullptr),
      dropAllowed_(CursorOf(5101, Qt::DragCopyCursor)), dropRefused_(CursorOf(5102, Qt::ForbiddenCursor))
{
    // setItemDelegate does not take ownership; the parent given to the delegate is what frees it.
    setItemDelegate(new LineDelegate(model_, this));
    // Holds because sizeHint returns kItemHeight for every line; lines of differing height would
    // break the view's layout shortcut.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

RuxProjectsListBox::~RuxProjectsListBox() = default;

void RuxProjectsListBox::ShowModel()
{
    clear();
    for (const TemplateListItem& item : model_.Items()) {
        // The tip works on each line's text: the package or picture path, a placeholder for skins.
        const std::wstring text = model_.Kind() == TemplateListKind::Skins ? L"Temp" : item.path;
        auto* line = new QListWidgetItem(QString::fromStdWString(text), this);
        line->setSizeHint(QSize(0, kItemHeight));
    }
}

HBITMAP RuxProjectsListBox::GetTipBitmap(const std::wstring& text)
{
    // The text is the line's own, as ShowModel stored it, so for templates and backgrounds it is a
    // file path.
    return common::LoadPackagePicture(PathFromWide(text));
}

bool RuxProjectsListBox::CanShowTip()
{
    IGanttChartControl* chart = host_.ChartControl();
    RuxGanttChartView view = gcTasksView;
    // The order matters: the chart is tested before the call through it, and view is compared only
    // after the call succeeded, since its starting value alone would pass as the tasks view.
    return chart && SUCCEEDED(chart->get_CurrentView(&view)) && view == gcTasksView;
}

POINT RuxProjectsListBox::ScreenPoint(const QMouseEvent* event) const
{
    const QPoint global = event->globalPosition().toPoint();
    return POINT{global.x(), global.y()};
}

void RuxProjectsListBox::mousePressEvent(QMouseEvent* event)
{
    // The base handling comes first because it moves the current row to the line under the mouse,
    // and that row is what the drag records.
    TitleTipListBox::mousePressEvent(event);
    // Qt keeps the current row apart from the selection, so a current row with nothing selected
    // must not start a drag.
    if (event->button() == Qt::LeftButton && currentRow() >= 0 && !selectedItems().isEmpty())
        drag_.Press(currentRow(), host_.MainWindow());
}

void RuxProjectsListBox::mouseMoveEvent(QMouseEvent* event)
{
    // The position goes through global coordinates because the pointer may have left the list
    // while the button is held.
    const bool overList = rect().contains(mapFromGlobal(event->globalPosition().toPoint()));
    switch (drag_.Move(ScreenPoint(event), model_.Kind(), overList)) {
    case TemplateDrag::Cursor::DropAllowed: viewport()->setCursor(dropAllowed_); break;
    case TemplateDrag::Cursor::DropRefused: viewport()->setCursor(dropRefused_); break;
    case TemplateDrag::Cursor::Unchanged: break;
    }
    if (drag_.CurrentState() == TemplateDrag::State::Dragging) {
        // The tip follows, but the list's own handling would move the selection while a line is dragged.
        const QPoint point = viewport()->mapFromGlobal(event->globalPosition().toPoint());
        TrackTip(point.x(), point.y());
        return;
    }
    TitleTipListBox::mouseMoveEvent(event);
}

void RuxProjectsListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (drag_.CurrentState() != TemplateDrag::State::Idle) {
        // Ends the drag's cursor before Release, which may call into the drop handler.
        viewport()->unsetCursor();
        drag_.Release(ScreenPoint(event), model_.Kind(), model_.Item(drag_.PressedIndex()), dropHandler_);
    }
    TitleTipListBox::mouseReleaseEvent(event);
    viewport()->update();
}

void RuxProjectsListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The handler is dereferenced below, so it is tested along with the item; a double click
    // applies with today's date, as there is no drop point to take one from.
    if (const TemplateListItem* item = model_.Item(currentRow()); item && dropHandler_ && !selectedItems().isEmpty())
        ApplyOnDoubleClick(model_.Kind(), *item, *dropHandler_, TodayDate());
    TitleTipListBox::mouseDoubleClickEvent(event);
}

void RuxProjectsListBox::contextMenuEvent(QContextMenuEvent* event)
{
    if (model_.Kind() != TemplateListKind::Templates || selectedItems().isEmpty())
        return;
    QMenu menu(this);
    QAction* remove = menu.addAction(QString::fromStdWString(Tr(L"miDeleteTemplate")));
    // exec blocks until the menu closes and returns null when it is dismissed, which never equals
    // remove.
    if (menu.exec(event->globalPos()) == remove)
        OnDeleteTemplate();
}

void RuxProjectsListBox::OnDeleteTemplate()
{
    const int row = currentRow();
    if (!model_.Item(row))
        return;
    const std::wstring caption = Tr(L"sGanttChart");
    if (::MessageBoxW(nullptr, Tr(L"sDelTemplateQuestion").c_str(), caption.c_str(),
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (!model_.DeleteTemplate(row)) {
        ::MessageBoxW(nullptr, Tr(L"sDelTemplateError").c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    // takeItem only detaches the line and hands it to the caller, so it has to be deleted here.
    // This runs after DeleteTemplate succeeded.
    delete takeItem(row);
}

} // namespace rux::templates
