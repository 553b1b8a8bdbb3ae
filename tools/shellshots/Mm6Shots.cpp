/*
 * Writes two maps through the mind-map object model, opens them as documents and pictures the
 * result. The large map keeps OpenFile busy long enough for a queued call to picture the progress
 * window; the small one is pictured, given a task, saved and handed to the map program as a
 * separate process. The document at `reopen` comes back at the end and also when the large map
 * fails to open. If writing the maps fails, the open document has not been touched.
 */
#include "tools/shellshots/Mm6Shots.h"

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "platform/oleaut/text/ComBstr.h"
#include "tools/pictures/Pictures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QProgressBar>
#include <QWidget>

#include <cstdio>
#include <string>

using rux::mindmap::MindMapApplication;
using rux::shell::GanttApplication;
using rux::shell::RuxGanttDisplayApplication;

namespace {

// The parent must not be null. The result is null when the sub-topics cannot be had, which is why
// Plan tests its topic.
CComPtr<IMindMapTopic> AddTopic(IMindMapTopic* parent, const std::wstring& text)
{
    CComPtr<IMindMapTopics> subtopics;
    CComPtr<IMindMapTopic> added;
    if (SUCCEEDED(parent->get_SubTopics(VARIANT_TRUE, &subtopics)))
        subtopics->AddSubTopic(CComBSTR(text.c_str()), &added);
    return added;
}

void Plan(IMindMapTopic* topic, DATE start, DATE due, const wchar_t* resources)
{
    CComPtr<IMindMapTask> task;
    if (!topic || FAILED(topic->get_Task(&task)))
        return;
    task->put_StartDate(start);
    task->put_DueDate(due);
    task->put_Resources(CComBSTR(resources));
}

// An office move of three phases, or `leaves` generated topics in groups of ten.
bool WriteMap(const QString& file, int leaves)
{
    CComPtr<MindMapApplication> program = MakeComObject<MindMapApplication>();
    CComPtr<IMindMapDocuments> documents;
    CComPtr<IMindMapDocument> map;
    CComPtr<IMindMapTopic> central;
    if (FAILED(program->get_Documents(VARIANT_TRUE, &documents)) || FAILED(documents->Add(VARIANT_FALSE, &map)) ||
        FAILED(map->get_CentralTopic(&central)))
        return false;
    central->put_Text(CComBSTR(L"Office move"));
    // An automation date counts days, and day 0 is a Saturday. 46076 is 6582 weeks and 2 days on,
    // which makes it a Monday.
    constexpr DATE kMonday = 46076;
    if (leaves == 0) {
        const wchar_t* phases[][4] = {{L"Plan", L"Choose the new office", L"Sign the lease", L"Book the movers"},
                                      {L"Pack", L"Pack the archive", L"Pack the desks", L"Label the boxes"},
                                      {L"Move", L"Move the furniture", L"Set up the network", L"Unpack"}};
        // Declared outside the loops, so the days run on from phase to phase: the first topic goes
        // from 46076 to 46078, the second starts on 46078, and "Pack the archive" starts on 46082.
        // The ninth is due on 46094.
        DATE day = kMonday;
        for (const auto& phase : phases) {
            CComPtr<IMindMapTopic> group = AddTopic(central, phase[0]);
            for (int i = 1; i < 4; ++i, day += 2)
                Plan(AddTopic(group, phase[i]), day, day + 2, i % 2 ? L"Ann" : L"Ann;Bob");
        }
    } else {
        CComPtr<IMindMapTopic> group;
        for (int i = 0; i < leaves; ++i) {
            // A new group starts at each multiple of ten, and the start days repeat after twenty
            // topics. For i = 25 this gives "Topic 26" in "Group 3", starting on kMonday + 5 and
            // due on kMonday + 8; 3000 leaves make 300 groups.
            if (i % 10 == 0)
                group = AddTopic(central, L"Group " + std::to_wstring(i / 10 + 1));
            Plan(AddTopic(group, L"Topic " + std::to_wstring(i + 1)), kMonday + i % 20, kMonday + i % 20 + 3, L"Ann");
        }
    }
    return SUCCEEDED(map->SaveAs(CComBSTR(file.toStdWString().c_str()), 0));
}

// The program's progress window, when one shows: the window with a progress bar.
QWidget* ProgressWindow(QWidget& main)
{
    // findChild looks through the descendants at any depth, so the main window is left out in case
    // it holds a progress bar of its own.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != &main && widget->isVisible() && widget->findChild<QProgressBar*>() != nullptr)
            return widget;
    return nullptr;
}

HRESULT Open(RuxGanttDisplayApplication& central, const QString& file)
{
    // The modified flag is cleared first, so that Close finds no changes to keep. The result is
    // that of OpenFile alone.
    central.put_IsModified(VARIANT_FALSE);
    central.Close();
    return central.OpenFile(file.toStdWString());
}

} // namespace

