#pragma once

#include "CleanupJournal.h"
#include "HostAccess.h"

// Deletes for good what one cleanup moved to the Trash, item by item, as its journal records it.
// Only an entry the Trash still holds as recorded (its .trashinfo's Path= and DeletionDate, its
// device and inode) is removed; an entry whose name now belongs to another, one gone already and
// one put back are left alone and reported.
namespace TrashEmptying {

struct Result {
    QString journalId;
    std::int64_t erasedCount = 0;
    std::int64_t erasedBytes = 0;
    // No longer in the Trash before this attempt (emptied, or taken out elsewhere).
    std::int64_t goneCount = 0;
    // Put back earlier: not touched.
    std::int64_t backCount = 0;
    // Still in the Trash after this attempt (entry changed, a failure).
    std::int64_t leftCount = 0;
    std::int64_t leftBytes = 0;
    // One readable line per item left in the Trash, in the journal's order.
    QStringList lines;
    // Why each item left in the Trash stayed, distinct, in order of first appearance.
    QStringList reasons;
};

// Deletes for good every item of `journal` still in the Trash as recorded, and notes in the
// journal what is gone (the caller saves it).
Result run(const HostAccess& access, CleanupJournal& journal);

// "Deleted 12 items (1.2 GB) for good • 1 left in the Trash: its name now belongs to another
// item"
QString summary(const Result& result);

} // namespace TrashEmptying
