#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <array>
#include <cstdint>
#include <optional>

namespace host {
class Settings;
}

// How often a scheduled cleanup runs. The raw value is the stored form.
enum class ScheduleFrequency { daily, weekly };

// Calendar weekday numbers as date components use them: 1 = Sunday … 7 = Saturday.
enum class Weekday { sun = 1, mon, tue, wed, thu, fri, sat };

namespace Schedule {

const std::array<ScheduleFrequency, 2>& allFrequencies();
QString rawValue(ScheduleFrequency frequency);
std::optional<ScheduleFrequency> frequencyFromRawValue(const QString& raw);
// "Every day", "Every week".
QString displayName(ScheduleFrequency frequency);

const std::array<Weekday, 7>& allWeekdays();
// The weekdays as a week is shown in `locale`: from its first day (Monday in most of Europe,
// Sunday in the United States, Saturday in Egypt). Their raw values stay as they are.
std::array<Weekday, 7> weekdaysInWeekOrder(const QLocale& locale);
// Nothing outside 1…7.
std::optional<Weekday> weekdayFromRawValue(std::int64_t raw);
// "Sun" … "Sat".
QString shortName(Weekday weekday);

// The user-defaults keys of the two documents.
inline const QString configKey = QStringLiteral("cleanup.schedule.config.v1");
inline const QString lastRunKey = QStringLiteral("cleanup.schedule.lastRun.v1");

} // namespace Schedule

// The user's schedule settings. Values are taken as set or as stored, without range checks:
// an hour or weekday out of range simply never matches a date.
struct ScheduleConfig {
    bool enabled = false;
    ScheduleFrequency frequency = ScheduleFrequency::weekly;
    std::int64_t hour = 3;
    std::int64_t minute = 0;
    std::int64_t weekday = 1; // a Weekday raw value; only used when weekly
    // Category titles. Names that match no category are kept and ignored by runs.
    QSet<QString> includedCategories = defaultCategories();

    static QSet<QString> defaultCategories();

    // The stored document: compact UTF-8 JSON with every member.
    QByteArray toJson() const;
    // Nothing unless every member is present with the right type and a known frequency.
    static std::optional<ScheduleConfig> fromJson(const QByteArray& json);

    // The stored settings, or the defaults when there are none or they cannot be read. Writes
    // nothing.
    static ScheduleConfig load(const host::Settings& settings);
    // Stores the record, replacing the previous one; a failure leaves the previous one.
    bool save(host::Settings& settings) const;

    friend bool operator==(const ScheduleConfig&, const ScheduleConfig&) = default;
};

// The first moment strictly after `after` whose wall-clock time in `zone` is the configured
// hour and minute (and, when weekly, falls on the configured weekday). A time that does not
// exist that day (clocks go forward) gives the first moment after the gap; a time that occurs
// twice (clocks go back) matches only its first occurrence. Nothing when the schedule is off or
// the hour, minute or weekday is out of range.
std::optional<QDateTime> computeNextRun(const ScheduleConfig& config, const QDateTime& after,
                                        const QTimeZone& zone);
// The same in the user's local time as the C library keeps it now (every form of TZ that glibc
// reads), the result carrying the local offset in force then.
std::optional<QDateTime> computeNextRun(const ScheduleConfig& config, const QDateTime& after);
