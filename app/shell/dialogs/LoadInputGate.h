#pragma once
// While a long run pumps the event queue, the user's input reaches only the
// progress window: keys, the mouse, drops and close requests meant for any
// other window (the main window shows a document that is still being built)
// are dropped for as long as the gate is installed. Paints, moves and the
// progress window's own events go through.

#include <QObject>

class QWidget;

namespace rux::shell {

class LoadInputGate : public QObject {
public:
    // Installed on the application until destroyed; open is the one window input may reach.
    explicit LoadInputGate(QWidget* open);
    ~LoadInputGate() override;
    LoadInputGate(const LoadInputGate&) = delete;
    LoadInputGate& operator=(const LoadInputGate&) = delete;

    // Whether the event is user input that the gate drops for that receiver.
    static bool Blocks(const QWidget* open, QObject* receiver, const QEvent* event);

    // Handles the queued events once without timers or sockets, behind a gate.
    static void Pump(QWidget* open);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QWidget* open_;
};

} // namespace rux::shell
