#pragma once

#include "CategoriesModel.h"
#include "CleanupJournal.h"
#include "CleanupResult.h"
#include "CleanupWords.h"
#include "DiskScanner.h"
#include "ScanItem.h"
#include "ScanResults.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <QVariant>

#include <array>
#include <map>
#include <memory>
#include <optional>

class ScanItemsModel;

namespace host {
class JournalFiles;
}

// The shared scan-and-clean state, confined to the main thread. Views and the schedule store
// observe one instance for the whole process.
//
// For QML, categories are their index in catalogue order, byte counts are doubles and optional
// values are null.
class ScanStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(int scanningCategory READ scanningCategoryIndex NOTIFY scanningCategoryChanged)
    // Entries the scan under way has listed and walked so far (all its categories), read from
    // the walk a few times a second; the last scan's count once it has ended.
    Q_PROPERTY(double scannedEntries READ scannedEntriesValue NOTIFY scannedEntriesChanged)
    // The same in words: "12,408 entries".
    Q_PROPERTY(QString scannedEntriesText READ scannedEntriesText NOTIFY scannedEntriesChanged)
    // A cleanup on its way: items done of its total and the name of the item at hand.
    Q_PROPERTY(bool isCleaning READ isCleaning NOTIFY isCleaningChanged)
    Q_PROPERTY(int cleanDone READ cleanDone NOTIFY cleanProgressChanged)
    Q_PROPERTY(int cleanTotal READ cleanTotal NOTIFY cleanProgressChanged)
    Q_PROPERTY(QString cleanCurrent READ cleanCurrent NOTIFY cleanProgressChanged)
    Q_PROPERTY(QVariant lastResult READ lastResultValue NOTIFY lastResultChanged)
    // The journal of the cleanup that gave `lastResult` ("" when none was kept).
    Q_PROPERTY(QString lastJournalId READ lastJournalId NOTIFY lastResultChanged)
    Q_PROPERTY(int downloadAgeDays READ downloadAgeDays CONSTANT)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY itemsByCategoryChanged)
    Q_PROPERTY(double totalSize READ totalSizeValue NOTIFY itemsByCategoryChanged)
    Q_PROPERTY(double totalSelectedSize READ totalSelectedSizeValue NOTIFY itemsByCategoryChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY itemsByCategoryChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsByCategoryChanged)
    // One row per category with its totals and its items model.
    Q_PROPERTY(CategoriesModel* categories READ categories CONSTANT)
    // What cleaning the selection will do, in words: the clean action's title ("Move to
    // Trash", "Delete for good", "Move and delete") and, when items of the Trash would be
    // deleted for good, the warning to confirm first ("" otherwise).
    Q_PROPERTY(QString cleanActionTitle READ cleanActionTitle NOTIFY itemsByCategoryChanged)
    Q_PROPERTY(QString eraseWarning READ eraseWarning NOTIFY itemsByCategoryChanged)

