#include "ScanStore.h"

#include "CleanupService.h"
#include "Formatting.h"
#include "Futures.h"
#include "JournalWriter.h"
#include "KeepList.h"
#include "ScanItemsModel.h"

#include <QMutex>
#include <QPromise>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

#include <algorithm>

namespace {

bool validIndex(int category)
{
    return category >= 0 && category < Catalogue::categoryCount;
}

// The titles of the categories a cleanup touches, in catalogue order.
QStringList categoryTitles(const QList<ScanItem>& items, const QList<CleanupCategory>& emptied)
{
    QSet<CleanupCategory> touched(emptied.cbegin(), emptied.cend());
    for (const ScanItem& item : items)
        touched.insert(item.category);
    QStringList titles;
    for (CleanupCategory category : Catalogue::allCases()) {
        if (touched.contains(category))
            titles.append(Catalogue::title(category));
    }
    return titles;
}

} // namespace

// One scanAll() (or scan()) on its way through its categories.
struct ScanStore::Run {
    QPromise<void> promise;
    QList<CleanupCategory> categories;
    qsizetype next = 0;
    int downloadAgeDays = Catalogue::downloadAgeDays;
    // The scans started so far, one per category in order; a result taken is dropped.
    QList<QFuture<ScanOutcome>> scans;
    ItemsMap working;
    // Counted by the walks and read by the progress timer; its flag stops them.
    std::shared_ptr<host::WalkProgress> progress = std::make_shared<host::WalkProgress>();
    // The map as the run found it: what the categories it does not get to keep if stopped.
    ItemsMap before;
    bool stopped = false;
};

ScanStore::ScanStore(const HostAccess& access, QObject* parent)
    : QObject(parent), m_access(access), m_scanner(access), m_results(new ScanResults(this)),
      m_categories(new CategoriesModel(m_results, access.files, access.profile, this))
{
    // After the categories model, so their totals are current when observers hear of it.
    connect(m_results, &ScanResults::changed, this, &ScanStore::itemsByCategoryChanged);
    // Often enough for a count that looks alive, seldom enough to cost nothing.
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, &ScanStore::updateScannedEntries);
}

ScanStore::ScanStore(const HostAccess& access, host::JournalFiles& journals, QObject* parent)
    : ScanStore(access, parent)
{
    m_journals = &journals;
}

// One clean() from its request to its result. The worker reads the items and writes the
// progress fields; everything else stays on the main thread.
struct ScanStore::Cleanup {
    QPromise<CleanupResult> promise;
    QList<ScanItem> items;
    QList<CleanupCategory> emptied;
    bool showCompletion = false;
    int downloadAgeDays = Catalogue::downloadAgeDays;
    CleanupJournal::Origin origin = CleanupJournal::Origin::window;
    // Set by the worker before it ends.
    QString journalId;
    QFuture<CleanupResult> work;

    std::atomic<bool> stop = false;
    // Set while a progress report is on its way to the main thread, so the worker posts at most
    // one at a time however fast items go.
    std::atomic<bool> reportPending = false;
    QMutex mutex;
    qsizetype done = 0;
    QString current;
};

ScanStore::~ScanStore()
{
    // The scanner waits for its walk when it goes: tell the walk to give up first.
    for (const std::shared_ptr<Run>& run : std::as_const(m_runs))
        run->progress->stop = true;
    stopCleaning();
}

QFuture<void> ScanStore::scanAll()
{
    return scan(Catalogue::shown(m_access.profile));
}

QFuture<void> ScanStore::scan(const QList<CleanupCategory>& categories)
{
    auto run = std::make_shared<Run>();
    run->categories = categories;
    run->promise.start();
    QFuture<void> done = run->promise.future();
    // Read once: the whole run uses the same age limit.
    run->downloadAgeDays = m_downloadAgeDays;
    // A scan during a cleanup would list items that are on their way out.
    if (m_cleanup)
        m_waitingScans.append(run);
    else
        begin(run);
    return done;
}

void ScanStore::reloadKeepList()
{
    // The command line may have changed it since; the workers only read the copy held here.
    if (m_access.keep)
        m_access.keep->reload();
}

void ScanStore::begin(const std::shared_ptr<Run>& run)
{
    reloadKeepList();
    run->before = itemsByCategory();
    if (m_runs.isEmpty()) {
        m_scannedEntries = 0;
        emit scannedEntriesChanged();
        m_progressTimer.start();
    }
    m_runs.append(run);
    setIsScanning(true);
    step(run);
}

