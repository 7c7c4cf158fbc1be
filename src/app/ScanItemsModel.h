#pragma once

#include "ScanItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

class ScanResults;

// The items of one category of the scan results, for list views. It reads the results' list
// itself (a copy of its own would make every change of selection copy the whole list): rows are
// reset around a replacement of the list, and a change of selection updates the rows in place
// (one dataChanged range, however many rows).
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
        // Where the item is, home-relative: the folder it lies in ("~/.cache/pip"), or for an
        // entry of the Trash where it was deleted from and when.
        LocationRole,
    };
    Q_ENUM(Role)

    // `home` makes the locations home-relative.
    ScanItemsModel(ScanResults* results, CleanupCategory category, QByteArray home = {},
                   QObject* parent = nullptr);

    CleanupCategory category() const { return m_category; }
    int categoryIndex() const { return int(m_category); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Writing SelectedRole goes through the results, like any other change of selection.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void beginReplace(CleanupCategory category);
    void endReplace(CleanupCategory category);
    void updateSelection(CleanupCategory category, int first, int last);

    const QList<ScanItem>& items() const;
    QString location(const ScanItem& item) const;

    QPointer<ScanResults> m_results;
    CleanupCategory m_category;
    QByteArray m_home;
};
