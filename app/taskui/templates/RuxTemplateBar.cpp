/*
 * Ties a folder tree to a list of templates, backgrounds or skins and carries the chosen items to
 * the chart. A selection in the tree becomes a path through ItemPathOf; FillList uses that path to
 * choose how the list's model is filled, and the list calls back through the drop handler to apply
 * an item. The folder menu works in two steps that share menuItem_ and menuFolder_:
 * PrepareFolderMenu sets them, then OnNewFolder or OnDeleteFolder changes the disk first and the
 * tree only on success. ExportTemplate starts from the selected path and refreshes both views
 * afterwards.
 */
#include "app/taskui/templates/RuxTemplateBar.h"

#include "app/taskui/templates/RuxExportTemplateParametrs.h"
#include "app/taskui/templates/RuxPathNameDialog.h"
#include "app/taskui/templates/RuxProjectsListBox.h"
#include "app/taskui/templates/TemplateBarHost.h"
#include "app/taskui/templates/TemplateFolderEdits.h"

#include "controls/splitter/SplitterControl.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/views/TreeView.h"
#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/ArtResources.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/shell/WaitCursor.h"
#include "platform/win/services/DialogServices.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QResizeEvent>

#include <vector>

namespace rux::templates {

namespace {

// These index the list given to SetImages in the constructor, so 0 is picture 5059 and 1 is
// picture 5060; the two orders must change together.
constexpr int kOpenFolderImage = 0;
constexpr int kClosedFolderImage = 1;

std::wstring Tr(const std::wstring& key)
{
    return dialogs::TranslateText(key);
}

// A folder picture with white as its transparent colour.
QPixmap FolderPicture(int id)
{
    HBITMAP bitmap = gdi::LoadBitmapResource("app", id);
    if (!bitmap)
        return {};
    const QImage* pixels = gdi::BitmapPixels(bitmap);
    // ARGB32 gives the pixels an alpha channel, without which the loop below could not make them
    // transparent.
    QImage image = pixels ? pixels->convertToFormat(QImage::Format_ARGB32) : QImage();
    DeleteObject(bitmap);
    // The mask leaves alpha out of the comparison: 0xFFFFFFFF matches and becomes 0, fully
    // transparent, while 0xFFFEFFFF stays. A null image has height 0 and skips the loop.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                image.setPixel(x, y, 0);
    return QPixmap::fromImage(image);
}

void ShowMessage(const std::wstring& text, UINT type)
{
    ::MessageBoxW(nullptr, text.c_str(), Tr(L"sGanttChart").c_str(), type);
}

} // namespace

RuxTemplateBar::RuxTemplateBar(TemplateBarHost& host, const std::filesystem::path& programFolder,
                               const common::ApplicationProfile* profile, QWidget* parent)
    : QWidget(parent), host_(host), folders_(TemplateFolders::Beside(programFolder))
{
    tree_ = new dialogs::TreeView(this);
    tree_->setObjectName(QStringLiteral("templateFolders"));
    tree_->SetEditLabels(true);
    tree_->SetImages({FolderPicture(5059), FolderPicture(5060)});
    list_ = new RuxProjectsListBox(host_, this);
    list_->setObjectName(QStringLiteral("templateList"));
    list_->SetDropHandler(this);
    splitter_ = new splitter::SplitterControl(profile, kSplitterId, 200, 200, this);
    splitter_->Create(splitter::SplitterControl::HorizontalStyle | splitter::SplitterControl::BorderStyle, tree_, list_,
                      rect());

    dialogs::TreeView::Handlers handlers;
    handlers.expanding = [this](QTreeWidgetItem* item) { FillFolder(ItemPathOf(item), item); };
    handlers.selectionChanged = [this](QTreeWidgetItem* item) { OnSelChanged(item); };
    handlers.rightClick = [this](QTreeWidgetItem* item, QPoint screen) { OnRightClick(item, screen); };
    tree_->SetHandlers(std::move(handlers));

    roots_[TreeRoot::Backgrounds] = tree_->InsertItem(nullptr, Tr(L"sBackgrounds"), kClosedFolderImage, -1, false);
    roots_[TreeRoot::Templates] = tree_->InsertItem(nullptr, Tr(L"sTemplates"), kClosedFolderImage, -1, true);
    // Fills the first level at once; deeper levels are read when their parent is expanded.
    FillFolder(folders_.root, roots_[TreeRoot::Templates]);
    roots_[TreeRoot::Skins] = tree_->InsertItem(nullptr, Tr(L"sSkins"), kClosedFolderImage, -1, false);
}

RuxTemplateBar::~RuxTemplateBar() = default;

QTreeWidgetItem* RuxTemplateBar::Root(TreeRoot root) const
{
    // at() throws for a root that is not in the map; the constructor stores Backgrounds, Templates
    // and Skins.
    return roots_.at(root);
}

void RuxTemplateBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    splitter_->setGeometry(rect());
}

