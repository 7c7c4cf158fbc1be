/*
 * Scans the chosen categories, then previews or carries out the cleanup of what was found and
 * reports it as text or JSON. One ScanStore holds the state throughout: the scan fills it,
 * selectedItems() and the plan made from them feed the preview and the question, and
 * cleanSelection() acts on the store's own selection, not on a list passed to it. Scan and cleanup
 * each have their own Ctrl-C watch, and a dry run, a refusal or a declined question returns before
 * the cleanup starts.
 */
#include "Cli.h"

#include "CleanupWords.h"
#include "Formatting.h"
#include "Futures.h"
#include "Interrupts.h"
#include "ScanStore.h"

namespace cli {

namespace {

using formatting::byteCount;

// Exit status after Ctrl-C, as a shell reports a process ended by SIGINT.
constexpr int interruptedStatus = 130;

// Runs the event loop until the cleanup's result is in.
CleanupResult awaited(const QFuture<CleanupResult>& future)
{
    futures::await(future);
    // A future can finish without a result, for example when it was cancelled; result() must not
    // be called then, so an empty CleanupResult stands in.
    return future.resultCount() > 0 ? future.result() : CleanupResult{};
}

// The separator goes before each item but the first, so no items gives `"items": []`. Paths go to
// jsonString() as raw bytes, which keeps names that are not valid UTF-8 recoverable.
QByteArray dryRunJson(const QList<ScanItem>& items, std::int64_t total)
{
    QByteArray out = "{\"dryRun\": true, \"count\": " + QByteArray::number(items.size()) +
                     ", \"totalBytes\": " + QByteArray::number(qint64(total)) + ", \"items\": [";
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += "{\"category\": " + jsonString(Catalogue::title(items[i].category).toUtf8()) +
               ", \"path\": " + jsonString(items[i].path) +
               ", \"size\": " + QByteArray::number(qint64(items[i].size)) + '}';
    }
    return out + "]}\n";
}

// null when unknown.
QByteArray optionalNumber(std::optional<std::int64_t> n)
{
    // Unknown stays apart from 0, which would read as a full disk.
    return n ? QByteArray::number(qint64(*n)) : QByteArray("null");
}

// deletedCount and freedBytes count everything that left its place; moved and erased tell the
// Trash from deleting for good.
QByteArray resultJson(const CleanupResult& result)
{
    const auto number = [](std::int64_t n) { return QByteArray::number(qint64(n)); };
    return "{\"deletedCount\": " + number(result.deletedCount) +
           ", \"freedBytes\": " + number(result.freedBytes) +
           ", \"movedCount\": " + number(result.movedCount) +
           ", \"movedBytes\": " + number(result.movedBytes) +
           ", \"erasedCount\": " + number(result.erasedCount) +
           ", \"erasedBytes\": " + number(result.erasedBytes) +
           ", \"errors\": " + jsonList(result.errors) +
           ", \"alreadyGone\": " + jsonList(result.alreadyGone) +
           ", \"stopped\": " + (result.stopped ? "true" : "false") +
           ", \"requestedCount\": " + number(result.requestedCount) +
           ", \"diskFreeBefore\": " + optionalNumber(result.diskFreeBefore) +
           ", \"diskFreeAfter\": " + optionalNumber(result.diskFreeAfter) + "}\n";
}

// Asks on the terminal; anything but yes declines.
bool confirmed(const Console& console, const CleanupWords::Plan& plan)
{
    // The question goes to standard error, so standard output carries only the result, which
    // matters with --json. At end of input readLine() gives a null string, which declines.
    console.write(console.err, CleanupWords::question(plan) + QStringLiteral(" [y/N] "));
    const QString answer = console.in.readLine().trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

} // namespace

int runClean(const Invocation& invocation, Console& console, const Services& services)
{
    const bool json = invocation.isSet(QStringLiteral("json"));
    const bool dryRun = invocation.isSet(QStringLiteral("dry-run"));

    // Catalogue order, whatever order the options named them in.
    QList<CleanupCategory> categories;
    // No --category on the command line means all the categories shown for this profile.
    for (CleanupCategory c : Catalogue::shown(services.access.profile)) {
        if (invocation.categories.isEmpty() || invocation.categories.contains(c))
            categories.append(c);
    }

    // Declared before both watches, whose callbacks hold a reference to it, so it is destroyed
    // after them.
    ScanStore store(services.access, services.journals);
    {
        // Ctrl-C during the scan: nothing has been touched yet, and nothing will be.
        bool interrupted = false;
        // Declared after the flag it writes to, so it goes first at the end of the block. The
        // block also ends this watch before the question and the cleanup.
        const std::unique_ptr<host::Interrupts::Watch> watch = services.interrupts.watch([&] {
            interrupted = true;
            store.stopScan();
        });
        scanThroughStore(store, categories, console);
        // Tested before the selection is read, so a scan cut short never leads to a cleanup of the
        // part it had found.
        if (interrupted) {
            console.write(console.err, QStringLiteral("dustoria clean: interrupted during the "
                                                      "scan; nothing was moved or deleted.\n"));
            return interruptedStatus;
        }
    }
    const QList<ScanItem> items = store.selectedItems();
    std::int64_t total = 0;
    for (const ScanItem& item : items)
        total += item.size;
    const CleanupWords::Plan plan = ScanStore::planFor(items);

    // Comes before the confirmation, so a dry run needs neither a terminal nor --yes, and
    // `--dry-run --yes` still only lists.
    if (dryRun) {
        if (json) {
            console.write(console.out, QString::fromUtf8(dryRunJson(items, total)));
            return 0;
        }
        QString out;
        // The path is filled in last, so a `%1` in a file name is not taken for a placeholder.
        // Sizes are right-aligned in 10 columns.
        for (const ScanItem& item : items)
            out += QStringLiteral("%1  %2\n")
                       .arg(byteCount(item.size), 10)
                       .arg(terminalPath(item.path));
        for (const QString& line : CleanupWords::dryRunLines(plan))
            out += line + QLatin1Char('\n');
        console.write(console.out, out);
        return 0;
    }

    // With nothing found there is nothing to ask; the run goes on and reports an empty cleanup in
    // the usual form.
    if (!items.isEmpty() && !invocation.isSet(QStringLiteral("yes"))) {
        if (!console.interactive) {
            return console.badInput(
                QStringLiteral("dustoria clean: refusing to clean %1 (%2) without confirmation: "
                               "no terminal to ask on. %3Pass --yes to go ahead, or --dry-run "
                               "to see what would be done.\n")
                    .arg(CleanupWords::items(items.size()), byteCount(total),
                         plan.eraseCount > 0
                             ? CleanupWords::eraseWarning(plan) + QStringLiteral(". ")
                             : QString()));
        }
        if (!confirmed(console, plan)) {
            console.write(console.err, QStringLiteral("Nothing was moved or deleted.\n"));
            return 1;
        }
    }

    // Ctrl-C during the cleanup: the item at hand is finished, the rest is left as it is, and
    // what was done is reported.
    bool interrupted = false;
    std::unique_ptr<host::Interrupts::Watch> watch = services.interrupts.watch([&] {
        interrupted = true;
        store.stopCleanup();
    });
    const CleanupResult result = awaited(store.cleanSelection(CleanupJournal::Origin::terminal));
    // Ends the watch before the report, so a later Ctrl-C cannot change `interrupted`.
    watch.reset();
    if (json) {
        console.write(console.out, QString::fromUtf8(resultJson(result)));
    } else {
        QString out;
        const CleanupTotals totals = CleanupTotals::of(result);
        for (const QString& line : CleanupWords::summaryLines(totals))
            out += line + QLatin1Char('\n');
        if (result.stopped)
            out += CleanupWords::stoppedText(result) + QLatin1Char('\n');
        // These lines can hold file names, so they go through terminalPath() to keep each on one
        // line.
        for (const QString& line : result.errors)
            out += terminalPath(line.toUtf8()) + QLatin1Char('\n');
        for (const QString& line : result.alreadyGone)
            out += terminalPath(line.toUtf8()) + QLatin1Char('\n');
        // Last, after the items: what the disk says now.
        for (const QString& line :
             CleanupWords::freeSpaceLines(result.diskFreeBefore, result.diskFreeAfter, totals))
            out += line + QLatin1Char('\n');
        console.write(console.out, out);
    }
    // Ctrl-C outranks errors, even if it came during the last item and nothing was left undone.
    // Items already gone do not count as a failure.
    if (interrupted)
        return interruptedStatus;
    return result.errors.isEmpty() ? 0 : 1;
}

} // namespace cli
