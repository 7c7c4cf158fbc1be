#pragma once

#include "CleanupCategory.h"
#include "CleanupJournal.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct CleanupResult;
struct ScheduleRun;

// What a cleanup (or a scheduled run) did, in the counts the texts are made from.
struct CleanupTotals {
    // Everything that left its place.
    std::int64_t deletedCount = 0;
    std::int64_t freedBytes = 0;
    // Moved to a trash can: restorable, frees no disk space yet.
    std::int64_t movedCount = 0;
    std::int64_t movedBytes = 0;
    // Erased for good.
    std::int64_t erasedCount = 0;
    std::int64_t erasedBytes = 0;
    // Left in place.
    std::int64_t skippedCount = 0;
    // False for a stored run from before moved and erased were told apart: then only the
    // totals are known.
    bool split = true;

    static CleanupTotals of(const CleanupResult& result);
    static CleanupTotals of(const ScheduleRun& run);
};

// Every sentence that tells the user what a cleanup does or did, so the command line, the
// window, the tray panel and the notification say the same true thing: moving to the Trash is
// "moved" (it frees nothing yet), erasing is "deleted for good", and nothing else is "freed".
namespace CleanupWords {

// "1 item", "31 items".
QString items(std::int64_t count);

// "Moved 13.1 GB to the Trash • 31 items".
QString movedLine(std::int64_t bytes, std::int64_t count);
// "Deleted 1 GB for good • 241 items".
QString erasedLine(std::int64_t bytes, std::int64_t count);

// The summary of a finished cleanup, one line per kind of removal: the moved line (also when
// nothing happened at all), then the erased line when anything was erased. A stored run that
// does not tell the two apart gets one line for both: "Cleaned up 3 GB • 12 items".
QStringList summaryLines(const CleanupTotals& totals);
// The home's free space before and after a cleanup: "Free space on the home: 12.1 GB → 12.3 GB",
// then, when anything went to the Trash, that it frees nothing until the Trash is emptied.
// Empty when either figure is unknown.
QStringList freeSpaceLines(std::optional<std::int64_t> before, std::optional<std::int64_t> after,
                           const CleanupTotals& totals);
// "3 skipped"; empty when nothing was skipped.
QString skippedText(std::int64_t count);
// "Stopped after 12 of 40 items" for a cleanup stopped before its end (items reached of those
// it was given); empty for one that went through.
QString stoppedText(const CleanupResult& result);

// The figures of the schedule's last-run card, in order: bytes moved to the Trash (kind
// "moved"; also when nothing happened), bytes deleted for good ("erased", when any), or for a
// run that does not tell them apart the bytes cleaned up ("cleaned"); then the item count
// ("items").
struct Figure {
    QString kind;
    QString label;
    QString value;
    friend bool operator==(const Figure&, const Figure&) = default;
};
QList<Figure> figures(const CleanupTotals& totals);

// The tray panel's line about the last run: "Last run moved 13.1 GB to the Trash", "Last run
// deleted 1 GB for good", "Last run moved 13.1 GB, deleted 1 GB for good", "Last run moved
// nothing", "Last run cleaned up 3 GB".
QString lastRunLine(const CleanupTotals& totals);

// The support prompt's sentence, with the byte text marked for bold ("**…**").
QString supportText(const CleanupTotals& totals);

// Whether cleaning the category's items deletes them for good (they already lie in a trash
// can) rather than moving them to the Trash.
bool erasesForGood(CleanupCategory category);
// Beside an item of such a category: "Will be deleted for good"; empty for the others.
QString itemNote(CleanupCategory category);
// On the schedule's choice of such a category: "Deletes for good"; empty for the others.
QString scheduleNote(CleanupCategory category);

// What a planned cleanup will do, before anything happens. `move*` are the items that go to
// the Trash, `erase*` those deleted for good.
struct Plan {
    std::int64_t moveCount = 0;
    std::int64_t moveBytes = 0;
    std::int64_t eraseCount = 0;
    std::int64_t eraseBytes = 0;
};
// "241 items in the Trash (1 GB) will be deleted for good"; empty when nothing is erased.
QString eraseWarning(const Plan& plan);
// The title of the clean action: "Move to Trash", "Delete for good" (only Trash items), or
// "Move and delete" (both).
QString actionTitle(const Plan& plan);
// The confirmation question of `dustoria clean` (without the "[y/N]").
QString question(const Plan& plan);
// The dry run's report, one line per kind of removal.
QStringList dryRunLines(const Plan& plan);

// How a recorded cleanup started, as a sentence goes on: "from the window", "from the panel",
// "on schedule", "from the terminal".
QString origin(CleanupJournal::Origin origin);

// The fixed notes of the window: the sidebar's footer and the permissions screen's bullet.
QString sidebarNote();
QString permissionsNote();

} // namespace CleanupWords
