/*
 * Turns sizes, counts, dates and paths into short display texts. Each function works from its
 * arguments alone, apart from the system time zone and, for entry counts, the default locale.
 * Sizes are written with the C locale and English units, so they read the same everywhere, while
 * absolute dates follow the locale passed in, through two helpers that trim its own patterns.
 */
#include "Formatting.h"

#include <QFile>

#include <QLocale>
#include <QRegularExpression>

#include <cstdlib>

namespace formatting {

QString byteCount(std::int64_t bytes)
{
    // Unsigned, so that the most negative count (a damaged stored record) has a magnitude too.
    const std::uint64_t magnitude = bytes < 0 ? 0 - std::uint64_t(bytes) : std::uint64_t(bytes);
    if (magnitude == 1)
        return QStringLiteral("%1 byte").arg(bytes);
    if (magnitude < 1000)
        return QStringLiteral("%1 bytes").arg(bytes);
    // Three significant digits, like the file managers: 1.23 GB, 12.3 GB, 123 GB.
    double value = double(magnitude);
    int unit = 0;
    // The limit is 999.5 rather than 1000 because the number is rounded afterwards: 999500 bytes
    // would print as "1000 kB", but goes one unit further and prints as "1 MB". The bound on the
    // unit keeps the index inside the table.
    while (value >= 999.5 && unit < 6) {
        value /= 1000.0;
        ++unit;
    }
    static const char* const units[] = {"bytes", "kB", "MB", "GB", "TB", "PB", "EB"};
    // These limits also allow for rounding: 9.996 gets one decimal and becomes "10.0", not
    // "10.00".
    const int decimals = value < 9.995 ? 2 : value < 99.95 ? 1 : 0;
    QString number = QLocale::c().toString(value, 'f', decimals);
    // Zeros are dropped only after a decimal point; otherwise "120" would shrink to "12".
    if (number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    return (bytes < 0 ? QStringLiteral("-") : QString()) + number + QLatin1Char(' ') +
           QLatin1String(units[unit]);
}

namespace {

QString unitPhrase(qint64 count, const char* unit)
{
    return QStringLiteral("%1 %2%3")
        .arg(count)
        .arg(QLatin1String(unit))
        .arg(count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

QString entryCount(std::int64_t entries)
{
    return entries == 1 ? QStringLiteral("1 entry")
                        : QStringLiteral("%1 entries").arg(QLocale().toString(qlonglong(entries)));
}

QString relativeDate(const QDateTime& when, const QDateTime& now)
{
    const qint64 seconds = now.secsTo(when);
    const bool future = seconds > 0;
    const qint64 distance = std::llabs(seconds);
    auto phrase = [future](const QString& amount) {
        return future ? QStringLiteral("in ") + amount : amount + QStringLiteral(" ago");
    };
    if (distance < 60)
        return future          ? QStringLiteral("in %1").arg(unitPhrase(distance, "second"))
               : distance == 0 ? QStringLiteral("just now")
                               : phrase(unitPhrase(distance, "second"));
    if (distance < 3600)
        return phrase(unitPhrase(distance / 60, "minute"));
    if (distance < 86400)
        return phrase(unitPhrase(distance / 3600, "hour"));
    // From one day on, calendar dates count, not elapsed hours: at 03:00 on Wednesday, 30 hours
    // back is Monday, so "2 days ago". The date of `now` is taken as it stands, so it should be in
    // local time.
    const qint64 days = now.date().daysTo(when.toLocalTime().date());
    if (days == 1)
        return QStringLiteral("tomorrow");
    if (days == -1)
        return QStringLiteral("yesterday");
    const qint64 dayDistance = std::llabs(days);
    if (dayDistance < 7)
        return phrase(unitPhrase(dayDistance, "day"));
    // Divisions round down: 13 days give "1 week", 364 days "12 months".
    if (dayDistance < 31)
        return phrase(unitPhrase(dayDistance / 7, "week"));
    if (dayDistance < 365)
        return phrase(unitPhrase(dayDistance / 30, "month"));
    return phrase(unitPhrase(dayDistance / 365, "year"));
}

namespace {

// Qt has no medium date format: the long one without its weekday, its month name abbreviated,
// keeps each locale's order and words.
QString mediumDateFormat(const QLocale& locale)
{
    // Takes the separators after a leading weekday, or those before a trailing one, so no stray
    // comma remains.
    static const QRegularExpression weekday(
        QStringLiteral("dddd[,\\x{060C}\\s]*(?=\\S)|[,\\x{060C}\\s]*dddd"),
        QRegularExpression::UseUnicodePropertiesOption);
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(weekday);
    format.replace(QLatin1String("MMMM"), QLatin1String("MMM"));
    return format.trimmed();
}

// The short time format without seconds (the C locale's shows them).
QString minutesTimeFormat(const QLocale& locale)
{
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?(?![a-zA-Z])"));
    return locale.timeFormat(QLocale::ShortFormat).remove(seconds);
}

} // namespace

QString dateTime(const QDateTime& when, const QLocale& locale)
{
    const QDateTime local = when.toLocalTime();
    return locale.toString(local.date(), mediumDateFormat(locale)) + QStringLiteral(", ") +
           locale.toString(local.time(), minutesTimeFormat(locale));
}

QString homeRelative(const QByteArray& path, const QByteArray& home)
{
    QByteArray h = home;
    while (h.size() > 1 && h.endsWith('/'))
        h.chop(1);
    // With the root as home, every absolute path would gain a "~", so nothing is shortened.
    if (h.isEmpty() || h == "/")
        return QFile::decodeName(path);
    if (path == h)
        return QStringLiteral("~");
    // The slash keeps "/home/user2" from passing as part of "/home/user".
    if (path.startsWith(h + '/'))
        return QStringLiteral("~") + QFile::decodeName(path.mid(h.size()));
    return QFile::decodeName(path);
}

} // namespace formatting
