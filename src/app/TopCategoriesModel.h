#pragma once

#include <QSortFilterProxyModel>

// The largest categories of a CategoriesModel: at most `limit` rows of at least one byte,
// largest first, equal sizes in catalogue order. It follows its source as the sizes change.
class TopCategoriesModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The size of the first row, 1 when there is none: what fills a bar.
    Q_PROPERTY(double topSize READ topSize NOTIFY countChanged)

public:
    explicit TopCategoriesModel(int limit = 3, QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    int count() const { return rowCount(); }
    double topSize() const;

signals:
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    double sizeAt(int sourceRow) const;
    // Goes before `other` in the order shown.
    bool before(int row, int other) const;

    int m_limit;
    QList<QMetaObject::Connection> m_connections;
};
