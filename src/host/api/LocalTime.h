#pragma once

#include <QByteArray>
#include <QDateTime>

#include <cstdlib>
#include <ctime>
#include <optional>

// The user's local time as the C library keeps it (localtime_r after tzset), so every form of
// TZ that glibc accepts works: unset (/etc/localtime), "Area/City", ":Area/City", a zoneinfo
// file with or without the colon, and a POSIX rule such as "EST5EDT,M3.2.0,M11.1.0". Qt's
// system zone does not read the file forms and would fall back to UTC.
namespace host::localTime {

namespace detail {

inline std::optional<tm> brokenDown(qint64 secsSinceEpoch)
{
    // TZ may have changed since the last call (tests, a user's shell); localtime_r alone
    // does not look again.
    ::tzset();
    const time_t t = time_t(secsSinceEpoch);
    tm out{};
    if (!::localtime_r(&t, &out))
        return std::nullopt;
    return out;
}

} // namespace detail

// Seconds east of UTC in force at `secsSinceEpoch`.
inline int offsetFromUtc(qint64 secsSinceEpoch)
{
    const std::optional<tm> local = detail::brokenDown(secsSinceEpoch);
    return local ? int(local->tm_gmtoff) : 0;
}

// The same moment carrying the local offset then in force (Qt::OffsetFromUTC), so its text
// shows the local wall clock and the offset.
inline QDateTime toLocal(const QDateTime& moment)
{
    return moment.toOffsetFromUtc(offsetFromUtc(moment.toSecsSinceEpoch()));
}

// What local moments depend on: TZ and the offsets in force now and in half a year. A change
// means wall-clock moments worked out before are stale.
inline QByteArray zoneSignature()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const char* tz = std::getenv("TZ");
    return QByteArray(tz ? tz : "(unset)") + ' ' + QByteArray::number(offsetFromUtc(now)) + ' ' +
           QByteArray::number(offsetFromUtc(now + 182 * 86400));
}

} // namespace host::localTime