void ScanStore::step(const std::shared_ptr<Run>& run)
{
    if (run->next == run->categories.size()) {
        updateScannedEntries();
        m_runs.removeOne(run);
        if (m_runs.isEmpty())
            m_progressTimer.stop();
        // The first run to finish ends the scanning state, even while another still runs.
        setLastResult(std::nullopt);
        setIsScanning(false);
        setScanningCategory(std::nullopt);
        run->promise.finish();
        return;
    }
    const CleanupCategory category = run->categories[run->next];
    setScanningCategory(category);
    // The walks run on the scanner's workers, the categories after this one already started
    // so that the cores stay busy while this one ends; the rest continues here on the main
    // thread, in catalogue order. If the store goes away first, the continuation is dropped
    // and the run's future cancelled.
    m_scanner.scanAhead(run->scans, run->categories, run->next, run->downloadAgeDays,
                        run->progress);
    futures::then(this, std::exchange(run->scans[run->next], {}),
                  [this, run, category](const ScanOutcome& found) {
                      // Stopped: what the walk found, if it ended at all, is only part.
                      if (run->stopped)
                          return;
                      if (m_notRescanned.contains(category)) {
                          QList<CleanupCategory> rest = m_notRescanned;
                          rest.removeAll(category);
                          setNotRescanned(std::move(rest));
                      }
                      run->working[category] = found.items;
                      m_results->setUnreadable(category, found.unreadable);
                      keepUserChanges(*run, category);
                      publish(run->working);
                      ++run->next;
                      step(run);
                  });
}

// A run publishes a copy of everything it has scanned so far. For categories it scanned
// earlier, the stored list may since have been changed by the user (items deselected, cleaned
// or cleared): those changes are kept, otherwise the next publish would silently select again
// what the user had left out, or bring back items already moved to the Trash. A list that came
// from another run is replaced as before: the last replacement wins.
void ScanStore::keepUserChanges(Run& run, CleanupCategory justScanned) const
{
    for (auto& [category, list] : run.working) {
        if (category == justScanned)
            continue;
        const auto stored = itemsByCategory().find(category);
        if (stored == itemsByCategory().end())
            continue;
        const QList<ScanItem>& current = stored->second;
        if (current.size() == list.size() &&
            (current.isEmpty() || current.constData() == list.constData()))
            continue;
        QSet<QUuid> ids;
        ids.reserve(list.size());
        for (const ScanItem& item : list)
            ids.insert(item.id);
        const bool derived = current.size() <= list.size() &&
                             std::all_of(current.begin(), current.end(), [&](const ScanItem& item) {
                                 return ids.contains(item.id);
                             });
        if (derived)
            list = current;
    }
}

QFuture<CleanupResult> ScanStore::clean(const QList<ScanItem>& items,
                                        const QList<CleanupCategory>& emptied, bool showCompletion,
                                        CleanupJournal::Origin origin)
{
    auto cleanup = std::make_shared<Cleanup>();
    cleanup->origin = origin;
    cleanup->items = items;
    cleanup->emptied = emptied;
    cleanup->showCompletion = showCompletion;
    cleanup->downloadAgeDays = m_downloadAgeDays;
    cleanup->promise.start();
    QFuture<CleanupResult> done = cleanup->promise.future();
    if (m_stopped) {
        cleanup->promise.future().cancel();
        cleanup->promise.finish();
    } else if (m_cleanup) {
        m_waitingCleanups.append(cleanup);
    } else {
        startCleanup(cleanup);
    }
    return done;
}

QFuture<CleanupResult> ScanStore::cleanSelection(CleanupJournal::Origin origin)
{
    return clean(selectedItems(), {}, true, origin);
}

void ScanStore::cleanSelected()
{
    cleanSelection();
}

