/*
 * Rounds or checks values from QML and hands them to the formatting functions; the item count is
 * worded here.
 */
#include "Format.h"

#include "Formatting.h"

#include <cmath>

namespace {
QDateTime toDateTime(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    return value.toDateTime();
}
} // namespace

QString Format::byteCount(double bytes)
{
    // NaN and infinity have no integer to round to, so they show as zero bytes.
    if (!std::isfinite(bytes))
        bytes = 0;
    return formatting::byteCount(static_cast<std::int64_t>(std::llround(bytes)));
}

QString Format::relativeDate(const QVariant& date)
{
    const QDateTime when = toDateTime(date);
    return when.isValid() ? formatting::relativeDate(when) : QString();
}

QString Format::dateTime(const QVariant& date)
{
    const QDateTime when = toDateTime(date);
    return when.isValid() ? formatting::dateTime(when) : QString();
}

QString Format::itemCount(double count)
{
    // Rounding comes first, so 1.4 gives "1 item" and 0 gives "0 items".
    const qint64 n = std::llround(count);
    return n == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(n);
}
