#pragma once
// Posted messages: PostMessageW puts a message in the Qt event queue, and the
// event loop hands it to its window's procedure unless the window is gone by then.

#include "platform/win/windows/WinMessages.h"

#include <QObject>

namespace rux::win {

class MessageQueue : public QObject {
public:
    // The queue of the GUI application; null without one.
    static MessageQueue* Instance();
    void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    bool event(QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace rux::win
