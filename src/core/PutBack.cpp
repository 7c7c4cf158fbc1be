/*
 * Walks a cleanup journal in order, asks the Trash to return the moved entries not yet settled,
 * and turns the results into counts, per-item records and readable text. An entry's kind and its
 * recorded return are checked first, so the Trash is asked only about entries still open. What the
 * Trash answers is written back into the journal entry, which lets a later run over the same
 * journal skip what is back or gone. The summary is built from the counters alone, not from the
 * item list.
 */
#include "PutBack.h"

#include "CleanupWords.h"

#include "FileSystem.h"
#include "Formatting.h"
#include "Trash.h"

namespace PutBack {

using CleanupWords::items;

Result run(const HostAccess& access, CleanupJournal& journal)
{
    using Kind = CleanupJournal::Entry::Kind;
    using Return = CleanupJournal::Entry::Return;
    Result result;
    result.journalId = journal.id;
    const QByteArray home = access.files.homeDirectory();
    using Outcome = Result::Item::Outcome;
    for (CleanupJournal::Entry& entry : journal.entries) {
        const QString name = formatting::homeRelative(entry.path, home);
        // Adds an item in any case, but a text line only when one is given: a successful return
        // passes an empty line and so appears in the items alone.
        const auto note = [&](Outcome outcome, const QString& line, const QString& reason = {}) {
            result.items.append({entry.path, outcome, entry.bytes, reason});
            if (!line.isEmpty())
                result.lines.append(name + QStringLiteral(": ") + line);
        };
        if (entry.kind == Kind::erased) {
            ++result.erasedCount;
            note(Outcome::deletedForGood, QStringLiteral("deleted for good, it cannot come back"));
            continue;
        }
        // Entries neither erased nor moved are passed over without an item, a line or a count.
        if (entry.kind != Kind::moved)
            continue;
        if (entry.returned == Return::back) {
            ++result.alreadyBackCount;
            note(Outcome::alreadyBack, QStringLiteral("already back"));
            continue;
        }
        if (entry.returned == Return::gone) {
            ++result.goneCount;
            note(Outcome::noLongerInTrash, QStringLiteral("no longer in the Trash"));
            continue;
        }
        const QDateTime date =
            QDateTime::fromString(entry.deletionDate, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        // An entry without its info path, a readable date or a trash location cannot be matched,
        // so it counts as changed and the Trash is not called. The date must fit the pattern
        // whole: 2024-05-01T10:20:30 does, the same with a trailing Z does not.
        const host::PutBackOutcome outcome =
            entry.infoPath.isEmpty() || !date.isValid() || entry.trashLocation.isEmpty()
                ? host::PutBackOutcome{host::PutBackOutcome::Kind::changed, {}}
                : access.trash.putBack(entry.trashLocation, {entry.infoPath, date},
                                       {entry.device, entry.inode}, home);
        // Leaves the entry's recorded return untouched, so the next run tries this item again.
        const auto leave = [&](const QString& why) {
            ++result.leftCount;
            result.leftBytes += entry.bytes;
            note(Outcome::leftInTrash, why, why);
        };
        switch (outcome.kind) {
        case host::PutBackOutcome::Kind::putBack:
            entry.returned = Return::back;
            ++result.putBackCount;
            result.putBackBytes += entry.bytes;
            note(Outcome::putBack, {});
            break;
        // Found back only now: recording it makes the next run stop at the check above the call.
        case host::PutBackOutcome::Kind::alreadyBack:
            entry.returned = Return::back;
            ++result.alreadyBackCount;
            note(Outcome::alreadyBack, QStringLiteral("already back"));
            break;
        case host::PutBackOutcome::Kind::notInTrash:
            entry.returned = Return::gone;
            ++result.goneCount;
            note(Outcome::noLongerInTrash, QStringLiteral("no longer in the Trash"));
            break;
        case host::PutBackOutcome::Kind::placeTaken:
            leave(QStringLiteral("its place is taken"));
            break;
        case host::PutBackOutcome::Kind::changed:
            leave(QStringLiteral("the Trash entry of that name is no longer the one this cleanup "
                                 "moved; left as it is"));
            break;
        case host::PutBackOutcome::Kind::failed:
            leave(outcome.reason.isEmpty() ? QStringLiteral("it could not be moved")
                                           : outcome.reason);
            break;
        }
    }
    return result;
}

QString outcomeName(Result::Item::Outcome outcome)
{
    switch (outcome) {
    case Result::Item::Outcome::putBack:
        return QStringLiteral("putBack");
    case Result::Item::Outcome::alreadyBack:
        return QStringLiteral("alreadyBack");
    case Result::Item::Outcome::noLongerInTrash:
        return QStringLiteral("noLongerInTrash");
    case Result::Item::Outcome::deletedForGood:
        return QStringLiteral("deletedForGood");
    // Shares the final return, which also gives a value outside the enum a name.
    case Result::Item::Outcome::leftInTrash:
        break;
    }
    return QStringLiteral("leftInTrash");
}

QString summary(const Result& r)
{
    QStringList parts;
    if (r.putBackCount > 0)
        parts.append(QStringLiteral("Put back %1 (%2)")
                         .arg(items(r.putBackCount), formatting::byteCount(r.putBackBytes)));
    if (r.leftCount > 0)
        parts.append(QStringLiteral("%1 left in the Trash").arg(r.leftCount));
    if (r.alreadyBackCount > 0)
        parts.append(QStringLiteral("%1 already back").arg(r.alreadyBackCount));
    if (r.goneCount > 0)
        parts.append(QStringLiteral("%1 no longer in the Trash").arg(r.goneCount));
    if (r.erasedCount > 0)
        parts.append(QStringLiteral("%1 deleted for good, cannot come back").arg(r.erasedCount));
    // Must come before the prepend below, which would fill the list. With 2 left and 1 gone the
    // text is "Nothing put back • 2 left in the Trash • 1 no longer in the Trash".
    if (parts.isEmpty())
        return QStringLiteral("Nothing of this cleanup was moved to the Trash");
    if (r.putBackCount == 0)
        parts.prepend(QStringLiteral("Nothing put back"));
    return parts.join(QStringLiteral(" • "));
}

} // namespace PutBack
