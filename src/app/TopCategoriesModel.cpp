/*
 * Ranks the source rows by size through one comparison, before(), which the filter and the sort
 * share, so the rows that are kept are also the ones that come first. No ranking is stored: the
 * filter counts the rows ahead of each candidate, so one changed size means filtering again.
 */
#include "TopCategoriesModel.h"

#include "CategoriesModel.h"

TopCategoriesModel::TopCategoriesModel(int limit, QObject* parent)
    : QSortFilterProxyModel(parent), m_limit(limit)
{
    setSortRole(CategoriesModel::SizeRole);
    setDynamicSortFilter(true);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, signal, this, &TopCategoriesModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &TopCategoriesModel::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &TopCategoriesModel::countChanged);
    // topSize shares this signal and can change while the row count stays the same.
    connect(this, &QAbstractItemModel::dataChanged, this, &TopCategoriesModel::countChanged);
}

void TopCategoriesModel::setSourceModel(QAbstractItemModel* source)
{
    // Without this, size changes in the previous source would go on refiltering this model.
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    QSortFilterProxyModel::setSourceModel(source);
    if (source) {
        // Whether a row is among the largest depends on the other rows' sizes too.
        m_connections << connect(
            source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // By Qt's convention an empty role list means that any role may have changed.
                if (roles.isEmpty() || roles.contains(CategoriesModel::SizeRole))
                    invalidateFilter();
            });
    }
    // The proxy sorts only once a column is set; ascending is right because lessThan() puts the
    // larger size first.
    sort(0);
}

double TopCategoriesModel::topSize() const
{
    return rowCount() > 0 ? index(0, 0).data(CategoriesModel::SizeRole).toDouble() : 1.0;
}

double TopCategoriesModel::sizeAt(int sourceRow) const
{
    return sourceModel()->index(sourceRow, 0).data(CategoriesModel::SizeRole).toDouble();
}

bool TopCategoriesModel::before(int row, int other) const
{
    const double a = sizeAt(row);
    const double b = sizeAt(other);
    // The row number breaks ties, so a tie at the limit cannot let an extra row in.
    return a > b || (a == b && row < other);
}

bool TopCategoriesModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (sourceParent.isValid() || sizeAt(sourceRow) < 1)
        return false;
    int ahead = 0;
    const int rows = sourceModel()->rowCount();
    // With limit 3 and sizes 5, 9, 5, 7, row 0 has two rows ahead (9 and 7) and stays; row 2 also
    // has row 0 ahead, which makes three, and is dropped.
    for (int other = 0; other < rows && ahead < m_limit; ++other) {
        if (other != sourceRow && before(other, sourceRow))
            ++ahead;
    }
    return ahead < m_limit;
}

bool TopCategoriesModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Ascending order of "goes first".
    return before(left.row(), right.row());
}
