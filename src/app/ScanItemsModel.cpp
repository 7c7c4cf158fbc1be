#include "ScanItemsModel.h"

#include "ScanStore.h"

#include <QFile>

ScanItemsModel::ScanItemsModel(ScanStore* store, CleanupCategory category)
    : QAbstractListModel(store), m_store(store), m_category(category)
{
}

int ScanItemsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant ScanItemsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QList<ScanItem>& items = m_store->storedItems(m_category);
    if (index.row() >= items.size())
        return {};
    const ScanItem& item = items[index.row()];
    switch (role) {
    case ItemIdRole:
        return item.id.toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    case NameRole:
        return QFile::decodeName(item.name());
    case PathRole:
        return item.displayPath();
    case SizeRole:
        return double(item.size);
    case SelectedRole:
        return item.selected;
    case CategoryRole:
        return int(item.category);
    case RawPathRole:
        return item.path;
    default:
        return {};
    }
}

bool ScanItemsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != SelectedRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const QList<ScanItem>& items = m_store->storedItems(m_category);
    if (index.row() >= items.size())
        return false;
    const ScanItem& item = items[index.row()];
    if (item.selected != value.toBool())
        m_store->toggle(item);
    return true;
}

Qt::ItemFlags ScanItemsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> ScanItemsModel::roleNames() const
{
    return {
        {Qt::DisplayRole, "display"}, {ItemIdRole, "itemId"},   {NameRole, "name"},
        {PathRole, "path"},           {SizeRole, "size"},       {SelectedRole, "selected"},
        {CategoryRole, "category"},   {RawPathRole, "rawPath"},
    };
}

void ScanItemsModel::beginReplace()
{
    beginResetModel();
}

void ScanItemsModel::endReplace()
{
    m_rows = int(m_store->storedItems(m_category).size());
    endResetModel();
}

void ScanItemsModel::selectionChanged(int first, int last)
{
    if (first > last)
        return;
    emit dataChanged(index(first), index(last), {SelectedRole});
}
