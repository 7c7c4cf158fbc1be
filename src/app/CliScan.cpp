#include "Cli.h"

#include "CleanupCategory.h"
#include "DiskScanner.h"
#include "FileSystem.h"
#include "Formatting.h"
#include "Futures.h"
#include "Interrupts.h"

#include <QTimer>

#include <optional>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace cli {

namespace {

// Largest items shown per category in the terminal report.
constexpr qsizetype itemsShown = 10;

// Exit status after Ctrl-C, as a shell reports a process ended by SIGINT.
constexpr int interruptedStatus = 130;

// One category's line of the report: the largest items only, the rest counted.
struct CategoryReport {
    CleanupCategory category;
    QList<ScanItem> largest;
    qsizetype count = 0;
    std::int64_t total = 0;
    // False for a category the scan was stopped before (or while) measuring.
    bool measured = true;
};

std::int64_t totalSize(const QList<ScanItem>& items)
{
    std::int64_t total = 0;
    for (const ScanItem& item : items)
        total += item.size;
    return total;
}

// A category's JSON, written out in pieces as it is made: the list of a large category is
// then never held a second time as text (three times over, counting the stream's conversion).
void writeJsonCategory(const Console& console, CleanupCategory category,
                       const QList<ScanItem>& items, const QList<QByteArray>& unreadable,
                       bool first)
{
    constexpr qsizetype piece = 64 * 1024;
    QByteArray out = first ? QByteArray() : QByteArray(", ");
    out += "{\"title\": " + jsonString(Catalogue::title(category).toUtf8()) +
           ", \"size\": " + QByteArray::number(qint64(totalSize(items))) + ", \"items\": [";
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += "{\"path\": " + jsonString(items[i].path) +
               ", \"size\": " + QByteArray::number(qint64(items[i].size)) + '}';
        // Paths are whole UTF-8 sequences or escapes, so a piece never splits a character.
        if (out.size() >= piece) {
            console.write(console.out, QString::fromUtf8(out));
            out.clear();
        }
    }
    out += "], \"unreadable\": [";
    for (qsizetype i = 0; i < unreadable.size(); ++i)
        out += (i > 0 ? ", " : "") + jsonString(unreadable[i]);
    out += "]}";
    console.write(console.out, QString::fromUtf8(out));
}

QString humanReport(const QByteArray& home, const QList<CategoryReport>& reports)
{
    using formatting::byteCount;
    const auto items = [](qsizetype n) {
        return n == 1 ? QStringLiteral("item") : QStringLiteral("items");
    };
    QString out = QStringLiteral("Reclaimable space under %1\n\n").arg(terminalPath(home));
    std::int64_t grandTotal = 0;
    qsizetype grandCount = 0;
    for (const CategoryReport& r : reports) {
        if (!r.measured) {
            out += QStringLiteral("%1: not measured\n").arg(Catalogue::title(r.category));
            continue;
        }
        grandTotal += r.total;
        grandCount += r.count;
        if (r.count == 0) {
            out += QStringLiteral("%1: nothing found\n").arg(Catalogue::title(r.category));
            continue;
        }
        out += QStringLiteral("%1: %2 in %3 %4\n")
                   .arg(Catalogue::title(r.category), byteCount(r.total))
                   .arg(r.count)
                   .arg(items(r.count));
        for (const ScanItem& item : r.largest)
            out += QStringLiteral("  %1  %2\n")
                       .arg(byteCount(item.size), 10)
                       .arg(terminalPath(item.path));
        if (r.count > itemsShown)
            out += QStringLiteral("  %1 more\n").arg(r.count - itemsShown);
    }
    out += QStringLiteral("\nTotal: %1 in %2 %3\n")
               .arg(byteCount(grandTotal))
               .arg(grandCount)
               .arg(items(grandCount));
    return out;
}

} // namespace

int runScan(const Invocation& invocation, Console& console, const Services& services)
{
    const bool json = invocation.isSet(QStringLiteral("json"));
    const QByteArray home = services.access.files.homeDirectory();
    QList<CleanupCategory> wanted;
    for (CleanupCategory c : Catalogue::shown(services.access.profile)) {
        if (invocation.categories.isEmpty() || invocation.categories.contains(c))
            wanted.append(c);
    }
    // Reported one category at a time, in catalogue order, each list dropped once reported: a
    // home with millions of items never has more than the lists being measured in memory. The
    // next category is walked while one ends on its largest trees, so no core waits for it.
    DiskScanner scanner(services.access);
    const auto progress = std::make_shared<host::WalkProgress>();
    QList<QFuture<ScanOutcome>> scans;
    if (json)
        console.write(console.out,
                      QString::fromUtf8("{\"home\": " + jsonString(home) + ", \"categories\": ["));
    QList<CategoryReport> reports;
    bool first = true;
    // Ctrl-C stops the walks at hand: what was measured is reported all the same.
    bool interrupted = false;
    QList<CleanupCategory> notMeasured;
    std::unique_ptr<host::Interrupts::Watch> watch = services.interrupts.watch([&] {
        interrupted = true;
        progress->stop = true;
    });
    // The progress line names the category the report waits for.
    std::optional<CleanupCategory> awaited;
    QTimer ticker;
    ticker.setInterval(100);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (awaited)
            console.write(console.err,
                          scanningLine(*awaited, formatting::entryCount(progress->entries.load(
                                                     std::memory_order_relaxed))));
    });
    if (console.showsProgress)
        ticker.start();
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const CleanupCategory c = wanted[i];
#ifdef __GLIBC__
        // The last category's lists are gone, but glibc keeps the small blocks of their paths
        // for the thread that made them, which may have no more to scan: given back, so that
        // large categories one after another do not add up.
        if (i > 0)
            malloc_trim(0);
#endif
        if (!interrupted) {
            scanner.scanAhead(scans, wanted, i, Catalogue::downloadAgeDays, progress);
            awaited = c;
            futures::await(scans[i]);
            awaited.reset();
        }
        // Stopped before or during its walk: what it found, if anything, is only part.
        if (interrupted) {
            notMeasured.append(c);
            reports.append({c, {}, 0, 0, false});
            continue;
        }
        const ScanOutcome outcome = std::exchange(scans[i], {}).result();
        const QList<ScanItem>& items = outcome.items;
        // Said as soon as known, on standard error, so a report on standard output stays whole.
        for (const QByteArray& folder : outcome.unreadable)
            console.write(console.err, unreadableLine(folder, c));
        if (json) {
            writeJsonCategory(console, c, items, outcome.unreadable, first);
        } else {
            reports.append({c, items.first(std::min(items.size(), itemsShown)), items.size(),
                            totalSize(items)});
        }
        first = false;
    }
    ticker.stop();
    if (console.showsProgress)
        console.write(console.err, QStringLiteral("\r\033[K"));
    watch.reset();
    if (json) {
        QByteArray end = "]";
        if (interrupted) {
            end += ", \"stopped\": true, \"notMeasured\": [";
            for (qsizetype i = 0; i < notMeasured.size(); ++i)
                end += (i > 0 ? ", " : "") + jsonString(Catalogue::title(notMeasured[i]).toUtf8());
            end += ']';
        }
        console.write(console.out, QString::fromUtf8(end + "}\n"));
    } else {
        console.write(console.out, humanReport(home, reports));
    }
    if (interrupted) {
        console.write(console.err, QStringLiteral("dustoria scan: interrupted\n"));
        return interruptedStatus;
    }
    return 0;
}

} // namespace cli
