/*
 * Turns raw X events into a queue of title and pop-up changes that a caller draws one at a time.
 * The constructor asks the server to report children of the root window; NextChange reads events,
 * Take sorts them into pending_, and the oldest entry is handed out. A title change carries just
 * the window, so the caller fetches the text through Title. After construction Connected must be
 * checked, since a failed connection leaves the root and the atoms at zero.
 */
#include "bench/display/DisplayWatch.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>

namespace rux::bench {

DisplayWatch::DisplayWatch()
{
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_))
        return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    netName_ = Atom("_NET_WM_NAME");
    utf8_ = Atom("UTF8_STRING");
    protocols_ = Atom("WM_PROTOCOLS");
    deleteWindow_ = Atom("WM_DELETE_WINDOW");
    // The root's children as they are made and mapped: top-level windows, the manager's frames and pop-ups.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // The attribute request has no reply to wait for, so without the flush it could stay buffered
    // while a program started next makes its windows unseen.
    xcb_flush(connection_);
}

DisplayWatch::~DisplayWatch()
{
    xcb_disconnect(connection_);
}

bool DisplayWatch::Connected() const
{
    return xcb_connection_has_error(connection_) == 0;
}

xcb_atom_t DisplayWatch::Atom(const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::string DisplayWatch::TextProperty(Window window, xcb_atom_t property, xcb_atom_t type)
{
    // The length counts four-byte units, so at most 4096 bytes are read. A property that is
    // missing has format 0 and yields an empty string.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1024), nullptr);
    std::string text;
    if (reply && reply->format == 8)
        text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

std::string DisplayWatch::Title(Window window)
{
    std::string title = TextProperty(window, netName_, utf8_);
    return title.empty() ? TextProperty(window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY) : title;
}

void DisplayWatch::Take(xcb_generic_event_t& event)
{
    switch (event.response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
        const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
        // Its title changes from now on; the title it may have got before that is looked at once.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // Asked for before the title is queued: a title set earlier is found by the later read,
        // and one set afterwards brings its own event. The same title may therefore be reported
        // twice.
        xcb_change_window_attributes(connection_, created.window, XCB_CW_EVENT_MASK, &mask);
        pending_.push_back({Change::Title, created.window});
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (changed.atom == netName_ || changed.atom == XCB_ATOM_WM_NAME)
            pending_.push_back({Change::Title, changed.window});
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto& mapped = reinterpret_cast<const xcb_map_notify_event_t&>(event);
        // Menus and tooltips set override_redirect to bypass the window manager; ordinary windows
        // are dropped here.
        if (mapped.override_redirect)
            pending_.push_back({Change::PopupShown, mapped.window});
        break;
    }
    // Errors arrive here too, as type 0, for instance when a window is gone before its events are
    // asked for.
    default: break;
    }
}

std::optional<DisplayWatch::Change> DisplayWatch::NextChange(std::chrono::steady_clock::time_point deadline)
{
    while (pending_.empty()) {
        // Queued events are drained before sleeping, because xcb may have read them off the socket
        // while waiting for a reply, and poll would not wake for those.
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            Take(*event);
            std::free(event);
            continue;
        }
        if (!Connected())
            return std::nullopt;
        xcb_flush(connection_);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Whole milliseconds are compared, so 0.6 ms left counts as passed. Changes already
        // pending are returned even after the deadline.
        if (left.count() <= 0)
            return std::nullopt;
        pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
        poll(&wait, 1, int(left.count()));
    }
    const Change change = pending_.front();
    pending_.pop_front();
    return change;
}

void DisplayWatch::AskToClose(Window window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols_;
    message.data.data32[0] = deleteWindow_;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

void DisplayWatch::MovePointerToCorner()
{
    // With no source window and the root as destination, the coordinates are absolute: the top
    // left corner.
    xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0, 0, 0);
    xcb_flush(connection_);
}

} // namespace rux::bench
