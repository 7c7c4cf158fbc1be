#pragma once

#include "CleanupResult.h"
#include "CleanupWords.h"
#include "DiskScanner.h"
#include "PermissionStatus.h"
#include "ScanItem.h"
#include "ScanResults.h"
#include "SidebarSelection.h"

#include <QFuture>
#include <QObject>
#include <QVariant>

#include <array>
#include <map>
#include <memory>
#include <optional>

class ScanItemsModel;

// The shared scan-and-clean state, confined to the main thread. Views and the schedule store
// observe one instance for the whole process.
//
// For QML, categories are their index in catalogue order, byte counts are doubles and optional
// values are null.
class ScanStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(int scanningCategory READ scanningCategoryIndex NOTIFY scanningCategoryChanged)
    Q_PROPERTY(QVariant lastResult READ lastResultValue NOTIFY lastResultChanged)
    Q_PROPERTY(int downloadAgeDays READ downloadAgeDays CONSTANT)
    Q_PROPERTY(QString selection READ selectionName WRITE setSelectionName NOTIFY selectionChanged)
    Q_PROPERTY(int selectedCategory READ selectedCategoryIndex NOTIFY selectionChanged)
    Q_PROPERTY(bool showCompletion READ showCompletion WRITE setShowCompletion NOTIFY
                   showCompletionChanged)
    Q_PROPERTY(QString fullDiskAccess READ fullDiskAccessName NOTIFY fullDiskAccessChanged)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY itemsByCategoryChanged)
    Q_PROPERTY(double totalSize READ totalSizeValue NOTIFY itemsByCategoryChanged)
    Q_PROPERTY(double totalSelectedSize READ totalSelectedSizeValue NOTIFY itemsByCategoryChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY itemsByCategoryChanged)
    Q_PROPERTY(int revision READ revision NOTIFY itemsByCategoryChanged)
    // What cleaning the selection will do, in words: the clean action's title ("Move to
    // Trash", "Delete for good", "Move and delete") and, when items of the Trash would be
    // deleted for good, the warning to confirm first ("" otherwise).
    Q_PROPERTY(QString cleanActionTitle READ cleanActionTitle NOTIFY itemsByCategoryChanged)
    Q_PROPERTY(QString eraseWarning READ eraseWarning NOTIFY itemsByCategoryChanged)

public:
    using ItemsMap = ScanResults::ItemsMap;

    explicit ScanStore(QObject* parent = nullptr);
    ~ScanStore() override;

    // Published state.
    const ItemsMap& itemsByCategory() const { return m_results->itemsByCategory(); }
    // The items, the selection and their totals; every change of them goes through here.
    ScanResults* results() const { return m_results; }
    bool isScanning() const { return m_isScanning; }
    std::optional<CleanupCategory> scanningCategory() const { return m_scanningCategory; }
    const std::optional<CleanupResult>& lastResult() const { return m_lastResult; }
    int downloadAgeDays() const { return m_downloadAgeDays; }
    SidebarSelection selection() const { return m_selection; }
    void setSelection(const SidebarSelection& selection);
    bool showCompletion() const { return m_showCompletion; }
    void setShowCompletion(bool show);
    PermissionStatus fullDiskAccess() const { return m_fullDiskAccess; }

    // Operations.
    QFuture<void> scanAll();
    // The same walk over some categories only, in the order given (the command line's
    // --category); the map then holds just those.
    QFuture<void> scan(const QList<CleanupCategory>& categories);
    Q_INVOKABLE void cleanSelected();
    Q_INVOKABLE void refreshPermissions();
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

    // The list model of one category; owned by the store, the same object for its lifetime.
    ScanItemsModel* model(CleanupCategory category) const;

    // QML surface.
    Q_INVOKABLE void startScan();
    Q_INVOKABLE void toggle(int category, const QString& itemId);
    Q_INVOKABLE void selectAll(int category, bool selected);
    Q_INVOKABLE double size(int category) const;
    Q_INVOKABLE double selectedSize(int category) const;
    Q_INVOKABLE int itemCount(int category) const;
    Q_INVOKABLE int selectedItemCount(int category) const;
    Q_INVOKABLE bool hasEntry(int category) const;
    Q_INVOKABLE QObject* itemsModel(int category) const;

    int scanningCategoryIndex() const;
    QVariant lastResultValue() const;
    QString selectionName() const;
    void setSelectionName(const QString& name);
    int selectedCategoryIndex() const;
    QString fullDiskAccessName() const;
    bool hasResults() const { return !m_results->isEmpty(); }
    double totalSizeValue() const;
    double totalSelectedSizeValue() const;
    int selectedCount() const;
    int revision() const { return m_revision; }
    QString cleanActionTitle() const;
    QString eraseWarning() const;

signals:
    void itemsByCategoryChanged();
    void isScanningChanged();
    void scanningCategoryChanged();
    void lastResultChanged();
    void selectionChanged();
    void showCompletionChanged();
    void fullDiskAccessChanged();

private:
    struct Run;

    void step(const std::shared_ptr<Run>& run);
    void keepUserChanges(Run& run, CleanupCategory justScanned) const;
    void setIsScanning(bool scanning);
    void setScanningCategory(std::optional<CleanupCategory> category);
    void setLastResult(std::optional<CleanupResult> result);
    // Replaces the map: models whose list changed are reset, the others keep their rows.
    void publish(ItemsMap next);

    DiskScanner m_scanner;
    ScanResults* m_results;
    bool m_isScanning = false;
    std::optional<CleanupCategory> m_scanningCategory;
    std::optional<CleanupResult> m_lastResult;
    int m_downloadAgeDays = 30;
    SidebarSelection m_selection;
    bool m_showCompletion = false;
    PermissionStatus m_fullDiskAccess = PermissionStatus::unknown;
    int m_revision = 0;
    std::array<ScanItemsModel*, Catalogue::categoryCount> m_models{};
};
