/*
 * Shows the session's active map as an outline tree, with a side panel for the selected topic's
 * task data and relationships. Tree items carry only a topic's guid, and each operation finds the
 * topic again in the open map through it. Edits go to the map document; its events come back to
 * this window as a listener and queue a refill of the outline. The window listens to one map at a
 * time, and ShowActiveMap moves the registration when the active map changes.
 */
#include "peers/mindmanager/window/MapWindow.h"

#include "peers/mindmanager/objects/DocumentObject.h"
#include "peers/mindmanager/objects/MapSession.h"

#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace rux::mindmap {

namespace {

constexpr int kGuidRole = Qt::UserRole + 1;
constexpr int kMaxShownDepth = 64; // deeper topics are shown collapsed into their ancestor

QString Q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// Date 0 means no date and gives an empty text; otherwise the first ten characters, the YYYY-MM-DD
// part, are kept.
QString DayText(DATE date)
{
    return date == 0 ? QString() : Q(FormatMapDate(date)).left(10);
}

// Reads a day typed by the user while keeping the time of day of the old value. With keep
// 45000.375 (09:00) and a text that parses to 45002, the result is 45002.375. An empty text clears
// the date to 0, and a text that doesn't parse leaves keep as it was.
DATE DayFrom(const QString& text, DATE keep)
{
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<DATE> day = ParseMapDate(text.trimmed().left(10).toStdWString());
    return day ? *day + (keep - static_cast<long long>(keep)) : keep;
}

} // namespace

MapWindow::MapWindow(std::shared_ptr<MapSession> session, QWidget* parent)
    : QMainWindow(parent), session_(std::move(session))
{
    outline_ = new QTreeWidget(this);
    outline_->setHeaderLabels({tr("Topic"), tr("Start"), tr("Due"), tr("Hours"), tr("Resources"), tr("Relationships")});
    outline_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setCentralWidget(outline_);
    connect(outline_, &QTreeWidget::currentItemChanged, this, [this] { ShowSelection(); });
    connect(outline_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // Fill also sets item texts and so raises itemChanged; refreshing_ keeps those changes
        // from being written back to the map as renames.
        if (!refreshing_ && column == 0 && item == outline_->currentItem())
            RenameSelected(item->text(0));
    });

    auto* panel = new QWidget(this);
    auto* form = new QFormLayout(panel);
    form->addRow(tr("Start (YYYY-MM-DD)"), start_ = new QLineEdit(panel));
    form->addRow(tr("Due (YYYY-MM-DD)"), due_ = new QLineEdit(panel));
    form->addRow(tr("Duration (hours)"), hours_ = new QDoubleSpinBox(panel));
    // setValue clamps to the range, and the default maximum of 99.99 would cut longer durations.
    hours_->setRange(0, 1e9);
    form->addRow(tr("Priority (0 none)"), priority_ = new QSpinBox(panel));
    priority_->setRange(0, 9);
    form->addRow(tr("Complete (-1 none)"), complete_ = new QSpinBox(panel));
    // The minimum must be -1, the value for no percentage; with the default minimum of 0 such a
    // topic would show as 0 percent.
    complete_->setRange(-1, 100);
    form->addRow(tr("Resources (a;b)"), resources_ = new QLineEdit(panel));
    auto* apply = new QPushButton(tr("Apply task information"), panel);
    connect(apply, &QPushButton::clicked, this, [this] { ApplyTask(); });
    form->addRow(apply);
    form->addRow(new QLabel(tr("Relationships"), panel));
    form->addRow(relationships_ = new QListWidget(panel));
    auto* dock = new QDockWidget(tr("Task information"), this);
    dock->setWidget(panel);
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    addDockWidget(Qt::RightDockWidgetArea, dock);

    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);
    BuildActions();
    resize(980, 620);
    // Comes last because Fill and ShowSelection write to the tree, the panel fields and the status
    // label, which must all exist by now.
    ShowActiveMap();
}

MapWindow::~MapWindow()
{
    // The map holds a pointer to this window while listened_ is set, so the registration must end
    // before the window does.
    if (listened_)
        listened_->RemoveListener(this);
}