void RuxTemplateBar::contextMenuEvent(QContextMenuEvent* event)
{
    // Qt passes an ignored context menu event on to the parent widget, so accepting it is what
    // stops it here.
    event->accept(); // the bar itself has no menu, and the frame's is not shown over it
}

std::wstring RuxTemplateBar::ItemPathOf(QTreeWidgetItem* item) const
{
    if (!item)
        return {};
    std::vector<std::wstring> names;
    QTreeWidgetItem* top = item;
    // Climbs to the top item, putting each label in front so the outermost folder comes first. For
    // B inside A below the templates root, names is {A, B}; the root's own label is left out.
    for (; top->parent(); top = top->parent())
        names.insert(names.begin(), tree_->Text(top));
    // The root is recognised by its item pointer, so its translated label plays no part in the
    // path.
    for (const auto& [root, rootItem] : roots_)
        if (rootItem == top)
            return ItemPath(folders_, root, names);
    return {};
}

void RuxTemplateBar::FillFolder(const std::wstring& folder, QTreeWidgetItem* parent)
{
    // The old children go first, so a repeated expansion shows the folders now on disk instead of
    // adding them twice.
    tree_->DeleteChildren(parent);
    for (const std::wstring& sub : SubFolders(folder))
        tree_->InsertItem(parent, LastName(sub), kClosedFolderImage, kOpenFolderImage, HasSubfolder(sub));
}

void RuxTemplateBar::OnSelChanged(QTreeWidgetItem* item)
{
    // Kept beyond filling the list: ExportTemplate derives the folder it proposes from this path.
    selectedPath_ = ItemPathOf(item);
    FillList(selectedPath_);
}

void RuxTemplateBar::FillList(const std::wstring& path)
{
    TemplateListModel& model = list_->Model();
    // The skins and backgrounds branches are known by fixed names, so they are tested before the
    // path is taken as a template folder. An empty path leaves the list as it is.
    if (path == kSkinsFolderName)
        model.FillSkins(folders_.Skins());
    else if (path == kBackgroundsFolderName)
        model.FillBackgrounds(folders_.Backgrounds());
    else if (!path.empty())
        model.FillTemplates(path);
    else
        return;
    list_->ShowModel();
}

void RuxTemplateBar::Refresh()
{
    FillFolder(folders_.root, roots_[TreeRoot::Templates]);
    // The selection is read after the branch is rebuilt, because the rebuild removes the items
    // that were there before.
    FillList(ItemPathOf(tree_->Selected()));
}

bool RuxTemplateBar::PrepareFolderMenu(QTreeWidgetItem* item)
{
    // Set even when the answer is false, while menuFolder_ changes only on true. The two are sure
    // to describe the same item only after a true result.
    menuItem_ = item;
    const std::wstring path = ItemPathOf(item);
    if (!HasFolderMenu(path))
        return false;
    menuFolder_ = path;
    return true;
}

void RuxTemplateBar::OnRightClick(QTreeWidgetItem* item, QPoint screen)
{
    if (!PrepareFolderMenu(item))
        return;
    QMenu menu(this);
    QAction* add = menu.addAction(QString::fromStdWString(Tr(L"miAddFolder")));
    QAction* remove = menu.addAction(QString::fromStdWString(Tr(L"miDeleteFolder")));
    remove->setEnabled(CanDeleteMenuFolder());
    // A dismissed menu returns null, which matches neither action.
    QAction* chosen = menu.exec(screen);
    if (chosen == add)
        OnNewFolder();
    else if (chosen == remove)
        OnDeleteFolder();
}

bool RuxTemplateBar::CanDeleteMenuFolder() const
{
    return CanDeleteFolder(folders_, menuFolder_);
}

