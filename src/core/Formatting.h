#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>

// Text for byte counts and dates, one fixed style everywhere.
namespace formatting {

// Decimal units as the desktop's file managers show them (1 kB = 1000 bytes): "0 bytes",
// "1 byte", "999 bytes", "1.2 kB", "45.3 MB", "1.02 GB". The same count always gives the
// same text.
QString byteCount(std::int64_t bytes);

// Entries a scan has met, in the locale's digits: "1 entry", "12,345 entries".
QString entryCount(std::int64_t entries);

// Distance from `now` in words: "just now", "in 3 hours", "tomorrow", "yesterday", "2 days ago".
QString relativeDate(const QDateTime& when, const QDateTime& now = QDateTime::currentDateTime());

// Local date and time in the locale's order, the month as an abbreviated word, hours and
// minutes without seconds: "Dec 20, 2026, 3:00 AM" (en_US), "20 Dec 2026, 03:00" (C),
// "20. Dez. 2026, 03:00" (de_DE).
QString dateTime(const QDateTime& when, const QLocale& locale = QLocale());

// Where `path` is, for people: "~" for the home itself, "~/…" below it, else the path as it is.
// Names that are not UTF-8 are decoded as the file system's names are.
QString homeRelative(const QByteArray& path, const QByteArray& home);

} // namespace formatting
