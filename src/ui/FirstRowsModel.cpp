/*
 * Presents the leading rows of another model under the same row numbers, reading and writing
 * straight through to it without a copy of the data. Structural changes of the source become a
 * full reset here, while data changes are cut to the rows shown and passed on. A switch of source
 * drops the old connections first, and countChanged follows each reset, since either count may
 * have moved.
 */
#include "FirstRowsModel.h"

void FirstRowsModel::setSourceModel(QAbstractItemModel* source)
{
    if (source == m_source)
        return;
    beginResetModel();
    // The end of a reset the old source had begun will not be seen here, as its connections go.
    m_sourceResetting = false;
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        // Structural changes of the source are rare (a new scan, a cleanup): start over. A
        // reset of the source is one of ours, begun before its rows change.
        auto reset = [this] { resetFromSource(); };
        m_connections << connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                                 [this] {
                                     m_sourceResetting = true;
                                     beginResetModel();
                                 })
                      << connect(source, &QAbstractItemModel::modelReset, this,
                                 [this] {
                                     // Without a begin seen from this source, as when it was
                                     // attached in the middle of its reset, the pair is opened
                                     // here, so that endResetModel has its begin.
                                     if (!m_sourceResetting)
                                         beginResetModel();
                                     m_sourceResetting = false;
                                     endResetModel();
                                     emit countChanged();
                                 })
                      << connect(source, &QAbstractItemModel::rowsInserted, this, reset)
                      << connect(source, &QAbstractItemModel::rowsRemoved, this, reset)
                      << connect(source, &QAbstractItemModel::rowsMoved, this, reset)
                      << connect(source, &QAbstractItemModel::layoutChanged, this, reset)
                      << connect(source, &QAbstractItemModel::dataChanged, this,
                                 &FirstRowsModel::sourceDataChanged)
                      << connect(source, &QObject::destroyed, this, reset);
    }
    endResetModel();
    emit sourceModelChanged();
    emit countChanged();
}

void FirstRowsModel::setLimit(int limit)
{
    // Clamped before comparing, so -5 while the limit is 0 changes nothing.
    limit = qMax(0, limit);
    if (limit == m_limit)
        return;
    beginResetModel();
    m_limit = limit;
    endResetModel();
    emit limitChanged();
    emit countChanged();
}

int FirstRowsModel::sourceCount() const
{
    return m_source ? m_source->rowCount() : 0;
}

int FirstRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : qMin(sourceCount(), m_limit);
}

QVariant FirstRowsModel::data(const QModelIndex& index, int role) const
{
    if (!m_source || !index.isValid() || index.row() >= rowCount())
        return {};
    return m_source->data(m_source->index(index.row(), 0), role);
}

bool FirstRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_source || !index.isValid() || index.row() >= rowCount())
        return false;
    // No dataChanged is emitted here: the one the source sends comes back through
    // sourceDataChanged.
    return m_source->setData(m_source->index(index.row(), 0), value, role);
}

QHash<int, QByteArray> FirstRowsModel::roleNames() const
{
    return m_source ? m_source->roleNames() : QAbstractListModel::roleNames();
}

void FirstRowsModel::resetFromSource()
{
    beginResetModel();
    endResetModel();
    emit countChanged();
}

void FirstRowsModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                       const QList<int>& roles)
{
    // With a limit of 200 and enough rows, a change to 150-400 is passed on as 150-199, and one to
    // 300-310 is dropped. With no rows shown, last is -1 and nothing is emitted.
    const int last = qMin(bottomRight.row(), rowCount() - 1);
    if (topLeft.row() > last)
        return;
    emit dataChanged(index(topLeft.row()), index(last), roles);
}
