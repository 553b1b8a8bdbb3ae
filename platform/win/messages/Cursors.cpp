// Cursors: the standard shapes, the program's own cursors, and the cursor shown
// over the window the mouse is over.

#include "platform/base/ModuleInstance.h"
#include "platform/base/TypedHandles.h"
#include "platform/gdi/pictures/CursorArt.h"
#include "platform/win/messages/CursorObject.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/InputState.h"
#include "platform/win/windows/Window.h"

#include <QGuiApplication>

#include <QPixmap>

#include <functional>
#include <map>
#include <mutex>
#include <optional>

using namespace rux::win;

namespace {

// The numbers are those of the IDC_ constants; one that is not listed gives no shape, and
// LoadCursorW then returns null.
std::optional<Qt::CursorShape> StandardShape(std::uintptr_t id)
{
    switch (id) {
    case 32512: return Qt::ArrowCursor;
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32646: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    default: return std::nullopt;
    }
}

// Each cursor is made once and kept for the life of the process.
HCURSOR SharedCursor(std::uintptr_t key, const std::function<std::optional<QCursor>()>& make)
{
    static std::mutex mutex;
    static std::map<std::uintptr_t, HCURSOR> cursors;
    // The lock is held while make runs, so two threads cannot both create the cursor. The mutex is
    // not recursive: make must not call SharedCursor.
    std::lock_guard lock(mutex);
    if (auto found = cursors.find(key); found != cursors.end())
        return found->second;
    std::optional<QCursor> cursor = make();
    // A failure is not stored, so a later call with the same key tries again.
    if (!cursor)
        return nullptr;
    const HCURSOR handle = AddHandle<HCURSOR>(std::make_shared<CursorObject>(*cursor, true));
    cursors.emplace(key, handle);
    return handle;
}

std::optional<QCursor> LoadModuleCursor(HINSTANCE instance, int id)
{
    const std::string module = ModuleNameOf(instance);
    // A QPixmap needs the GUI application. A load tried before it exists fails, and can succeed
    // later because SharedCursor keeps no failures.
    if (module.empty() || !QGuiApplication::instance())
        return std::nullopt;
    std::optional<rux::gdi::CursorArt> art = rux::gdi::LoadCursorArt(module, id);
    if (!art)
        return std::nullopt;
    return QCursor(QPixmap::fromImage(art->image), art->hotSpot.x(), art->hotSpot.y());
}

void ShowCursorOver(HWND handle, HCURSOR cursor)
{
    auto window = FindWindowObject(handle);
    if (!window || !window->client)
        return;
    // A null handle, or one that is no cursor, hides the pointer over the client instead of
    // leaving the old shape.
    if (auto object = FindHandle<CursorObject>(cursor))
        window->client->setCursor(object->Cursor());
    else
        window->client->setCursor(Qt::BlankCursor);
}

} // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    // Only resource numbers are supported; a cursor asked for by a string name gives null.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const std::uintptr_t id = reinterpret_cast<std::uintptr_t>(name);
    if (!instance) {
        const std::optional<Qt::CursorShape> shape = StandardShape(id);
        if (!shape)
            return nullptr;
        return SharedCursor(id, [&] { return std::optional<QCursor>(*shape); });
    }
    // Loaded once per module and number.
    const std::uintptr_t key = (reinterpret_cast<std::uintptr_t>(instance) << 16) | id;
    return SharedCursor(key, [&] { return LoadModuleCursor(instance, int(id)); });
}

HCURSOR SetCursor(HCURSOR cursor)
{
    InputState& state = InputState::Instance();
    const HCURSOR old = state.cursor;
    // Recorded even when there is no window to show it over, so GetCursor and the next SetCursor
    // report it.
    state.cursor = cursor;
    // A live capture holder wins over the window the mouse was last seen over, as mouse messages
    // go to the holder too.
    const HWND over = IsWindow(state.capture) ? state.capture : state.cursorWindow;
    ShowCursorOver(over, cursor);
    return old;
}

HCURSOR GetCursor()
{
    return InputState::Instance().cursor;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    auto object = FindHandle<CursorObject>(cursor);
    if (!object)
        return FALSE;
    // A shared cursor reports success but keeps its handle, since SharedCursor's map would go on
    // handing it out.
    if (!object->IsShared())
        RemoveHandle(cursor);
    return TRUE;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point || !QGuiApplication::instance())
        return FALSE;
    const QPoint position = QCursor::pos();
    *point = POINT{position.x(), position.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    if (!QGuiApplication::instance())
        return FALSE;
    QCursor::setPos(x, y);
    return TRUE;
}
