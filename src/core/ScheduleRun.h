#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QUuid>

#include "CleanupResult.h"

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
    // Moved to a trash can and erased for good, told apart. Records made before these were
    // kept lack them (they read as 0); a record keeps them absent when written again, so
    // reading and writing such a document leaves it as it was.
    std::optional<std::int64_t> movedCount;
    std::optional<std::int64_t> movedBytes;
    std::optional<std::int64_t> erasedCount;
    std::optional<std::int64_t> erasedBytes;
    // Stopped before it was done (by the user, or while quitting): what it counts is all it
    // did. Absent from records made before runs could be stopped, and from runs that went
    // through; kept as read when written again.
    std::optional<bool> stopped;

    // A record with a fresh random id, dated now.
    static ScheduleRun make(std::int64_t freedBytes, std::int64_t deletedCount,
                            std::int64_t errorCount);
    // The same from the summed results of a run's cleanups (`errorCount` = items left in
    // place), with moved and erased told apart, and marked stopped if the cleanup was.
    static ScheduleRun make(const CleanupResult& totals, std::int64_t errorCount);

    // Whether the record tells moved from erased (every one of the four members is present).
    bool hasSplit() const { return movedCount && movedBytes && erasedCount && erasedBytes; }

    QDateTime dateTime() const { return fromReferenceSeconds(date); }
    static double referenceSeconds(const QDateTime& moment);
    static QDateTime fromReferenceSeconds(double seconds);

    // The canonical upper-case text of the id.
    QString idText() const;

    // The stored document: compact UTF-8 JSON with every member the record holds.
    QByteArray toJson() const;
    // Nothing unless every required member is present with the right type and "id" is a UUID;
    // an optional count, when present, must be a whole number too, and "stopped" a boolean.
    static std::optional<ScheduleRun> fromJson(const QByteArray& json);

    static std::optional<ScheduleRun> load(const host::Settings& settings);
    bool save(host::Settings& settings) const;

    friend bool operator==(const ScheduleRun&, const ScheduleRun&) = default;
};
