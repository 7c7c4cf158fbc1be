#include "Cli.h"

#include "CleanupWords.h"
#include "Formatting.h"
#include "ScanStore.h"

#include <QEventLoop>
#include <QFutureWatcher>

#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {

using host::formatting::byteCount;

void write(const QByteArray& bytes, FILE* stream)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void write(const QString& text, FILE* stream)
{
    write(text.toUtf8(), stream);
}

int badInput(const QString& message)
{
    write(QStringLiteral("dustoria clean: %1\n%2\nUsage: dustoria clean [--category TITLE]... "
                         "[--dry-run] [--yes] [--json]\n")
              .arg(message, validTitles()),
          stderr);
    return 2;
}

QString itemsText(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(count);
}

// Runs the event loop until the cleanup's result is in.
CleanupResult awaited(const QFuture<CleanupResult>& future)
{
    QEventLoop loop;
    QFutureWatcher<CleanupResult> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!watcher.isFinished())
        loop.exec();
    return future.resultCount() > 0 ? future.result() : CleanupResult{};
}

// Scans through the store, showing the category being scanned when stderr is a terminal.
void scan(ScanStore& store, const QList<CleanupCategory>& categories)
{
    const bool showProgress = ::isatty(STDERR_FILENO) == 1;
    QEventLoop loop;
    QObject::connect(&store, &ScanStore::scanningCategoryChanged, &loop, [&] {
        if (showProgress && store.scanningCategory())
            write(QStringLiteral("\r\033[KScanning %1\u2026")
                      .arg(Catalogue::title(*store.scanningCategory())),
                  stderr);
    });
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(store.scan(categories));
    if (!watcher.isFinished())
        loop.exec();
    if (showProgress)
        write(QByteArray("\r\033[K"), stderr);
}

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

QByteArray jsonLines(const QStringList& lines)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += jsonString(lines[i].toUtf8());
    }
    return out + ']';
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
           ", \"errors\": " + jsonLines(result.errors) +
           ", \"alreadyGone\": " + jsonLines(result.alreadyGone) + "}\n";
}

// Asks on the terminal; anything but yes declines.
bool confirmed(const CleanupWords::Plan& plan)
{
    write(CleanupWords::question(plan) + QStringLiteral(" [y/N] "), stderr);
    char line[64] = {};
    if (!std::fgets(line, sizeof line, stdin))
        return false;
    const QByteArray answer = QByteArray(line).trimmed().toLower();
    return answer == "y" || answer == "yes";
}

} // namespace

int runClean(const QStringList& args)
{
    const QString dryRunFlag = QStringLiteral("--dry-run");
    const QString yesFlag = QStringLiteral("--yes");
    const QString jsonFlag = QStringLiteral("--json");
    const Options options = parseOptions(
        args, {dryRunFlag, yesFlag, jsonFlag, QStringLiteral("--help"), QStringLiteral("-h")});
    if (!options.error.isEmpty())
        return badInput(options.error);
    if (options.flags.contains(QStringLiteral("--help")) ||
        options.flags.contains(QStringLiteral("-h"))) {
        write(usage(), stdout);
        return 0;
    }
    const bool json = options.flags.contains(jsonFlag);
    const bool dryRun = options.flags.contains(dryRunFlag);

    // Catalogue order, whatever order the options named them in.
    QList<CleanupCategory> categories;
    for (CleanupCategory c : Catalogue::allCases()) {
        if (options.categories.isEmpty() || options.categories.contains(c))
            categories.append(c);
    }

    ScanStore store;
    scan(store, categories);
    const QList<ScanItem> items = store.selectedItems();
    std::int64_t total = 0;
    for (const ScanItem& item : items)
        total += item.size;
    const CleanupWords::Plan plan = ScanStore::planFor(items);

    if (dryRun) {
        if (json) {
            write(dryRunJson(items, total), stdout);
            return 0;
        }
        QString out;
        for (const ScanItem& item : items)
            out += QStringLiteral("%1  %2\n")
                       .arg(byteCount(item.size), 10)
                       .arg(terminalPath(item.path));
        for (const QString& line : CleanupWords::dryRunLines(plan))
            out += line + QLatin1Char('\n');
        write(out, stdout);
        return 0;
    }

    if (!items.isEmpty() && !options.flags.contains(yesFlag)) {
        if (::isatty(STDIN_FILENO) != 1) {
            write(QStringLiteral("dustoria clean: refusing to clean %1 (%2) without confirmation: "
                                 "no terminal to ask on. %3Pass --yes to go ahead, or --dry-run "
                                 "to see what would be done.\n")
                      .arg(itemsText(items.size()), byteCount(total),
                           plan.eraseCount > 0
                               ? CleanupWords::eraseWarning(plan) + QStringLiteral(". ")
                               : QString()),
                  stderr);
            return 2;
        }
        if (!confirmed(plan)) {
            write(QStringLiteral("Nothing was moved or deleted.\n"), stderr);
            return 1;
        }
    }

    const CleanupResult result = awaited(store.cleanSelection());
    if (json) {
        write(resultJson(result), stdout);
    } else {
        QString out;
        for (const QString& line : CleanupWords::summaryLines(CleanupTotals::of(result)))
            out += line + QLatin1Char('\n');
        for (const QString& line : result.errors)
            out += terminalPath(line.toUtf8()) + QLatin1Char('\n');
        for (const QString& line : result.alreadyGone)
            out += terminalPath(line.toUtf8()) + QLatin1Char('\n');
        write(out, stdout);
    }
    return result.errors.isEmpty() ? 0 : 1;
}

} // namespace cli
