#pragma once

#include <QByteArray>
#include <QDateTime>

// The user's local time as the C library keeps it (localtime_r after tzset), so every form of
// TZ that glibc accepts works: unset (/etc/localtime), "Area/City", ":Area/City", a zoneinfo
// file with or without the colon, and a POSIX rule such as "EST5EDT,M3.2.0,M11.1.0". Qt's
// system zone does not read the file forms and would fall back to UTC.
namespace host::localTime {

// Seconds east of UTC in force at `secsSinceEpoch`.
int offsetFromUtc(qint64 secsSinceEpoch);
// The same moment carrying the local offset then in force (Qt::OffsetFromUTC), so its text
// shows the local wall clock and the offset.
QDateTime toLocal(const QDateTime& moment);
// What local moments depend on: TZ and the offsets in force now and in half a year. A change
// means wall-clock moments worked out before are stale.
QByteArray zoneSignature();

} // namespace host::localTime
