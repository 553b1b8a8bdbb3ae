#pragma once
// Accelerator tables: keys with Ctrl, Shift and Alt that produce a command,
// described as data by resource number. A table translates a key press into
// its command and names the key of a command for the menus ("Ctrl+O").

#include "platform/base/WinTypes.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

class QKeyEvent;

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt = FVIRTKEY; // FVIRTKEY with FSHIFT, FCONTROL, FALT
    WORD key = 0;          // a virtual-key code
    WORD cmd = 0;
};

namespace rux::frame {

class AcceleratorTable {
public:
    AcceleratorTable() = default;
    AcceleratorTable(std::initializer_list<ACCEL> entries) : entries_(entries) {}

    // The command of a key with its modifiers, or nullopt. The first matching entry counts.
    std::optional<UINT> Translate(int virtualKey, bool shift, bool control, bool alt) const;
    std::optional<UINT> Translate(const QKeyEvent& event) const;
    // The first key of the command as the desktop writes it ("Ctrl+O"), empty for none.
    QString KeyTextOf(UINT command) const;

    const std::vector<ACCEL>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }

private:
    std::vector<ACCEL> entries_;
};

// The module's accelerator table of a number, registered once as data.
void RegisterAcceleratorTable(std::string_view module, int number, AcceleratorTable table);
// An empty table when the module has none of that number.
AcceleratorTable LoadAcceleratorTable(std::string_view module, int number);

} // namespace rux::frame
