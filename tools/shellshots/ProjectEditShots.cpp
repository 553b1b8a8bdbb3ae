/*
 * Types into cells of the project view's sheet to bring up its list of resource names, and
 * pictures the window with that list open. A full name is entered in one row first, then its
 * beginning in another. Keys go straight to the line edit of the cell editor, which is found
 * through the keyboard focus, so the sheet has to be active and editing before a key is sent.
 * Afterwards the edit is given up and the chart returns to the tasks view.
 */
#include "tools/shellshots/ProjectEditShots.h"
#include "tools/pictures/Pictures.h"
#include "tools/shellshots/TaskscopeShotHelpers.h"

#include "app/shell/RuxGanttDisplayApplication.h"

#include "platform/base/TypedHandles.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// The line edit of the sheet's in-cell editor, which has the keyboard while a cell is edited.
QLineEdit* CellEditorLine()
{
    wchar_t name[64] = {};
    const HWND focus = GetFocus();
    // The focus must be on a window of the editor's class. The line edit is the focus proxy of
    // that window's client widget; if it is something else, qobject_cast gives null.
    if (focus == nullptr || GetClassNameW(focus, name, 64) == 0 || std::wstring_view(name) != L"SPR32AU70EditHScroll")
        return nullptr;
    auto window = rux::win::FindWindowObject(focus);
    return window && window->client ? qobject_cast<QLineEdit*>(window->client->focusProxy()) : nullptr;
}

void Press(QWidget* widget, int key, const QString& text = {})
{
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack.
    // Settle then lets the editor and its list react before the next key.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
    Settle();
}

// Opens the cell's editor and types the text; the editor stays open.
QLineEdit* TypeInto(IGrid& sheet, LONG col, LONG row, const QString& text)
{
    sheet.SetActiveCell(col, row);
    sheet.put_Col(col);
    sheet.put_Row(row);
    sheet.put_EditMode(VARIANT_TRUE);
    // The editor needs its turn to open and take the focus; CellEditorLine finds it by nothing
    // else.
    Settle();
    QLineEdit* line = CellEditorLine();
    if (line == nullptr)
        return nullptr;
    // Old content is removed first. The letters then go in as key presses with code 0 and the
    // letter as text, which is what a line edit inserts: "Mo" becomes two presses, so completion
    // works as in typing.
    line->clear();
    for (QChar c : text)
        Press(line, 0, QString(c));
    return line;
}

// The completion list, when it is shown.
QWidget* ShownDropList()
{
    QWidget* found = nullptr;
    // The lambda captures nothing, as a Windows callback must, so the address of found travels in
    // the LPARAM. Returning FALSE ends the search at the first visible list; without one, found
    // stays null.
    EnumWindows(
        [](HWND window, LPARAM out) {
            wchar_t name[64] = {};
            if (IsWindowVisible(window) && GetClassNameW(window, name, 64) > 0 &&
                std::wstring_view(name) == L"RuxTaskscope.DropList") {
                auto object = rux::win::FindWindowObject(window);
                *reinterpret_cast<QWidget**>(out) = object ? object->frame.data() : nullptr;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

bool SaveProjectEditShots(rux::shell::RuxGanttDisplayApplication& central, QWidget& window, const QDir& folder)
{
    IGanttChartControl* chart = central.ChartControl();
    CComPtr<IGrid> sheet = chart ? taskscopeshots::ProjectViewSheet(central) : nullptr;
    // A missing chart or sheet is given an error code too, so it takes the same way out as a view
    // that refuses to become active.
    const HRESULT shown = sheet ? sheet->put_Active(VARIANT_TRUE) : E_POINTER;
    if (FAILED(shown)) {
        CComPtr<IErrorInfo> info;
        CComBSTR why;
        // GetErrorInfo gives S_FALSE when no error object is set; the text then stays null and is
        // printed as empty.
        if (GetErrorInfo(0, &info) == S_OK && info)
            info->GetDescription(&why);
        std::fprintf(stderr, "project-view-completion.png: the project view is not there (%x %ls)\n", unsigned(shown),
                     why.m_str ? why.m_str : L"");
        return false;
    }
    Settle();
    LONG col = 0;
    sheet->GetColFromID(CComBSTR(L"Resources"), &col);
    QLineEdit* line = TypeInto(*sheet, col, 3, QStringLiteral("Movers"));
    if (line == nullptr) {
        std::fprintf(stderr, "project-view-completion.png: no cell editor opened\n");
        return false;
    }
    // Return enters "Movers" in row 3, so that there is a name for the "Mo" typed in row 5 to
    // match.
    Press(line, Qt::Key_Return);
    line = TypeInto(*sheet, col, 5, QStringLiteral("Mo"));
    QWidget* list = ShownDropList();
    if (list == nullptr)
        std::fprintf(stderr, "project-view-completion.png: no list of names shown\n");
    const bool saved = line != nullptr && list != nullptr &&
                       Save(Shot(window, {list}), folder, "project-view-completion.png");
    if (line != nullptr)
        Press(line, Qt::Key_Escape);
    // An Escape may close just the list and leave the cell in edit, so a second one goes to an
    // editor that is still open.
    if (CellEditorLine() != nullptr)
        Press(CellEditorLine(), Qt::Key_Escape);
    // The pictures that follow are of the chart.
    chart->put_CurrentView(gcTasksView);
    Settle();
    return saved;
}
