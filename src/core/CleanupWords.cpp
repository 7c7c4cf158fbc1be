/*
 * Puts into words what a cleanup will do or has done. A cleanup's result or a stored run is first
 * reduced to CleanupTotals, and the summary, figures and last-run texts are made from those alone;
 * the texts shown beforehand are made from a Plan. The totals' split flag is tested before the
 * moved and erased counts, because without it those counts say nothing. Where neither count is
 * positive, the moved wording is the fallback, so such a text still has something to say.
 */
#include "CleanupWords.h"

#include "CleanupResult.h"
#include "Formatting.h"
#include "ScheduleRun.h"

using formatting::byteCount;

CleanupTotals CleanupTotals::of(const CleanupResult& result)
{
    CleanupTotals totals;
    totals.deletedCount = result.deletedCount;
    totals.freedBytes = result.freedBytes;
    totals.movedCount = result.movedCount;
    totals.movedBytes = result.movedBytes;
    totals.erasedCount = result.erasedCount;
    totals.erasedBytes = result.erasedBytes;
    // A result has no skip counter of its own here; the length of its error list is the number.
    totals.skippedCount = result.errors.size();
    return totals;
}

CleanupTotals CleanupTotals::of(const ScheduleRun& run)
{
    CleanupTotals totals;
    totals.deletedCount = run.deletedCount;
    totals.freedBytes = run.freedBytes;
    // A stored run may lack the four separate figures. The zeros put in their place mean "not
    // known", not "nothing moved", so a reader of these totals has to look at split first.
    totals.movedCount = run.movedCount.value_or(0);
    totals.movedBytes = run.movedBytes.value_or(0);
    totals.erasedCount = run.erasedCount.value_or(0);
    totals.erasedBytes = run.erasedBytes.value_or(0);
    totals.skippedCount = run.errorCount;
    totals.split = run.hasSplit();
    return totals;
}

