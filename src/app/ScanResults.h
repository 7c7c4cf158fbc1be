#pragma once

#include "ScanItem.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <array>
#include <cstdint>
#include <map>

// What the scans found, per category, with the user's selection and running totals. Confined
// to one thread; no model and no QML: list models and readouts observe it through its signals.
//
// A category may have an entry with an empty list (scanned, nothing found or all cleaned)
// or no entry at all (not scanned).
class ScanResults : public QObject {
    Q_OBJECT

public:
    using ItemsMap = std::map<CleanupCategory, QList<ScanItem>>;

    struct Totals {
        std::int64_t size = 0;
        std::int64_t selectedSize = 0;
        int count = 0;
        int selectedCount = 0;

        Totals& operator+=(const Totals& other);
        friend bool operator==(const Totals&, const Totals&) = default;
    };

    explicit ScanResults(QObject* parent = nullptr);

    const ItemsMap& itemsByCategory() const { return m_items; }
    // The stored items of one category (empty when it has no entry).
    const QList<ScanItem>& items(CleanupCategory category) const;
    bool hasEntry(CleanupCategory category) const { return m_items.count(category) > 0; }
    bool isEmpty() const { return m_items.empty(); }
    Totals totals(CleanupCategory category) const { return m_totals[size_t(category)]; }
    // The sum over every category.
    Totals overall() const { return m_overall; }
    QList<ScanItem> allItems() const;
    QList<ScanItem> selectedItems() const;

    // The folders the category's latest scan could not open (raw paths); empty when none or
    // never scanned. Kept apart from the items: a scan sets its own categories only.
    QList<QByteArray> unreadable(CleanupCategory category) const;
    // Those of every category with an entry, each folder once, in catalogue order.
    QList<QByteArray> allUnreadable() const;
    // Records a category's folders; `unreadableChanged` when they differ from before.
    void setUnreadable(CleanupCategory category, const QList<QByteArray>& folders);

    // Replaces the whole map as one change: `aboutToReplace` and `replaced` for every category
    // whose list is not the very same, then `changed` once.
    void replace(ItemsMap next);
    // Flips the stored item with this identity; false (and no signal) when there is none.
    bool toggle(CleanupCategory category, const QUuid& id);
    bool setSelected(CleanupCategory category, const QUuid& id, bool selected);
    // Every item of the category; nothing happens for a category without entry.
    void selectAll(CleanupCategory category, bool selected);
    void selectAllEverywhere(bool selected);

signals:
    // The list of the category is about to be replaced (or its entry to come or go): until
    // `replaced`, items() may already hold the new list.
    void aboutToReplace(CleanupCategory category);
    // The list of the category was replaced (or its entry came or went).
    void replaced(CleanupCategory category);
    // `selected` changed in place for rows first..last of the category.
    void selectionChanged(CleanupCategory category, int first, int last);
    // After every change, once, when the totals are up to date.
    void changed();
    // The folders recorded as unreadable changed.
    void unreadableChanged();

private:
    void recount(CleanupCategory category);
    void recountOverall();
    void setRow(CleanupCategory category, int row, bool selected);

    ItemsMap m_items;
    std::map<CleanupCategory, QList<QByteArray>> m_unreadable;
    std::array<Totals, Catalogue::categoryCount> m_totals{};
    Totals m_overall;
};