void MapWindow::BuildActions()
{
    QToolBar* bar = addToolBar(tr("Map"));
    QMenu* menu = menuBar()->addMenu(tr("&Map"));
    // Puts one action in both the menu and the tool bar, so the two share its shortcut and
    // handler.
    auto add = [&](const QString& text, const QKeySequence& keys, std::function<void()> run) {
        QAction* action = menu->addAction(text);
        action->setShortcut(keys);
        bar->addAction(action);
        connect(action, &QAction::triggered, this, std::move(run));
    };
    add(tr("Add sub-topic"), Qt::Key_Insert, [this] {
        bool ok = false;
        const QString text = QInputDialog::getText(this, tr("Sub-topic"), tr("Text"), QLineEdit::Normal, {}, &ok);
        if (ok)
            AddSubTopic(text);
    });
    add(tr("Delete"), Qt::Key_Delete, [this] { DeleteSelected(); });
    // Cancelling either dialog adds nothing, while an empty label that is confirmed counts as a
    // valid answer.
    add(tr("Relate to..."), QKeySequence(), [this] {
        bool ok = false;
        const QString target =
            QInputDialog::getText(this, tr("Relationship"), tr("Guid of the other topic"), QLineEdit::Normal, {}, &ok);
        if (!ok)
            return;
        const QString label =
            QInputDialog::getText(this, tr("Relationship"), tr("Label (may be empty)"), QLineEdit::Normal, {}, &ok);
        if (ok)
            RelateSelectedTo(target, label);
    });
    add(tr("Save"), QKeySequence::Save, [this] { Save(); });
    add(tr("Reload"), QKeySequence::Refresh, [this] { Reload(); });
    add(tr("Close map"), QKeySequence::Close, [this] { CloseMap(); });
}

// Gives null both when no document is active and when the active one's map isn't open. The result
// is looked up on each call, so it follows a change of the active document.
MapDocument* MapWindow::Map() const
{
    DocumentObject* active = session_->Active();
    return active && active->Map().IsOpen() ? &active->Map() : nullptr;
}

void MapWindow::ShowActiveMap()
{
    MapDocument* map = Map();
    // Calling this again for the same map leaves the registration alone, so the window is not
    // added as a listener twice.
    if (listened_ != map) {
        if (listened_)
            listened_->RemoveListener(this);
        if (map)
            map->AddListener(this);
        listened_ = map;
    }
    const QString name = map && !map->FilePath().empty() ? Q(map->FilePath().filename().wstring()) : tr("(no file)");
    setWindowTitle(map ? tr("%1 - RuxGantt mind-map stand-in").arg(name) : tr("RuxGantt mind-map stand-in"));
    status_->setText(map ? tr("RuxGantt mind-map stand-in, our own program for map files: %1").arg(name)
                         : tr("RuxGantt mind-map stand-in: no map is open"));
    Fill();
}

void MapWindow::Fill()
{
    // Has to be read before clear(), which removes the current item and its guid with it.
    const QString keep = SelectedGuid();
    refreshing_ = true;
    outline_->clear();
    if (MapDocument* map = Map()) {
        auto* root = new QTreeWidgetItem(outline_);
        FillItem(root, map->CentralTopic(), 0);
        // Expanding comes first, because expandAll after the loop would open the collapsed topics
        // again.
        outline_->expandAll();
        for (const xml::XmlNode topic : map->AllTopics(true))
            if (map->Flag(topic, TopicFlag::Collapsed))
                for (QTreeWidgetItem* item : outline_->findItems(Q(map->Text(topic)), Qt::MatchRecursive))
                    if (item->data(0, kGuidRole).toString() == Q(map->Guid(topic)))
                        item->setExpanded(false);
    }
    refreshing_ = false;
    SelectTopic(keep);
    // Needed even after SelectTopic: if the kept guid is gone, no selection signal comes from
    // there, and the panel would go on showing the old topic.
    ShowSelection();
}

