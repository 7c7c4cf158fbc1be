#pragma once

#include "CleanupJournal.h"
#include "HostAccess.h"

// Puts back what one cleanup moved to the Trash, item by item, as its journal records it. Only an
// entry the Trash still holds as recorded (its .trashinfo's Path= and DeletionDate, its device
// and inode) is moved, and never over anything; everything else is reported, not an error.
namespace PutBack {

struct Result {
    // What became of one item of the journal that had left its place.
    struct Item {
        enum class Outcome { putBack, alreadyBack, noLongerInTrash, deletedForGood, leftInTrash };
        QByteArray path;
        Outcome outcome = Outcome::leftInTrash;
        std::int64_t bytes = 0;
        // Why it stayed in the Trash (leftInTrash).
        QString reason;
    };

    QString journalId;
    std::int64_t putBackCount = 0;
    std::int64_t putBackBytes = 0;
    // Put back earlier, by us or by someone else.
    std::int64_t alreadyBackCount = 0;
    // No longer in the Trash (emptied, or taken out elsewhere).
    std::int64_t goneCount = 0;
    // Deleted for good by the cleanup: they cannot come back.
    std::int64_t erasedCount = 0;
    // Still in the Trash after this attempt (place taken, entry changed, a failure).
    std::int64_t leftCount = 0;
    std::int64_t leftBytes = 0;
    // In the journal's order.
    QList<Item> items;
    // One readable line per item not put back, in the journal's order.
    QStringList lines;

    bool partial() const { return leftCount > 0; }
};

// Puts back every item of `journal` still in the Trash and notes in the journal what is back
// or gone (the caller saves it).
Result run(const HostAccess& access, CleanupJournal& journal);

// The outcome's name in JSON ("putBack", "alreadyBack", ...).
QString outcomeName(Result::Item::Outcome outcome);

// "Put back 12 items (1.2 GB) • 1 left in the Trash • ..."
QString summary(const Result& result);

} // namespace PutBack
