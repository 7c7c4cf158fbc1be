#pragma once

#include "CleanupCategory.h"
#include "ScanItemsModel.h"
#include "ScanResults.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>

#include <array>
#include <optional>

// One category as views see it: what the catalogue says of it, its running totals and its list
// model. The same object for the lifetime of its CategoriesModel, so a view can hold it and
// bind to its properties.
class CategoryEntry : public QObject {
    Q_OBJECT
    Q_PROPERTY(int category READ categoryIndex CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    // "#rrggbb", which QML turns into a color where one is expected.
    Q_PROPERTY(QString accent READ accent CONSTANT)
    Q_PROPERTY(int group READ group CONSTANT)
    Q_PROPERTY(double size READ sizeValue NOTIFY totalsChanged)
    Q_PROPERTY(double selectedSize READ selectedSizeValue NOTIFY totalsChanged)
    Q_PROPERTY(int count READ count NOTIFY totalsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY totalsChanged)
    // Scanned at least once (an empty list counts).
    Q_PROPERTY(bool hasEntry READ hasEntry NOTIFY totalsChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    // A scan was stopped before it got here: the totals are those of the scan before (if any).
    Q_PROPERTY(bool notRescanned READ notRescanned NOTIFY notRescannedChanged)
    Q_PROPERTY(ScanItemsModel* items READ items CONSTANT)

public:
    CategoryEntry(CleanupCategory category, QString hint, ScanItemsModel* items, QObject* parent);

    CleanupCategory category() const { return m_category; }
    int categoryIndex() const { return int(m_category); }
    QString title() const;
    QString hint() const { return m_hint; }
    QString icon() const;
    QString accent() const;
    int group() const;
    const ScanResults::Totals& totals() const { return m_totals; }
    double sizeValue() const { return double(m_totals.size); }
    double selectedSizeValue() const { return double(m_totals.selectedSize); }
    int count() const { return m_totals.count; }
    int selectedCount() const { return m_totals.selectedCount; }
    bool hasEntry() const { return m_hasEntry; }
    bool scanning() const { return m_scanning; }
    bool notRescanned() const { return m_notRescanned; }
    ScanItemsModel* items() const { return m_items; }

    // True when anything changed.
    bool setTotals(const ScanResults::Totals& totals, bool hasEntry);
    bool setScanning(bool scanning);
    bool setNotRescanned(bool notRescanned);

signals:
    void totalsChanged();
    void scanningChanged();
    void notRescannedChanged();

private:
    CleanupCategory m_category;
    QString m_hint;
    ScanItemsModel* m_items;
    ScanResults::Totals m_totals;
    bool m_hasEntry = false;
    bool m_scanning = false;
    bool m_notRescanned = false;
};

// One row per category shown on this system (Catalogue::shown), in catalogue order, following
// the scan results one way: totals change in place (dataChanged on the row), and each row
// carries the category's list model. Every category has an entry, shown or not.
class CategoriesModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count CONSTANT)

public:
    enum Role {
        CategoryRole = Qt::UserRole + 1,
        TitleRole,
        HintRole,
        IconRole,
        AccentRole,
        GroupRole,
        SizeRole,
        SelectedSizeRole,
        CountRole,
        SelectedCountRole,
        HasEntryRole,
        ScanningRole,
        ItemsRole,
        EntryRole,
        NotRescannedRole,
    };
    Q_ENUM(Role)

    // Hints are worked out on `fs` (the real download folder) once, here.
    CategoriesModel(ScanResults* results, const host::FileSystem& fs, CatalogueProfile profile,
                    QObject* parent = nullptr);

    // The shown categories.
    int count() const { return int(m_rows.size()); }
    CategoryEntry* entry(CleanupCategory category) const { return m_entries[size_t(category)]; }
    // The entry of the category at this catalogue index; null outside 0..count-1.
    Q_INVOKABLE CategoryEntry* entry(int category) const;
    ScanItemsModel* items(CleanupCategory category) const;

    // The category a scan is walking now, none when idle.
    void setScanningCategory(std::optional<CleanupCategory> category);
    // The categories a stopped scan did not get to.
    void setNotRescanned(const QList<CleanupCategory>& categories);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void updateTotals();
    // The row of a shown category; invalid for a hidden one.
    QModelIndex indexOf(const CategoryEntry* entry) const;

    QPointer<ScanResults> m_results;
    std::array<CategoryEntry*, Catalogue::categoryCount> m_entries{};
    QList<CategoryEntry*> m_rows;
};