// Fills one row and then its sub-topics by recursion. A map must be open, as Map() is used here
// without a test.
void MapWindow::FillItem(QTreeWidgetItem* item, xml::XmlNode topic, int depth)
{
    MapDocument* map = Map();
    const TaskInfo task = map->Task(topic);
    item->setText(0, Q(map->Text(topic)));
    item->setText(1, DayText(task.start));
    item->setText(2, DayText(task.due));
    item->setText(3, task.durationHours != 0 ? QString::number(task.durationHours) : QString());
    item->setText(4, Q(task.resources));
    QStringList links;
    for (xml::XmlNode relationship : map->TopicRelationships(topic)) {
        const auto [from, to] = map->Ends(relationship);
        // A relationship is listed only in the row of the topic it starts from: A to B with the
        // label "needs" gives "→ B [needs]" in A's row and nothing in B's. The panel's list shows
        // both directions.
        if (from.Raw() != topic.Raw())
            continue;
        QString link = QStringLiteral("\u2192 ") + Q(map->Text(to));
        for (xml::XmlNode label : map->LabelTopics(relationship))
            link += QStringLiteral(" [") + Q(map->Text(label)) + QStringLiteral("]");
        links << link;
    }
    item->setText(5, links.join(QStringLiteral(", ")));
    item->setData(0, kGuidRole, Q(map->Guid(topic)));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // The central topic has depth 0, so rows go down to depth 64; topics below that get no row,
    // which also bounds the recursion.
    if (depth < kMaxShownDepth)
        for (xml::XmlNode child : map->SubTopics(topic, true))
            FillItem(new QTreeWidgetItem(item), child, depth + 1);
}

QString MapWindow::SelectedGuid() const
{
    QTreeWidgetItem* item = outline_->currentItem();
    return item ? item->data(0, kGuidRole).toString() : QString();
}

// Finds the node again from the guid on each call, so no node is kept across a reload or an edit.
// Without an open map the result is an empty node, so a non-empty one tells callers that Map() is
// not null.
xml::XmlNode MapWindow::Selected() const
{
    MapDocument* map = Map();
    return map ? map->FindTopic(SelectedGuid().toStdWString()) : xml::XmlNode();
}

// A guid that isn't in the outline leaves the current item unchanged.
void MapWindow::SelectTopic(const QString& guid)
{
    for (QTreeWidgetItemIterator it(outline_); *it; ++it)
        if ((*it)->data(0, kGuidRole).toString() == guid) {
            outline_->setCurrentItem(*it);
            return;
        }
}

void MapWindow::ShowSelection()
{
    MapDocument* map = Map();
    xml::XmlNode topic = Selected();
    relationships_->clear();
    // The document object is told of the selection even when the node is empty, so it doesn't keep
    // the previous topic as its primary one.
    if (DocumentObject* active = session_->Active())
        active->SetPrimary(topic);
    // Without a topic the fields get the values of a default TaskInfo instead of keeping those of
    // the last topic.
    const TaskInfo task = map && topic ? map->Task(topic) : TaskInfo{};
    start_->setText(DayText(task.start));
    due_->setText(DayText(task.due));
    hours_->setValue(task.durationHours);
    priority_->setValue(task.priority);
    complete_->setValue(task.complete);
    resources_->setText(Q(task.resources));
    if (!map || !topic)
        return;
    for (xml::XmlNode relationship : map->TopicRelationships(topic)) {
        const auto [from, to] = map->Ends(relationship);
        QString line = Q(map->Text(from)) + QStringLiteral(" \u2192 ") + Q(map->Text(to));
        for (xml::XmlNode label : map->LabelTopics(relationship))
            line += QStringLiteral("  [") + Q(map->Text(label)) + QStringLiteral("]");
        relationships_->addItem(line);
    }
}

