#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// What happened to one item of a cleanup. Formatted into words only at the edges (command line,
// overlay, notification, stored record).
struct CleanupOutcome {
    enum class Kind {
        moved,       // now in a trash can, restorable
        erased,      // removed for good (it lay in a trash can already)
        refused,     // the safety guard said no; left in place
        alreadyGone, // nothing was there any more; not a failure
        failed,      // the move or erase failed; left in place
    };

    QByteArray path;
    Kind kind = Kind::failed;
    // The item's measured size (what left its place for moved and erased).
    std::int64_t bytes = 0;
    // Why it was left in place (refused, failed); empty otherwise.
    QString reason;

    bool leftInPlace() const { return kind == Kind::refused || kind == Kind::failed; }

    friend bool operator==(const CleanupOutcome&, const CleanupOutcome&) = default;
};

// The outcome of one cleanup.
struct CleanupResult {
    // Everything that left its place (moved + erased), items and bytes.
    std::int64_t deletedCount = 0;
    std::int64_t freedBytes = 0;
    // Moved to a trash can (restorable; frees no disk space yet).
    std::int64_t movedCount = 0;
    std::int64_t movedBytes = 0;
    // Erased for good (items that already lay in a trash can).
    std::int64_t erasedCount = 0;
    std::int64_t erasedBytes = 0;
    // One readable line per item left in place, in processing order.
    QStringList errors;
    // One readable line per item that was no longer there ("NAME: already gone").
    QStringList alreadyGone;
    // Every item, in processing order.
    QList<CleanupOutcome> outcomes;
    // Stopped before it reached every item: `outcomes` holds those it reached, of
    // `requestedCount` it was given.
    bool stopped = false;
    std::int64_t requestedCount = 0;
    // Bytes the user may still fill on the home's file system, measured as the cleanup
    // started and as it ended; nullopt when it could not be asked (and for a cleanup of
    // nothing). Moving to the Trash leaves them about the same: the Trash is on that disk.
    std::optional<std::int64_t> diskFreeBefore;
    std::optional<std::int64_t> diskFreeAfter;

    friend bool operator==(const CleanupResult&, const CleanupResult&) = default;
};
