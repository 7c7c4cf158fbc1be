#pragma once

#include "CleanupCategory.h"

#include <QAbstractListModel>

class ScanStore;

// The items of one category of a ScanStore, for list views. Owned by the store and stable for
// its lifetime: rows are replaced when the store publishes a new list for the category, and a
// change of selection updates the rows in place (one dataChanged range, however many rows).
class ScanItemsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int category READ categoryIndex CONSTANT)

public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        NameRole,
        PathRole,
        SizeRole,
        SelectedRole,
        CategoryRole,
        RawPathRole,
    };
    Q_ENUM(Role)

    ScanItemsModel(ScanStore* store, CleanupCategory category);

    CleanupCategory category() const { return m_category; }
    int categoryIndex() const { return int(m_category); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Writing SelectedRole goes through the store, like any other change of selection.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    friend class ScanStore;
    void beginReplace();
    void endReplace();
    void selectionChanged(int first, int last);

    ScanStore* m_store;
    CleanupCategory m_category;
    int m_rows = 0;
};
