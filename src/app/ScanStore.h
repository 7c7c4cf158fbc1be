#pragma once

#include "CleanupResult.h"
#include "DiskScanner.h"
#include "PermissionStatus.h"
#include "ScanItem.h"
#include "SidebarSelection.h"

#include <QFuture>
#include <QObject>

#include <map>
#include <optional>

// The shared scan-and-clean state, confined to the main thread. Views and the schedule store
// observe one instance for the whole process.
class ScanStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(bool showCompletion READ showCompletion WRITE setShowCompletion NOTIFY
                   showCompletionChanged)
    Q_PROPERTY(int downloadAgeDays READ downloadAgeDays CONSTANT)

public:
    using ItemsMap = std::map<CleanupCategory, QList<ScanItem>>;

    explicit ScanStore(QObject* parent = nullptr);
    ~ScanStore() override;

    // Published state.
    const ItemsMap& itemsByCategory() const { return m_items; }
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
    void cleanSelected();
    void refreshPermissions();
    void toggle(const ScanItem& item);
    void selectAll(CleanupCategory category, bool selected);
    void selectAllEverywhere(bool selected);

    // Derived values, computed on every read.
    std::int64_t size(CleanupCategory category) const;
    std::int64_t selectedSize(CleanupCategory category) const;
    QList<ScanItem> allItems() const;
    QList<ScanItem> selectedItems() const;

    // The stored items of one category (empty when it has no entry).
    QList<ScanItem> items(CleanupCategory category) const;
    // Empties the lists of the given categories that have an entry, publishing once.
    void clearCategories(const QList<CleanupCategory>& categories);

signals:
    void itemsByCategoryChanged();
    void isScanningChanged();
    void scanningCategoryChanged();
    void lastResultChanged();
    void selectionChanged();
    void showCompletionChanged();
    void fullDiskAccessChanged();

private:
    DiskScanner m_scanner;
    ItemsMap m_items;
    bool m_isScanning = false;
    std::optional<CleanupCategory> m_scanningCategory;
    std::optional<CleanupResult> m_lastResult;
    int m_downloadAgeDays = 30;
    SidebarSelection m_selection;
    bool m_showCompletion = false;
    PermissionStatus m_fullDiskAccess = PermissionStatus::unknown;
};