public:
    using ItemsMap = ScanResults::ItemsMap;

    // `access` refers to services that must outlive the store.
    explicit ScanStore(const HostAccess& access, QObject* parent = nullptr);
    // The same, keeping a journal of every cleanup in `journals` (which outlives the store).
    ScanStore(const HostAccess& access, host::JournalFiles& journals, QObject* parent = nullptr);
    ~ScanStore() override;

    // What the store reads and cleans through.
    const HostAccess& hostAccess() const { return m_access; }

    // Published state.
    const ItemsMap& itemsByCategory() const { return m_results->itemsByCategory(); }
    // The items, the selection and their totals; every change of them goes through here.
    ScanResults* results() const { return m_results; }
    bool isScanning() const { return m_isScanning; }
    bool isCleaning() const { return m_cleanup != nullptr; }
    int cleanDone() const { return m_cleanDone; }
    int cleanTotal() const { return m_cleanTotal; }
    QString cleanCurrent() const { return m_cleanCurrent; }
    std::optional<CleanupCategory> scanningCategory() const { return m_scanningCategory; }
    std::int64_t scannedEntries() const { return m_scannedEntries; }
    // The categories a stopped scan did not get to: they keep the results of their previous
    // scan (if any) until a scan of theirs completes. In catalogue order.
    const QList<CleanupCategory>& notRescanned() const { return m_notRescanned; }
    const std::optional<CleanupResult>& lastResult() const { return m_lastResult; }
    const QString& lastJournalId() const { return m_lastJournalId; }
    int downloadAgeDays() const { return m_downloadAgeDays; }

    // Operations.
    QFuture<void> scanAll();
    // The same walk over some categories only, in the order given (the command line's
    // --category); the map then holds just those.
    QFuture<void> scan(const QList<CleanupCategory>& categories);
    // Ends every scan at once, those waiting their turn too: the walk at hand gives up between
    // folders and its category is dropped. Categories already done keep their new results; the
    // rest keep what they held before the scan and are marked notRescanned(). The scans'
    // futures finish cancelled.
    Q_INVOKABLE void stopScan();
    // Cleans a copy of the items on a worker thread, through CleanupService and every check
    // it makes. One cleanup runs at a time: a cleanup asked for meanwhile waits its turn, and so
    // do scans. At the end, in one change, the result becomes `lastResult`, every item the
    // cleanup reached leaves its list (moved or not) and the `emptied` categories are emptied;
    // with `showCompletion`, reportReady() then asks for the result to be shown. With journals,
    // each cleanup keeps one, saying it was started from `origin`.
    QFuture<CleanupResult> clean(const QList<ScanItem>& items,
                                 const QList<CleanupCategory>& emptied = {},
                                 bool showCompletion = false,
                                 CleanupJournal::Origin origin = CleanupJournal::Origin::window);
    // The selection as it is now (later toggles change nothing), shown to the user at the end.
    QFuture<CleanupResult>
    cleanSelection(CleanupJournal::Origin origin = CleanupJournal::Origin::window);
    Q_INVOKABLE void cleanSelected();
    // For quitting: the running cleanup stops after the item at hand and ends at once (its
    // result published, its future finished); waiting cleanups are cancelled.
    void stopCleaning();
    // The user's stop: the running cleanup ends after the item at hand, through the normal end
    // (its result, marked stopped, is published; the items it did not reach stay in their
    // lists). The store goes on working; cleanups that wait keep their turn.
    Q_INVOKABLE void stopCleanup();
    void toggle(const ScanItem& item);
    void selectAll(CleanupCategory category, bool selected);
    Q_INVOKABLE void selectAllEverywhere(bool selected);

    // Running totals, kept by the results.
    std::int64_t size(CleanupCategory category) const;
    std::int64_t selectedSize(CleanupCategory category) const;
    QList<ScanItem> allItems() const;
    QList<ScanItem> selectedItems() const;
    // How the selected items would leave: moved to the Trash or deleted for good.
    CleanupWords::Plan cleanPlan() const;
    static CleanupWords::Plan planFor(const QList<ScanItem>& items);

    // The stored items of one category (empty when it has no entry).
    QList<ScanItem> items(CleanupCategory category) const;
    // Empties the lists of the given categories that have an entry, publishing once.
    void clearCategories(const QList<CleanupCategory>& categories);
    // Replaces the whole map as one published change.
    void setItemsByCategory(ItemsMap items);

    // The list model of one category; the same object for the store's lifetime.
    ScanItemsModel* model(CleanupCategory category) const;
    CategoriesModel* categories() const { return m_categories; }

    // QML surface.
    Q_INVOKABLE void startScan();
    Q_INVOKABLE void toggle(int category, const QString& itemId);
    Q_INVOKABLE void selectAll(int category, bool selected);

    int scanningCategoryIndex() const;
    double scannedEntriesValue() const { return double(m_scannedEntries); }
    QString scannedEntriesText() const;
    QVariant lastResultValue() const;
    bool hasResults() const { return !m_results->isEmpty(); }
    double totalSizeValue() const;
    double totalSelectedSizeValue() const;
    int selectedCount() const;
    int itemCount() const;
    QString cleanActionTitle() const;
    QString eraseWarning() const;

signals:
    void itemsByCategoryChanged();
    void isScanningChanged();
    void isCleaningChanged();
    void cleanProgressChanged();
    void scanningCategoryChanged();
    void scannedEntriesChanged();
    void lastResultChanged();
    // A cleanup asked with `showCompletion` has ended; `lastResult` holds its result.
    void reportReady();

private:
    struct Run;
    struct Cleanup;

    void reloadKeepList();
    void begin(const std::shared_ptr<Run>& run);
    void step(const std::shared_ptr<Run>& run);
    void startCleanup(const std::shared_ptr<Cleanup>& cleanup);
    void showProgress(const std::shared_ptr<Cleanup>& cleanup);
    void finishCleanup(const std::shared_ptr<Cleanup>& cleanup, const CleanupResult& result);
    void setCleanProgress(int done, int total, const QString& current);
    void keepUserChanges(Run& run, CleanupCategory justScanned) const;
    void setIsScanning(bool scanning);
    void setScanningCategory(std::optional<CleanupCategory> category);
    void updateScannedEntries();
    void setNotRescanned(QList<CleanupCategory> categories);
    void setLastResult(std::optional<CleanupResult> result);
    // Replaces the map: models whose list changed are reset, the others keep their rows.
    void publish(ItemsMap next);

    HostAccess m_access;
    DiskScanner m_scanner;
    // One thread: cleanups never run side by side.
    QThreadPool m_cleanPool;
    std::shared_ptr<Cleanup> m_cleanup;
    QList<std::shared_ptr<Cleanup>> m_waitingCleanups;
    QList<std::shared_ptr<Run>> m_waitingScans;
    // Begun and not yet ended, in the order they began.
    QList<std::shared_ptr<Run>> m_runs;
    QTimer m_progressTimer;
    std::int64_t m_scannedEntries = 0;
    QList<CleanupCategory> m_notRescanned;
    bool m_stopped = false;
    int m_cleanDone = 0;
    int m_cleanTotal = 0;
    QString m_cleanCurrent;
    ScanResults* m_results;
    bool m_isScanning = false;
    std::optional<CleanupCategory> m_scanningCategory;
    std::optional<CleanupResult> m_lastResult;
    QString m_lastJournalId;
    host::JournalFiles* m_journals = nullptr;
    int m_downloadAgeDays = Catalogue::downloadAgeDays;
    CategoriesModel* m_categories;
};
