/*
 * Shows one category's stored items as list rows, each row number being an index into the list the
 * results hold. Signals from the results drive the views: a replacement is wrapped in a model
 * reset, a selection change becomes one dataChanged. Edits go the other way, from setData() to the
 * results and back through their signal. Once the results are destroyed the model reads as empty.
 */
#include "ScanItemsModel.h"

#include "Formatting.h"
#include "ScanResults.h"

#include <QFile>

#include <algorithm>
#include <utility>

ScanItemsModel::ScanItemsModel(ScanResults* results, CleanupCategory category, QByteArray home,
                               QObject* parent)
    : QAbstractListModel(parent), m_results(results), m_category(category), m_home(std::move(home))
{
    // The first signal comes before the map is swapped and the second after it, so the reset
    // begins and ends around the change as views require.
    connect(results, &ScanResults::aboutToReplace, this, &ScanItemsModel::beginReplace);
    connect(results, &ScanResults::replaced, this, &ScanItemsModel::endReplace);
    connect(results, &ScanResults::selectionChanged, this, &ScanItemsModel::updateSelection);
}

const QList<ScanItem>& ScanItemsModel::items() const
{
    // Handed out by reference, so the empty list has to outlive the call.
    static const QList<ScanItem> none;
    return m_results ? m_results->items(m_category) : none;
}

int ScanItemsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items().size());
}

QVariant ScanItemsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ScanItem& item = items()[index.row()];
    switch (role) {
    case ItemIdRole:
        return item.id.toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    case NameRole:
        return item.displayName();
    case PathRole:
        return item.displayPath();
    case SizeRole:
        // QML numbers are doubles; a size stays exact up to 2^53 bytes.
        return double(item.size);
    case SelectedRole:
        return item.selected;
    case CategoryRole:
        return int(item.category);
    case RawPathRole:
        return item.path;
    case LocationRole:
        return location(item);
    default:
        return {};
    }
}

bool ScanItemsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != SelectedRole || !m_results ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // No dataChanged is emitted here: a real flip comes back through selectionChanged to
    // updateSelection(). An item already in the wanted state gives true without a signal.
    m_results->setSelected(m_category, items()[index.row()].id, value.toBool());
    return true;
}

Qt::ItemFlags ScanItemsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

QString ScanItemsModel::location(const ScanItem& item) const
{
    if (item.origin().isEmpty()) {
        // In /home/u/.cache/pip the last slash is at 14, which leaves /home/u/.cache. In /swap it
        // is at 0, and the lower bound of 1 keeps the root.
        const qsizetype slash = item.path.lastIndexOf('/');
        return formatting::homeRelative(item.path.left(std::max<qsizetype>(1, slash)), m_home);
    }
    QString text = QStringLiteral("From ") + formatting::homeRelative(item.origin(), m_home);
    if (item.trashedAt().isValid())
        text += QStringLiteral(", deleted ") + formatting::dateTime(item.trashedAt());
    return text;
}

QHash<int, QByteArray> ScanItemsModel::roleNames() const
{
    return {
        {Qt::DisplayRole, "display"}, {ItemIdRole, "itemId"},   {NameRole, "name"},
        {PathRole, "path"},           {SizeRole, "size"},       {SelectedRole, "selected"},
        {CategoryRole, "category"},   {RawPathRole, "rawPath"}, {LocationRole, "location"},
    };
}

void ScanItemsModel::beginReplace(CleanupCategory category)
{
    if (category == m_category)
        beginResetModel();
}

void ScanItemsModel::endReplace(CleanupCategory category)
{
    if (category == m_category)
        endResetModel();
}

void ScanItemsModel::updateSelection(CleanupCategory category, int first, int last)
{
    if (category != m_category)
        return;
    // selectAll() on an empty list reports rows 0 to -1, which name no row.
    if (first <= last)
        emit dataChanged(index(first), index(last), {SelectedRole});
}