void ScanStore::startCleanup(const std::shared_ptr<Cleanup>& cleanup)
{
    reloadKeepList();
    m_cleanup = cleanup;
    setCleanProgress(0, int(cleanup->items.size()), {});
    emit isCleaningChanged();
    m_cleanPool.setMaxThreadCount(1);
    // The store outlives the worker (stopCleaning waits for it), so the reports may name it.
    cleanup->work = QtConcurrent::run(&m_cleanPool, [this, cleanup] {
        const auto progress = [this, cleanup](qsizetype done, const ScanItem& next) {
            if (cleanup->stop.load())
                return false;
            {
                QMutexLocker lock(&cleanup->mutex);
                cleanup->done = done;
                cleanup->current = next.displayName();
            }
            if (!cleanup->reportPending.exchange(true))
                QMetaObject::invokeMethod(
                    this, [this, cleanup] { showProgress(cleanup); }, Qt::QueuedConnection);
            return true;
        };
        std::optional<JournalWriter> journal;
        if (m_journals && !cleanup->items.isEmpty())
            journal.emplace(m_access, *m_journals, cleanup->origin, cleanup->items,
                            categoryTitles(cleanup->items, cleanup->emptied));
        CleanupResult result = CleanupService::clean(
            m_access, cleanup->items, cleanup->downloadAgeDays, progress,
            [&journal](const CleanupOutcome& outcome, const QByteArray& location) {
                if (journal)
                    journal->record(outcome, location);
            });
        if (journal) {
            journal->finish(result.stopped || result.outcomes.size() < cleanup->items.size(),
                            result.diskFreeAfter);
            cleanup->journalId = journal->journal().id;
        }
        return result;
    });
    futures::then(this, cleanup->work,
                  [this, cleanup](const CleanupResult& result) { finishCleanup(cleanup, result); });
}

void ScanStore::showProgress(const std::shared_ptr<Cleanup>& cleanup)
{
    cleanup->reportPending = false;
    if (cleanup != m_cleanup)
        return;
    QMutexLocker lock(&cleanup->mutex);
    const int done = int(cleanup->done);
    const QString current = cleanup->current;
    lock.unlock();
    setCleanProgress(done, m_cleanTotal, current);
}

void ScanStore::finishCleanup(const std::shared_ptr<Cleanup>& cleanup, const CleanupResult& result)
{
    if (cleanup != m_cleanup)
        return; // ended already (stopCleaning)
    m_cleanup.reset();

    // Every item the cleanup reached leaves its list, moved or not: what was left in place is
    // reported through the result's errors only. One outcome per item reached, in order.
    const qsizetype reached = std::min(result.outcomes.size(), cleanup->items.size());
    const bool complete = reached == cleanup->items.size();
    QSet<QUuid> gone;
    gone.reserve(reached);
    for (qsizetype i = 0; i < reached; ++i)
        gone.insert(cleanup->items[i].id);
    ItemsMap next = itemsByCategory();
    for (auto& [category, list] : next) {
        if (complete && cleanup->emptied.contains(category)) {
            if (!list.isEmpty())
                list = {};
            continue;
        }
        if (std::any_of(list.cbegin(), list.cend(),
                        [&](const ScanItem& i) { return gone.contains(i.id); }))
            list.removeIf([&](const ScanItem& i) { return gone.contains(i.id); });
    }
    // A stopped scan must not bring them back either.
    for (const std::shared_ptr<Run>& run : std::as_const(m_runs)) {
        for (auto& [category, list] : run->before) {
            if (std::any_of(list.cbegin(), list.cend(),
                            [&](const ScanItem& i) { return gone.contains(i.id); }))
                list.removeIf([&](const ScanItem& i) { return gone.contains(i.id); });
        }
    }
    // A result equal to the last one still comes from another journal: say so.
    const bool sameResult = m_lastResult == result;
    const bool otherJournal = m_lastJournalId != cleanup->journalId;
    m_lastJournalId = cleanup->journalId;
    setLastResult(result);
    if (sameResult && otherJournal)
        emit lastResultChanged();
    publish(std::move(next));
    setCleanProgress(int(reached), m_cleanTotal, {});
    emit isCleaningChanged();
    if (cleanup->showCompletion)
        emit reportReady();
    cleanup->promise.addResult(result);
    cleanup->promise.finish();

    if (m_stopped)
        return;
    // Then whatever waited: the next cleanup first, scans once none is left.
    if (!m_waitingCleanups.isEmpty()) {
        startCleanup(m_waitingCleanups.takeFirst());
        return;
    }
    const QList<std::shared_ptr<Run>> scans = std::exchange(m_waitingScans, {});
    for (const std::shared_ptr<Run>& run : scans)
        begin(run);
}

void ScanStore::stopCleaning()
{
    m_stopped = true;
    for (const std::shared_ptr<Cleanup>& waiting : std::exchange(m_waitingCleanups, {})) {
        waiting->promise.future().cancel();
        waiting->promise.finish();
    }
    for (const std::shared_ptr<Run>& run : std::exchange(m_waitingScans, {})) {
        run->promise.future().cancel();
        run->promise.finish();
    }
    if (const std::shared_ptr<Cleanup> running = m_cleanup) {
        running->stop = true;
        running->work.waitForFinished();
        finishCleanup(running, running->work.result());
    }
    m_cleanPool.waitForDone();
}

