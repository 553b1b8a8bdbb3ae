#pragma once
// A cursor behind its handle.

#include "platform/base/HandleTable.h"

#include <QCursor>

namespace rux::win {

class CursorObject : public HandleObject {
public:
    explicit CursorObject(QCursor cursor, bool shared) : cursor_(std::move(cursor)), shared_(shared) {}
    HandleKind Kind() const override { return HandleKind::Cursor; }

    const QCursor& Cursor() const { return cursor_; }
    // Standard and loaded cursors are shared and never destroyed.
    bool IsShared() const { return shared_; }

private:
    QCursor cursor_;
    bool shared_;
};

} // namespace rux::win