bool MapWindow::AddSubTopic(const QString& text)
{
    MapDocument* map = Map();
    // With nothing selected, the new topic goes under the central topic.
    xml::XmlNode parent = Selected() ? Selected() : (map ? map->CentralTopic() : xml::XmlNode());
    if (!map || !parent)
        return false;
    const QString guid = Q(map->Guid(map->AddSubTopic(parent, text.toStdWString())));
    // The new topic has a row only after this refill, so it can't be selected earlier.
    Fill();
    SelectTopic(guid);
    return !guid.isEmpty();
}

bool MapWindow::RenameSelected(const QString& text)
{
    xml::XmlNode topic = Selected();
    return topic && Map()->SetText(topic, text.toStdWString());
}

bool MapWindow::DeleteSelected()
{
    xml::XmlNode topic = Selected();
    const bool deleted = topic && Map()->DeleteTopic(topic);
    // Runs whether or not the deletion worked, so the outline matches the map in both cases.
    Fill();
    return deleted;
}

// Fails when no map is open, nothing is selected or the trimmed guid matches no topic; the map is
// then left unchanged.
bool MapWindow::RelateSelectedTo(const QString& targetGuid, const QString& label)
{
    MapDocument* map = Map();
    xml::XmlNode from = Selected();
    xml::XmlNode to = map ? map->FindTopic(targetGuid.trimmed().toStdWString()) : xml::XmlNode();
    return from && to && map->AddRelationship(from, to, label.toStdWString());
}

bool MapWindow::ApplyTask()
{
    xml::XmlNode topic = Selected();
    if (!topic)
        return false;
    // Starts from the stored task because DayFrom needs the old dates, both for their time of day
    // and as the fallback for text it can't read.
    TaskInfo task = Map()->Task(topic);
    task.start = DayFrom(start_->text(), task.start);
    task.due = DayFrom(due_->text(), task.due);
    task.durationHours = hours_->value();
    task.priority = priority_->value();
    task.complete = complete_->value();
    task.resources = resources_->text().toStdWString();
    return Map()->SetTask(topic, task);
}

bool MapWindow::Save()
{
    std::wstring error;
    MapDocument* map = Map();
    if (!map || !map->Save(&error)) {
        Report(map ? error : L"No map is open.");
        return false;
    }
    status_->setText(tr("Saved %1").arg(Q(map->FilePath().wstring())));
    ShowActiveMap();
    return true;
}

// A successful reload draws nothing here: the document's Reloaded event reaches MapDocumentEvent,
// which queues the refill.
bool MapWindow::Reload()
{
    std::wstring error;
    MapDocument* map = Map();
    if (!map || !map->Reload(&error)) {
        Report(map ? error : L"No map is open.");
        return false;
    }
    return true;
}

void MapWindow::CloseMap()
{
    if (DocumentObject* active = session_->Active())
        active->Close();
    // Cleared before ShowActiveMap, which would otherwise call RemoveListener on the map just
    // closed.
    listened_ = nullptr;
    ShowActiveMap();
}

void MapWindow::Report(const std::wstring& error)
{
    status_->setText(Q(error));
}

void MapWindow::RefreshSoon()
{
    // The outline is rebuilt after the edit's own signal has returned, never inside it.
    if (refreshQueued_)
        return;
    // Joins a burst of events into one refill: of three edits in a row, the first queues it and
    // the other two return above.
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Reset before Fill, so an event raised during the refill can queue another one.
            refreshQueued_ = false;
            Fill();
        },
        Qt::QueuedConnection);
}

void MapWindow::MapObjectEvent(MapEventKind, MapEventPhase phase, xml::XmlNode, bool)
{
    // Before this phase the change isn't complete, and a refill could show the old content.
    if (phase == MapEventPhase::After)
        RefreshSoon();
}

void MapWindow::MapDocumentEvent(MapEventKind kind, MapEventPhase)
{
    if (kind == MapEventKind::Reloaded)
        RefreshSoon();
    // Once the map is closed or dropped, the pointer is given up, so neither the destructor nor
    // ShowActiveMap uses it again.
    if ((kind == MapEventKind::Closed || kind == MapEventKind::Dropped) && listened_) {
        listened_->RemoveListener(this);
        listened_ = nullptr;
    }
}

} // namespace rux::mindmap