void ScanStore::stopScan()
{
    QList<CleanupCategory> missed = m_notRescanned;
    const auto miss = [&missed](CleanupCategory category) {
        if (!missed.contains(category))
            missed.append(category);
    };
    const QList<std::shared_ptr<Run>> waiting = std::exchange(m_waitingScans, {});
    for (const std::shared_ptr<Run>& run : waiting) {
        run->stopped = true;
        for (CleanupCategory category : run->categories)
            miss(category);
    }
    updateScannedEntries();
    const QList<std::shared_ptr<Run>> runs = std::exchange(m_runs, {});
    m_progressTimer.stop();
    ItemsMap next = itemsByCategory();
    for (const std::shared_ptr<Run>& run : runs) {
        run->stopped = true;
        run->progress->stop = true;
        for (qsizetype i = run->next; i < run->categories.size(); ++i) {
            const CleanupCategory category = run->categories[i];
            miss(category);
            // A run publishes only the categories it has done: the previous list comes back,
            // unless another run has put a newer one in its place.
            if (next.find(category) != next.end())
                continue;
            if (const auto previous = run->before.find(category); previous != run->before.end())
                next[category] = previous->second;
        }
    }
    if (next != itemsByCategory())
        publish(std::move(next));
    std::sort(missed.begin(), missed.end());
    setNotRescanned(std::move(missed));
    if (!runs.isEmpty()) {
        setIsScanning(false);
        setScanningCategory(std::nullopt);
    }
    for (const std::shared_ptr<Run>& run : runs + waiting) {
        run->promise.future().cancel();
        run->promise.finish();
    }
}

void ScanStore::stopCleanup()
{
    if (m_cleanup)
        m_cleanup->stop = true;
}

void ScanStore::updateScannedEntries()
{
    std::int64_t entries = 0;
    for (const std::shared_ptr<Run>& run : std::as_const(m_runs))
        entries += run->progress->entries.load(std::memory_order_relaxed);
    if (m_runs.isEmpty() || entries == m_scannedEntries)
        return;
    m_scannedEntries = entries;
    emit scannedEntriesChanged();
}

QString ScanStore::scannedEntriesText() const
{
    return formatting::entryCount(m_scannedEntries);
}

void ScanStore::setNotRescanned(QList<CleanupCategory> categories)
{
    if (categories == m_notRescanned)
        return;
    m_notRescanned = std::move(categories);
    m_categories->setNotRescanned(m_notRescanned);
}

void ScanStore::setCleanProgress(int done, int total, const QString& current)
{
    if (done == m_cleanDone && total == m_cleanTotal && current == m_cleanCurrent)
        return;
    m_cleanDone = done;
    m_cleanTotal = total;
    m_cleanCurrent = current;
    emit cleanProgressChanged();
}

void ScanStore::toggle(const ScanItem& item)
{
    m_results->toggle(item.category, item.id);
}

void ScanStore::selectAll(CleanupCategory category, bool selected)
{
    m_results->selectAll(category, selected);
}

void ScanStore::selectAllEverywhere(bool selected)
{
    m_results->selectAllEverywhere(selected);
}

std::int64_t ScanStore::size(CleanupCategory category) const
{
    return m_results->totals(category).size;
}

std::int64_t ScanStore::selectedSize(CleanupCategory category) const
{
    return m_results->totals(category).selectedSize;
}

QList<ScanItem> ScanStore::allItems() const
{
    return m_results->allItems();
}

QList<ScanItem> ScanStore::selectedItems() const
{
    return m_results->selectedItems();
}

QList<ScanItem> ScanStore::items(CleanupCategory category) const
{
    return m_results->items(category);
}

void ScanStore::clearCategories(const QList<CleanupCategory>& categories)
{
    ItemsMap next = itemsByCategory();
    for (CleanupCategory category : categories) {
        if (auto entry = next.find(category); entry != next.end() && !entry->second.isEmpty())
            entry->second = {};
    }
    publish(std::move(next));
}

void ScanStore::setItemsByCategory(ItemsMap items)
{
    publish(std::move(items));
}

ScanItemsModel* ScanStore::model(CleanupCategory category) const
{
    return m_categories->items(category);
}

void ScanStore::startScan()
{
    scanAll();
}

void ScanStore::toggle(int category, const QString& itemId)
{
    if (!validIndex(category))
        return;
    ScanItem probe;
    probe.id = QUuid::fromString(itemId);
    probe.category = CleanupCategory(category);
    if (!probe.id.isNull())
        toggle(probe);
}

