#pragma once
// The mind-map program's window: an outline of the active map's topics, the
// selected topic's task information and relationships, and the commands a
// person uses on them (add, rename, delete, relate, save, close, reload).
// Every edit goes through the map model, so subscriptions hear it as they hear
// any user's edit; the window only shows the model and forwards commands.

#include "peers/mindmanager/map/MapDocument.h"

#include <QMainWindow>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class QLineEdit;
class QSpinBox;
class QDoubleSpinBox;
class QListWidget;
class QLabel;

namespace rux::mindmap {

class MapSession;

class MapWindow : public QMainWindow, private MapListener {
public:
    explicit MapWindow(std::shared_ptr<MapSession> session, QWidget* parent = nullptr);
    ~MapWindow() override;

    // Shows the session's active map again (after it was opened, closed or replaced).
    void ShowActiveMap();
    // The commands, also reached by tests without a screen.
    bool AddSubTopic(const QString& text);
    bool RenameSelected(const QString& text);
    bool DeleteSelected();
    bool RelateSelectedTo(const QString& targetGuid, const QString& label);
    bool ApplyTask();
    bool Save();
    bool Reload();
    void CloseMap();
    void SelectTopic(const QString& guid);
    QString SelectedGuid() const;

private:
    void MapObjectEvent(MapEventKind kind, MapEventPhase phase, xml::XmlNode object, bool attachments) override;
    void MapDocumentEvent(MapEventKind kind, MapEventPhase phase) override;
    MapDocument* Map() const;
    xml::XmlNode Selected() const;
    void BuildActions();
    void Fill();
    void FillItem(QTreeWidgetItem* item, xml::XmlNode topic, int depth);
    void ShowSelection();
    void Report(const std::wstring& error);
    void RefreshSoon();

    std::shared_ptr<MapSession> session_;
    MapDocument* listened_ = nullptr;
    bool refreshing_ = false;
    bool refreshQueued_ = false;
    QTreeWidget* outline_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* due_ = nullptr;
    QDoubleSpinBox* hours_ = nullptr;
    QSpinBox* priority_ = nullptr;
    QSpinBox* complete_ = nullptr;
    QLineEdit* resources_ = nullptr;
    QListWidget* relationships_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace rux::mindmap
