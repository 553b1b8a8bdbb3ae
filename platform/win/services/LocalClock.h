#pragma once
// The wall clock's local date and time (GetLocalTime) as Qt values, for the
// widgets that show or start from "now": the same clock the plans read.

#include "platform/oleaut/text/OleDate.h"

#include <QDateTime>

namespace rux::win {

inline QDateTime LocalDateTimeNow()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return QDateTime(QDate(now.wYear, now.wMonth, now.wDay),
                     QTime(now.wHour, now.wMinute, now.wSecond, now.wMilliseconds));
}

} // namespace rux::win