void ScanStore::selectAll(int category, bool selected)
{
    if (validIndex(category))
        selectAll(CleanupCategory(category), selected);
}

int ScanStore::scanningCategoryIndex() const
{
    return m_scanningCategory ? int(*m_scanningCategory) : -1;
}

QVariant ScanStore::lastResultValue() const
{
    if (!m_lastResult)
        return {};
    const CleanupTotals totals = CleanupTotals::of(*m_lastResult);
    return QVariantMap{
        {QStringLiteral("deletedCount"), double(m_lastResult->deletedCount)},
        {QStringLiteral("freedBytes"), double(m_lastResult->freedBytes)},
        {QStringLiteral("movedCount"), double(m_lastResult->movedCount)},
        {QStringLiteral("movedBytes"), double(m_lastResult->movedBytes)},
        {QStringLiteral("erasedCount"), double(m_lastResult->erasedCount)},
        {QStringLiteral("erasedBytes"), double(m_lastResult->erasedBytes)},
        {QStringLiteral("errors"), m_lastResult->errors},
        {QStringLiteral("alreadyGone"), m_lastResult->alreadyGone},
        {QStringLiteral("stopped"), m_lastResult->stopped},
        {QStringLiteral("stoppedText"), CleanupWords::stoppedText(*m_lastResult)},
        // The texts, so every edge says the same.
        {QStringLiteral("summary"), CleanupWords::summaryLines(totals).join(QLatin1Char('\n'))},
        {QStringLiteral("supportText"), CleanupWords::supportText(totals)},
        {QStringLiteral("diskFreeBefore"), m_lastResult->diskFreeBefore
                                               ? QVariant(double(*m_lastResult->diskFreeBefore))
                                               : QVariant()},
        {QStringLiteral("diskFreeAfter"),
         m_lastResult->diskFreeAfter ? QVariant(double(*m_lastResult->diskFreeAfter)) : QVariant()},
        {QStringLiteral("freeSpace"),
         CleanupWords::freeSpaceLines(m_lastResult->diskFreeBefore, m_lastResult->diskFreeAfter,
                                      totals)
             .join(QLatin1Char('\n'))},
    };
}

double ScanStore::totalSizeValue() const
{
    return double(m_results->overall().size);
}

double ScanStore::totalSelectedSizeValue() const
{
    return double(m_results->overall().selectedSize);
}

CleanupWords::Plan ScanStore::planFor(const QList<ScanItem>& items)
{
    CleanupWords::Plan plan;
    for (const ScanItem& item : items) {
        if (CleanupWords::erasesForGood(item.category)) {
            ++plan.eraseCount;
            plan.eraseBytes += item.size;
        } else {
            ++plan.moveCount;
            plan.moveBytes += item.size;
        }
    }
    return plan;
}

CleanupWords::Plan ScanStore::cleanPlan() const
{
    // From the running totals: the window reads it on every change of selection, and copying
    // the selected items of a long list each time would make one click cost as much as the list.
    CleanupWords::Plan plan;
    for (CleanupCategory category : Catalogue::allCases()) {
        const ScanResults::Totals totals = m_results->totals(category);
        if (CleanupWords::erasesForGood(category)) {
            plan.eraseCount += totals.selectedCount;
            plan.eraseBytes += totals.selectedSize;
        } else {
            plan.moveCount += totals.selectedCount;
            plan.moveBytes += totals.selectedSize;
        }
    }
    return plan;
}

QString ScanStore::cleanActionTitle() const
{
    return CleanupWords::actionTitle(cleanPlan());
}

QString ScanStore::eraseWarning() const
{
    return CleanupWords::eraseWarning(cleanPlan());
}

int ScanStore::selectedCount() const
{
    return m_results->overall().selectedCount;
}

int ScanStore::itemCount() const
{
    return m_results->overall().count;
}

void ScanStore::setIsScanning(bool scanning)
{
    if (scanning == m_isScanning)
        return;
    m_isScanning = scanning;
    emit isScanningChanged();
}

void ScanStore::setScanningCategory(std::optional<CleanupCategory> category)
{
    if (category == m_scanningCategory)
        return;
    m_scanningCategory = category;
    m_categories->setScanningCategory(category);
    emit scanningCategoryChanged();
}

void ScanStore::setLastResult(std::optional<CleanupResult> result)
{
    if (result == m_lastResult)
        return;
    m_lastResult = std::move(result);
    emit lastResultChanged();
}

void ScanStore::publish(ItemsMap next)
{
    m_results->replace(std::move(next));
}