void RuxTemplateBar::ShowFailure(const std::wstring& causeKey, const std::wstring& path)
{
    ShowMessage(Tr(causeKey) + L"\n" + path, MB_OK | MB_ICONERROR);
}

void RuxTemplateBar::OnNewFolder()
{
    if (!menuItem_)
        return;
    RuxPathNameDialog dialog;
    if (dialog.DoModal(window()) != IDOK || dialog.name.empty())
        return;
    const FolderEditResult made = CreateTemplateFolder(folders_, menuFolder_, dialog.name);
    if (!made.done) {
        // The tree keeps showing what is on disk.
        ShowFailure(made.causeKey, made.path);
        return;
    }
    tree_->InsertItem(menuItem_, dialog.name, kClosedFolderImage, kOpenFolderImage, HasSubfolder(made.path));
    // The parent may have had no subfolder until now, and so no button to expand it.
    tree_->SetChildrenButton(menuItem_, true);
}

void RuxTemplateBar::OnDeleteFolder()
{
    // Repeats the check behind the disabled menu entry, since this method is public and can be
    // called without the menu.
    if (!menuItem_ || !CanDeleteMenuFolder())
        return;
    if (::MessageBoxW(nullptr, Tr(L"sDeleteFolder").c_str(), Tr(L"sGanttChart").c_str(),
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    const FolderEditResult deleted = DeleteTemplateFolder(folders_, menuFolder_);
    if (!deleted.done) {
        ShowFailure(deleted.causeKey, deleted.path);
        return;
    }
    // The parent has to be fetched before DeleteItem, after which menuItem_ no longer points to a
    // live item.
    QTreeWidgetItem* parent = tree_->Parent(menuItem_);
    tree_->DeleteItem(menuItem_);
    // With null here, a further call to either folder command returns at its first check until a
    // new item is prepared.
    menuItem_ = nullptr;
    if (parent && parent->childCount() == 0)
        tree_->SetChildrenButton(parent, false);
}

void RuxTemplateBar::ExportTemplate(LONG selected)
{
    RuxExportTemplateParametrs dialog;
    dialog.BaseFolder = folders_.root;
    // Proposes a folder taken from the tree's selection; the dialog adds the leading slash if it
    // is missing.
    dialog.Folder = PresetExportFolder(folders_.root, selectedPath_);
    if (dialog.DoModal(window()) != IDOK)
        return;
    // Created after the dialog has closed, and in force until the function returns, so it covers
    // the export and the refresh.
    shell::WaitCursor wait;
    if (ExportWithAdapter(host_.SiteOfExport(), dialog.Target.file, selected))
        Refresh();
    else
        ShowMessage(Tr(L"sErrorExportToTemplate"), MB_OK | MB_ICONERROR);
}

void RuxTemplateBar::ApplyTemplate(const TemplateListItem& item, LONG selected, DATE date)
{
    shell::WaitCursor wait;
    ApplyTemplateAtDateAs(item, date, selected != 0);
}

void RuxTemplateBar::ApplyTemplateAtDate(const TemplateListItem& item, DATE date)
{
    ApplyTemplateAtDateAs(item, date, false);
}

void RuxTemplateBar::ApplyTemplateAtDateAs(const TemplateListItem& item, DATE date, bool selected)
{
    IGanttChartControl* chart = host_.ChartControl();
    // Loading needs both a chart and an open document; without either the call does nothing.
    if (!chart || !host_.DocumentOpen())
        return;
    // VARIANT_TRUE is -1, not 1, so the bool is converted explicitly. The temporary CComBSTR lives
    // until the call has returned.
    chart->LoadTemplate(CComBSTR(item.path.c_str()), date, selected ? VARIANT_TRUE : VARIANT_FALSE);
}

void RuxTemplateBar::ApplyBackground(const TemplateListItem& item)
{
    if (IGanttChartControl* chart = host_.ChartControl())
        chart->SetBackground(CComBSTR(item.path.c_str()));
}

void RuxTemplateBar::ApplyNotesBackground(const TemplateListItem& item)
{
    host_.SetNotesBackground(item.path);
}

void RuxTemplateBar::ApplySkin(const TemplateListItem& item)
{
    // The skin is handed over as a folder path with a closing slash: "Skins/Blue" is passed as
    // "Skins/Blue/".
    if (IGanttChartControl* chart = host_.ChartControl())
        chart->SetSkin(CComBSTR((item.path + L"/").c_str()));
}

} // namespace rux::templates
