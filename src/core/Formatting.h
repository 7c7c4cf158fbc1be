#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// Text for byte counts and dates, one fixed style everywhere.
namespace formatting {

// Decimal units as the desktop's file managers show them (1 kB = 1000 bytes): "0 bytes",
// "1 byte", "999 bytes", "1.2 kB", "45.3 MB", "1.02 GB". The same count always gives the
// same text.
QString byteCount(std::int64_t bytes);

// Distance from `now` in words: "now", "in 3 hours", "tomorrow", "yesterday", "2 days ago".
QString relativeDate(const QDateTime& when, const QDateTime& now = QDateTime::currentDateTime());

// Short local date with hours and minutes, e.g. "Jul 5, 2026 at 3:00 AM" in the user's locale.
QString dateTime(const QDateTime& when);

} // namespace formatting
