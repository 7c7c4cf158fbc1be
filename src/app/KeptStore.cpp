/*
 * Shows the keep list as rows and changes it through the shared `KeepList`, holding a copy of its
 * paths in `m_paths` for the view. Both changes follow one course: write to the list, stop with
 * `problem` set if it could not be saved, else clear `problem` and let `refresh` bring the rows in
 * line. Keeping an item also prunes the scan results, so that it cannot linger there as something
 * to clean.
 */
#include "KeptStore.h"

#include "FileSystem.h"
#include "KeepList.h"
#include "ScanStore.h"

#include <QFile>
#include <QUuid>

#include <algorithm>

KeptStore::KeptStore(KeepList& keep, ScanStore& scans, QObject* parent)
    : QAbstractListModel(parent), m_keep(&keep), m_scans(&scans), m_paths(keep.paths())
{
}

int KeptStore::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant KeptStore::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const QByteArray& path = m_paths[index.row()];
    const host::FileSystem& fs = m_scans->hostAccess().files;
    switch (role) {
    case Qt::DisplayRole:
    case PathRole: {
        const QByteArray home = fs.homeDirectory();
        if (path == home)
            return QStringLiteral("~");
        // The slash keeps neighbours apart: with home "/home/a", "/home/ab/x" stays whole while
        // "/home/a/.cache" becomes "~/.cache".
        if (path.startsWith(home + '/'))
            return QStringLiteral("~/") + QFile::decodeName(path.mid(home.size() + 1));
        return QFile::decodeName(path);
    }
    case RawPathRole:
        return path;
    // Asked of the disk on each read and never stored, which is why `refresh` announces this role
    // even when the list is the same.
    case ExistsRole:
        return fs.kind(path, false) != host::FileKind::none;
    default:
        return {};
    }
}

QHash<int, QByteArray> KeptStore::roleNames() const
{
    return {{PathRole, "path"}, {RawPathRole, "rawPath"}, {ExistsRole, "exists"}};
}

bool KeptStore::keepItem(int category, const QString& itemId)
{
    const QUuid id = QUuid::fromString(itemId);
    QByteArray path;
    for (const ScanItem& item : m_scans->items(CleanupCategory(category))) {
        if (item.id == id)
            path = item.path;
    }
    // An id that matches no item in the category leaves the path empty, and nothing is changed.
    if (path.isEmpty())
        return false;
    // Both sides of the comparison below are standardized, so two spellings of one path still
    // meet.
    const QByteArray kept = m_scans->hostAccess().files.standardize(path);
    // Only a failed save stops here; any other outcome goes on to prune the results.
    if (m_keep->add(kept) == KeepList::Change::notSaved) {
        setProblem(QStringLiteral("The keep list could not be saved."));
        return false;
    }
    setProblem({});
    // Works on a copy of the whole map, since an item of another category may lie in the kept path
    // too. The copy is handed back only if something was removed, which spares the results a
    // needless update.
    ScanStore::ItemsMap next = m_scans->itemsByCategory();
    bool changed = false;
    for (auto& entry : next) {
        QList<ScanItem>& list = entry.second;
        const qsizetype before = list.size();
        list.removeIf([&](const ScanItem& item) {
            return KeepList::touches(kept, m_scans->hostAccess().files.standardize(item.path));
        });
        changed = changed || list.size() != before;
    }
    if (changed)
        m_scans->setItemsByCategory(std::move(next));
    refresh();
    return true;
}

bool KeptStore::remove(int row)
{
    if (row < 0 || row >= count())
        return false;
    if (m_keep->remove(m_paths[row]) == KeepList::Change::notSaved) {
        setProblem(QStringLiteral("The keep list could not be saved."));
        return false;
    }
    setProblem({});
    refresh();
    return true;
}

void KeptStore::refresh()
{
    m_keep->reload();
    const QList<QByteArray> next = m_keep->paths();
    // An unchanged list avoids a model reset, which would make views rebuild their rows. The check
    // for an empty list matters because the last row would then be -1.
    if (next == m_paths) {
        // Whether each one is there may have changed.
        if (!m_paths.isEmpty())
            emit dataChanged(index(0), index(count() - 1), {ExistsRole});
        return;
    }
    beginResetModel();
    m_paths = next;
    endResetModel();
    emit countChanged();
}

void KeptStore::setProblem(const QString& problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit problemChanged();
}
