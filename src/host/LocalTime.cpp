#include "LocalTime.h"

#include <cstdlib>
#include <ctime>
#include <optional>

namespace host::localTime {

namespace {

std::optional<tm> brokenDown(qint64 secsSinceEpoch)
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

} // namespace

int offsetFromUtc(qint64 secsSinceEpoch)
{
    const std::optional<tm> local = brokenDown(secsSinceEpoch);
    return local ? int(local->tm_gmtoff) : 0;
}

QDateTime toLocal(const QDateTime& moment)
{
    const qint64 secs = moment.toSecsSinceEpoch();
    return moment.toOffsetFromUtc(offsetFromUtc(secs));
}

QByteArray zoneSignature()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const char* tz = std::getenv("TZ");
    return QByteArray(tz ? tz : "(unset)") + ' ' + QByteArray::number(offsetFromUtc(now)) + ' ' +
           QByteArray::number(offsetFromUtc(now + 182 * 86400));
}

} // namespace host::localTime
