/*
 * Turns key presses into commands, names a command's key for display, and keeps the tables by
 * module and number. A Qt event is first converted to a virtual key and then goes through the same
 * search as a plain key code. The registry is shared by the whole process and guarded by one
 * mutex; loading hands out a copy, which later registrations do not change.
 */
#include "platform/frame/AcceleratorTable.h"

#include "platform/win/messages/KeyCodes.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <map>
#include <mutex>
#include <string>

namespace rux::frame {

std::optional<UINT> AcceleratorTable::Translate(int virtualKey, bool shift, bool control, bool alt) const
{
    for (const ACCEL& entry : entries_) {
        if (entry.key != virtualKey)
            continue;
        // All three modifiers must agree exactly: an entry for Ctrl+O does not answer
        // Ctrl+Shift+O.
        if (((entry.fVirt & FSHIFT) != 0) == shift && ((entry.fVirt & FCONTROL) != 0) == control &&
            ((entry.fVirt & FALT) != 0) == alt)
            return entry.cmd;
    }
    return std::nullopt;
}

std::optional<UINT> AcceleratorTable::Translate(const QKeyEvent& event) const
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const int virtualKey = win::VirtualKeyFromQt(event.key(), modifiers);
    if (virtualKey == 0)
        return std::nullopt;
    return Translate(virtualKey, modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier,
                     modifiers & Qt::AltModifier);
}

QString AcceleratorTable::KeyTextOf(UINT command) const
{
    for (const ACCEL& entry : entries_) {
        if (entry.cmd != command)
            continue;
        const int key = win::QtKeyFromVirtualKey(entry.key);
        // A key without a Qt counterpart is passed over, so a later entry of the same command can
        // still supply the text.
        if (key == Qt::Key_unknown)
            continue;
        int combination = key;
        if (entry.fVirt & FCONTROL)
            combination |= Qt::ControlModifier;
        if (entry.fVirt & FSHIFT)
            combination |= Qt::ShiftModifier;
        if (entry.fVirt & FALT)
            combination |= Qt::AltModifier;
        return QKeySequence(combination).toString(QKeySequence::NativeText);
    }
    return {};
}

namespace {

struct TableRegistry {
    std::mutex mutex;
    std::map<std::pair<std::string, int>, AcceleratorTable> tables;
};

TableRegistry& Tables()
{
    // Built at the first call, so a registration made during static initialization finds it ready.
    static TableRegistry registry;
    return registry;
}

} // namespace

void RegisterAcceleratorTable(std::string_view module, int number, AcceleratorTable table)
{
    std::lock_guard lock(Tables().mutex);
    // A second registration under the same module and number replaces the first.
    Tables().tables[{std::string(module), number}] = std::move(table);
}

AcceleratorTable LoadAcceleratorTable(std::string_view module, int number)
{
    std::lock_guard lock(Tables().mutex);
    auto found = Tables().tables.find({std::string(module), number});
    // The copy is made before the lock is released.
    return found == Tables().tables.end() ? AcceleratorTable() : found->second;
}

} // namespace rux::frame
