/*
 * Walks a journal's moved entries, settles each as erased, gone, put back or left, and turns the
 * tallies into one line of text. Erased and missing items are marked gone in the journal itself,
 * so a later run over the same journal counts them without trying to delete them again.
 */
#include "TrashEmptying.h"

#include "CleanupWords.h"
#include "FileSystem.h"
#include "Formatting.h"
#include "Trash.h"

namespace TrashEmptying {

Result run(const HostAccess& access, CleanupJournal& journal)
{
    using Return = CleanupJournal::Entry::Return;
    using Kind = host::EraseMovedOutcome::Kind;
    Result result;
    result.journalId = journal.id;
    const QByteArray home = access.files.homeDirectory();
    for (CleanupJournal::Entry& entry : journal.entries) {
        if (entry.kind != CleanupJournal::Entry::Kind::moved)
            continue;
        if (entry.returned == Return::back) {
            ++result.backCount;
            continue;
        }
        if (entry.returned == Return::gone) {
            ++result.goneCount;
            continue;
        }
        const QDateTime date =
            QDateTime::fromString(entry.deletionDate, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        // Without an info path, a valid date and a trash location the entry cannot be matched, so
        // eraseMoved is not called and the item counts as changed.
        const host::EraseMovedOutcome outcome =
            entry.infoPath.isEmpty() || !date.isValid() || entry.trashLocation.isEmpty()
                ? host::EraseMovedOutcome{Kind::changed, {}}
                : access.trash.eraseMoved(entry.trashLocation, {entry.infoPath, date},
                                          {entry.device, entry.inode});
        // Leaves entry.returned as it is, so a later run tries the item again. Each call adds a
        // line, but a repeated reason is stored once.
        const auto leave = [&](const QString& why) {
            ++result.leftCount;
            result.leftBytes += entry.bytes;
            result.lines.append(formatting::homeRelative(entry.path, home) + QStringLiteral(": ") +
                                why);
            if (!result.reasons.contains(why))
                result.reasons.append(why);
        };
        switch (outcome.kind) {
        case Kind::erased:
            entry.returned = Return::gone;
            ++result.erasedCount;
            result.erasedBytes += entry.bytes;
            break;
        // Counted as gone, not erased: this run freed nothing, so erasedBytes stays unchanged.
        case Kind::notInTrash:
            entry.returned = Return::gone;
            ++result.goneCount;
            break;
        case Kind::changed:
            leave(QStringLiteral("its name now belongs to another item"));
            break;
        case Kind::failed:
            leave(outcome.reason.isEmpty() ? QStringLiteral("it could not be deleted")
                                           : outcome.reason);
            break;
        }
    }
    return result;
}

QString summary(const Result& r)
{
    QStringList parts;
    if (r.erasedCount > 0)
        parts.append(
            QStringLiteral("Deleted %1 (%2) for good")
                .arg(CleanupWords::items(r.erasedCount), formatting::byteCount(r.erasedBytes)));
    // The reason is shown only when all left items share it; with two distinct reasons the count
    // stands alone.
    if (r.leftCount > 0)
        parts.append(
            QStringLiteral("%1 left in the Trash").arg(r.leftCount) +
            (r.reasons.size() == 1 ? QStringLiteral(": ") + r.reasons.first() : QString()));
    if (r.goneCount > 0)
        parts.append(QStringLiteral("%1 no longer in the Trash").arg(r.goneCount));
    if (r.backCount > 0)
        parts.append(QStringLiteral("%1 put back, not touched").arg(r.backCount));
    if (parts.isEmpty())
        return QStringLiteral("Nothing of this cleanup was moved to the Trash");
    // Must follow the empty check, which this prepend would otherwise defeat. With 0 erased and 2
    // gone the text is "Nothing deleted • 2 no longer in the Trash".
    if (r.erasedCount == 0)
        parts.prepend(QStringLiteral("Nothing deleted"));
    return parts.join(QStringLiteral(" • "));
}

} // namespace TrashEmptying
