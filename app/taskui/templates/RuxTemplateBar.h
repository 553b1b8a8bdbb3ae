#pragma once
// The template bar: a folder tree over the list of what the selected folder
// offers, with a splitter between them. The tree's roots are the backgrounds,
// the templates ("Gantt Parts" and every folder below it, read from disk on
// each expansion) and the skins; template folders can be added and deleted from
// the tree's context menu. The bar applies dropped lines to the chart and
// saves the project as a template.

#include "app/taskui/templates/TemplateFolders.h"
#include "app/taskui/templates/TemplateListItem.h"
#include "app/taskui/templates/TemplateTreePaths.h"

#include <QWidget>

#include <map>
#include <string>

namespace rux::dialogs {
class TreeView;
}
namespace rux::splitter {
class SplitterControl;
}
namespace rux::common {
class ApplicationProfile;
}
class QTreeWidgetItem;

namespace rux::templates {

class RuxProjectsListBox;
class TemplateBarHost;

class RuxTemplateBar : public QWidget, public TemplateDropHandler {
public:
    static constexpr int kBarId = 5058;
    static constexpr int kListId = 101;
    static constexpr int kTreeId = 102;
    static constexpr int kSplitterId = 103;

    // profile: where the splitter keeps its position between runs (none: not kept).
    RuxTemplateBar(TemplateBarHost& host, const std::filesystem::path& programFolder,
                   const common::ApplicationProfile* profile, QWidget* parent = nullptr);
    ~RuxTemplateBar() override;

    // Saves the project, or its selected tasks, as a template below "Gantt Parts".
    void ExportTemplate(LONG selected);
    // Reads the templates branch again and refills the list for the selected item.
    void Refresh();

    void ApplyTemplateAtDate(const TemplateListItem& item, DATE date) override;
    void ApplyTemplate(const TemplateListItem& item, LONG selected, DATE date) override;
    void ApplyBackground(const TemplateListItem& item) override;
    void ApplyNotesBackground(const TemplateListItem& item) override;
    void ApplySkin(const TemplateListItem& item) override;

    // What tests and the shell reach.
    const TemplateFolders& Folders() const { return folders_; }
    dialogs::TreeView& Tree() { return *tree_; }
    RuxProjectsListBox& List() { return *list_; }
    QTreeWidgetItem* Root(TreeRoot root) const;
    std::wstring ItemPathOf(QTreeWidgetItem* item) const;
    const std::wstring& SelectedPath() const { return selectedPath_; }
    // A right click on the item (null: empty space) shows the folder menu at the screen point.
    void OnRightClick(QTreeWidgetItem* item, QPoint screen);
    // Keeps the item as the menu's item; true when it has the folder menu (a template folder).
    bool PrepareFolderMenu(QTreeWidgetItem* item);
    void OnNewFolder();
    void OnDeleteFolder();
    bool CanDeleteMenuFolder() const;

private:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void FillFolder(const std::wstring& folder, QTreeWidgetItem* parent);
    void OnSelChanged(QTreeWidgetItem* item);
    void FillList(const std::wstring& path);
    void ApplyTemplateAtDateAs(const TemplateListItem& item, DATE date, bool selected);
    void ShowFailure(const std::wstring& causeKey, const std::wstring& path);

    TemplateBarHost& host_;
    TemplateFolders folders_;
    dialogs::TreeView* tree_ = nullptr;
    RuxProjectsListBox* list_ = nullptr;
    splitter::SplitterControl* splitter_ = nullptr;
    std::map<TreeRoot, QTreeWidgetItem*> roots_;
    QTreeWidgetItem* menuItem_ = nullptr;
    std::wstring menuFolder_;
    std::wstring selectedPath_;
};

} // namespace rux::templates