bool SaveMm6Shots(GanttApplication& application, const QDir& folder, const std::wstring& reopen)
{
    RuxGanttDisplayApplication& central = *application.Central();
    QWidget& window = application.MainFrame()->Window();
    folder.mkpath(QStringLiteral("maps"));
    const QDir maps(folder.filePath(QStringLiteral("maps")));
    const QString small = maps.filePath(QStringLiteral("Office move.mmap"));
    const QString large = maps.filePath(QStringLiteral("Many topics.mmap"));
    if (!WriteMap(small, 0) || !WriteMap(large, 3000)) {
        std::fprintf(stderr, "ruxgantt_shots: the maps could not be written\n");
        return false;
    }

    // The progress window pumps its events while the topics are read: a posted call runs then.
    bool progressSaved = false;
    // The receiver of the queued call. It gives removePostedEvents something to name, so that just
    // this call is withdrawn.
    QObject context;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            // This runs once. If no progress window is visible at that moment, progressSaved stays
            // false and the whole result becomes false later.
            if (QWidget* progress = ProgressWindow(window))
                progressSaved = Save(Shot(window, {progress}), folder, "mm6-progress.png");
        },
        Qt::QueuedConnection);
    const HRESULT opened = Open(central, large);
    // If nothing processed events during the opening, the call is still waiting. Dropped here, it
    // cannot run in a later Settle, when the reading is over.
    QCoreApplication::removePostedEvents(&context);
    if (FAILED(opened)) {
        std::fprintf(stderr, "ruxgantt_shots: the map could not be opened as a document (0x%08X)\n", unsigned(opened));
        Open(central, QString::fromStdWString(reopen));
        return false;
    }
    bool ok = SUCCEEDED(opened) && progressSaved;
    if (!progressSaved)
        std::fprintf(stderr, "ruxgantt_shots: no progress window while the map was read\n");

    // The step comes before "&& ok" here and below, so an earlier failure is remembered without
    // skipping the later pictures.
    ok = SUCCEEDED(Open(central, small)) && ok;
    Settle();
    ok = Save(Shot(window), folder, "mm6-open.png") && ok;

    // A task added in the chart reaches the map; the map program shows the saved file.
    if (IGanttChartControl* chart = central.ChartControl()) {
        CComPtr<ITaskTree> tree;
        CComPtr<ITask> added;
        if (SUCCEEDED(chart->get_TaskTree(&tree)))
            tree->AddTask(0, -1, CComBSTR(L"Hand over the keys"), &added);
    }
    // The map program is given the path of the file, so the new task has to be on disk before that
    // process starts.
    ok = SUCCEEDED(central.Save()) && ok;
    const QString mapProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/ruxmindmap");
    // execute waits for the process to end and returns its exit code, or a negative number when it
    // could not be started or crashed, so the test for 0 covers those cases too.
    const int shown = QProcess::execute(
        mapProgram, {small, QStringLiteral("--save"), folder.filePath(QStringLiteral("map-window-after-save.png"))});
    if (shown != 0)
        std::fprintf(stderr, "ruxgantt_shots: the map program did not picture the saved map (%d)\n", shown);
    ok = shown == 0 && ok;
    return SUCCEEDED(Open(central, QString::fromStdWString(reopen))) && ok;
}
