#pragma once
// The bar layout as bytes: where every tool bar and pane is docked, which are
// shown, and which panes are auto-hidden at which edge. The bytes go through the
// user's settings, so reading them checks every length and refuses damaged data
// (the frame then keeps its default layout).
//
// They are stored in an envelope: a mark, a version, the length and a SHA-256
// checksum of the record, all checked before any of it is read. The docking
// state inside is read by a reader that trusts its bytes, so only bytes this
// program wrote and nobody changed since may reach it.

#include "platform/base/WinTypes.h"

#include <QByteArray>

#include <optional>
#include <string>
#include <vector>

namespace rux::frame {

class IProfileStore;
class MainFrame;

struct PaneRecord {
    UINT id = 0;
    bool autoHidden = false;
    bool shown = true;
    int area = 0; // a Qt::DockWidgetArea value
};

struct BarLayoutRecord {
    std::vector<PaneRecord> panes;
    QByteArray windowState; // the docking state of the frame's bars and panes
};

QByteArray WriteBarLayout(const BarLayoutRecord& layout);
std::optional<BarLayoutRecord> ReadBarLayout(const QByteArray& bytes);

QByteArray SealBarLayout(const QByteArray& record);
// The record inside the envelope; nothing when the envelope is missing, of
// another version, cut or changed, with the reason in why.
std::optional<QByteArray> OpenBarLayout(const QByteArray& sealed, std::wstring* why);

// Keeps the frame's layout in the store under section "BarState", entry named after the profile.
bool SaveBarState(const MainFrame& frame, IProfileStore& store, const std::wstring& profile);
// False when nothing was stored or the stored layout is damaged; the frame's layout is then unchanged.
bool LoadBarState(MainFrame& frame, IProfileStore& store, const std::wstring& profile);

} // namespace rux::frame
