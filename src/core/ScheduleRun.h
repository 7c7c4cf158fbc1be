#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace host {
class Settings;
}

// The record of one completed scheduled run.
struct ScheduleRun {
    QUuid id;
    // Seconds since 2001-01-01 00:00:00 UTC, with fractions, exactly as stored: keeping the
    // stored number (rather than a millisecond date) makes a read-then-write give the same
    // document.
    double date = 0;
    std::int64_t freedBytes = 0;
    std::int64_t deletedCount = 0;
    std::int64_t errorCount = 0;

    // A record with a fresh random id, dated now.
    static ScheduleRun make(std::int64_t freedBytes, std::int64_t deletedCount,
                            std::int64_t errorCount);

    QDateTime dateTime() const { return fromReferenceSeconds(date); }
    static double referenceSeconds(const QDateTime& moment);
    static QDateTime fromReferenceSeconds(double seconds);

    // The canonical upper-case text of the id.
    QString idText() const;

    // The stored document: compact UTF-8 JSON with every member.
    QByteArray toJson() const;
    // Nothing unless every member is present with the right type and "id" is a UUID.
    static std::optional<ScheduleRun> fromJson(const QByteArray& json);

    static std::optional<ScheduleRun> load(const host::Settings& settings);
    bool save(host::Settings& settings) const;

    friend bool operator==(const ScheduleRun&, const ScheduleRun&) = default;
};