namespace CleanupWords {

// Exactly 1 takes the singular; 0 gives "0 items".
QString items(std::int64_t count)
{
    return count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(count);
}

namespace {

// A namespace-scope object that may be built during program start, so functions using it should
// not be called from another file's static initialiser.
const QString bullet = QStringLiteral(" \u2022 ");

// The items of a plan, with their size: "3 items (1.2 MB)".
QString itemsWithSize(std::int64_t count, std::int64_t bytes)
{
    return items(count) + QStringLiteral(" (") + byteCount(bytes) + QLatin1Char(')');
}

} // namespace

QString movedLine(std::int64_t bytes, std::int64_t count)
{
    return QStringLiteral("Moved ") + byteCount(bytes) + QStringLiteral(" to the Trash") + bullet +
           items(count);
}

QString erasedLine(std::int64_t bytes, std::int64_t count)
{
    return QStringLiteral("Deleted ") + byteCount(bytes) + QStringLiteral(" for good") + bullet +
           items(count);
}

QStringList freeSpaceLines(std::optional<std::int64_t> before, std::optional<std::int64_t> after,
                           const CleanupTotals& totals)
{
    // Both figures are dereferenced below, and one alone would make no comparison.
    if (!before || !after)
        return {};
    // The two-argument form of arg fills both places in one pass, so the first text is not
    // searched for place markers again.
    QStringList lines{QStringLiteral("Free space on the home: %1 \u2192 %2")
                          .arg(byteCount(*before), byteCount(*after))};
    // Goes by count, not bytes: moved items of size zero bring the note too.
    if (totals.movedCount > 0)
        lines.append(QStringLiteral("What moved to the Trash still takes its space until the "
                                    "Trash is emptied."));
    return lines;
}

QStringList summaryLines(const CleanupTotals& totals)
{
    if (!totals.split) {
        // Only the totals are known: some of it may have been moved, some erased.
        if (totals.deletedCount > 0)
            return {QStringLiteral("Cleaned up ") + byteCount(totals.freedBytes) + bullet +
                    items(totals.deletedCount)};
        return {movedLine(0, 0)};
    }
    QStringList lines;
    // The second half of the condition keeps the list from being empty. Moved 3 and erased 2 gives
    // both lines, 0 and 5 only the erased one, 0 and 0 a moved line with zeros.
    if (totals.movedCount > 0 || totals.erasedCount <= 0)
        lines.append(movedLine(totals.movedBytes, totals.movedCount));
    if (totals.erasedCount > 0)
        lines.append(erasedLine(totals.erasedBytes, totals.erasedCount));
    return lines;
}

QString skippedText(std::int64_t count)
{
    return count >= 1 ? QString::number(count) + QStringLiteral(" skipped") : QString();
}

QString stoppedText(const CleanupResult& result)
{
    if (!result.stopped)
        return {};
    // The first number counts settled outcomes whatever they were, so skipped items are in it; the
    // second is what was asked for.
    return QStringLiteral("Stopped after %1 of %2")
        .arg(result.outcomes.size())
        .arg(items(result.requestedCount));
}

// Chooses its cases as summaryLines does; change the two together, or the card and the summary
// will disagree about the same run.
QList<Figure> figures(const CleanupTotals& totals)
{
    QList<Figure> list;
    if (!totals.split) {
        list.append({QStringLiteral("cleaned"), QStringLiteral("CLEANED UP"),
                     byteCount(totals.freedBytes)});
    } else {
        if (totals.movedCount > 0 || totals.erasedCount <= 0)
            list.append({QStringLiteral("moved"), QStringLiteral("MOVED TO TRASH"),
                         byteCount(totals.movedBytes)});
        if (totals.erasedCount > 0)
            list.append({QStringLiteral("erased"), QStringLiteral("DELETED FOR GOOD"),
                         byteCount(totals.erasedBytes)});
    }
    // Counts moved and erased items together, so it applies with and without the split.
    list.append(
        {QStringLiteral("items"), QStringLiteral("ITEMS"), QString::number(totals.deletedCount)});
    return list;
}

QString lastRunLine(const CleanupTotals& totals)
{
    if (!totals.split) {
        return totals.deletedCount > 0
                   ? QStringLiteral("Last run cleaned up ") + byteCount(totals.freedBytes)
                   : QStringLiteral("Last run moved nothing");
    }
    const bool moved = totals.movedCount > 0;
    const bool erased = totals.erasedCount > 0;
    if (moved && erased)
        return QStringLiteral("Last run moved %1, deleted %2 for good")
            .arg(byteCount(totals.movedBytes), byteCount(totals.erasedBytes));
    // From here on at most one of the two kinds happened, so the sentence has room to name the
    // destination.
    if (moved)
        return QStringLiteral("Last run moved %1 to the Trash").arg(byteCount(totals.movedBytes));
    if (erased)
        return QStringLiteral("Last run deleted %1 for good").arg(byteCount(totals.erasedBytes));
    return QStringLiteral("Last run moved nothing");
}

QString supportText(const CleanupTotals& totals)
{
    return QStringLiteral("Dustoria cleaned up **") + byteCount(totals.freedBytes) +
           QStringLiteral("**.");
}

bool erasesForGood(CleanupCategory category)
{
    // The one test both notes below go through, which keeps them in agreement on the category.
    return category == CleanupCategory::trash;
}

QString itemNote(CleanupCategory category)
{
    return erasesForGood(category) ? QStringLiteral("Will be deleted for good") : QString();
}

QString scheduleNote(CleanupCategory category)
{
    return erasesForGood(category) ? QStringLiteral("Deletes for good") : QString();
}

QString eraseWarning(const Plan& plan)
{
    if (plan.eraseCount <= 0)
        return {};
    return items(plan.eraseCount) + QStringLiteral(" in the Trash (") + byteCount(plan.eraseBytes) +
           QStringLiteral(") will be deleted for good");
}

QString actionTitle(const Plan& plan)
{
    // Erasing is tested first, so an empty plan gets the harmless title "Move to Trash".
    if (plan.eraseCount <= 0)
        return QStringLiteral("Move to Trash");
    if (plan.moveCount <= 0)
        return QStringLiteral("Delete for good");
    return QStringLiteral("Move and delete");
}

QString question(const Plan& plan)
{
    const QString moving = itemsWithSize(plan.moveCount, plan.moveBytes);
    if (plan.eraseCount <= 0)
        return QStringLiteral("Move ") + moving + QStringLiteral(" to the Trash?");
    // eraseWarning cannot be empty from here on, as eraseCount is positive. It begins with the
    // item count, so it can open this sentence or follow "and" in the next.
    if (plan.moveCount <= 0)
        return eraseWarning(plan) + QStringLiteral(". Go ahead?");
    return moving + QStringLiteral(" will be moved to the Trash and ") + eraseWarning(plan) +
           QStringLiteral(". Go ahead?");
}

QStringList dryRunLines(const Plan& plan)
{
    QStringList lines;
    // Same fallback as in summaryLines: an empty plan still reports a move of nothing.
    if (plan.moveCount > 0 || plan.eraseCount <= 0)
        lines.append(QStringLiteral("Would move ") + byteCount(plan.moveBytes) +
                     QStringLiteral(" to the Trash") + bullet + items(plan.moveCount));
    if (plan.eraseCount > 0)
        lines.append(QStringLiteral("Would delete ") + byteCount(plan.eraseBytes) +
                     QStringLiteral(" for good") + bullet + items(plan.eraseCount));
    lines.append(QStringLiteral("(dry run: nothing was moved or deleted)"));
    return lines;
}

QString sidebarNote()
{
    return QStringLiteral("Items move to the Trash, where they can be restored. Items already "
                          "in the Trash are deleted for good.");
}

QString permissionsNote()
{
    return QStringLiteral("Cleaning moves items to the Trash, where they can be restored; items "
                          "already in the Trash are deleted for good.");
}

QString origin(CleanupJournal::Origin origin)
{
    switch (origin) {
    case CleanupJournal::Origin::window:
        return QStringLiteral("from the window");
    case CleanupJournal::Origin::panel:
        return QStringLiteral("from the panel");
    case CleanupJournal::Origin::schedule:
        return QStringLiteral("on schedule");
    case CleanupJournal::Origin::terminal:
        // Leaves the switch for the final return, which thus also answers for a value outside the
        // enumeration.
        break;
    }
    return QStringLiteral("from the terminal");
}

} // namespace CleanupWords
