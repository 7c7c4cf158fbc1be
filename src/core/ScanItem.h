#pragma once

#include "CleanupCategory.h"

#include <QDateTime>
#include <QFile>
#include <QSharedData>
#include <QUuid>

#include <cstdint>

// Where an entry of a trash can was trashed from and when, as its .trashinfo file says.
struct TrashedFrom : QSharedData {
    QByteArray origin;
    QDateTime at;
};

// One reclaimable file or folder found by a scan. The path is kept as the raw bytes the
// directory listing returned (absolute, not standardized); convert only for display.
struct ScanItem {
    QUuid id;
    QByteArray path;
    std::int64_t size = 0;
    CleanupCategory category = CleanupCategory::userCaches;
    bool selected = true;
    // Set only for an entry of a trash can whose .trashinfo file says something usable. Behind
    // a pointer: a category can hold a hundred thousand items, and the others carry nothing.
    QSharedDataPointer<TrashedFrom> trashed{};

    // Where a trashed entry came from; empty for anything else.
    QByteArray origin() const { return trashed ? trashed->origin : QByteArray(); }
    // When a trashed entry was trashed; invalid for anything else.
    QDateTime trashedAt() const { return trashed ? trashed->at : QDateTime(); }

    // The path for display (undecodable bytes shown the way Qt maps file names).
    QString displayPath() const { return QFile::decodeName(path); }
    // The last path component as raw bytes.
    QByteArray name() const { return path.mid(path.lastIndexOf('/') + 1); }
    // What the item is called on screen (Catalogue::itemName).
    QString displayName() const { return Catalogue::itemName(category, path); }

    friend bool operator==(const ScanItem& a, const ScanItem& b)
    {
        return a.id == b.id && a.path == b.path && a.size == b.size && a.category == b.category &&
               a.selected == b.selected && a.origin() == b.origin() &&
               a.trashedAt() == b.trashedAt();
    }
};

inline size_t qHash(const ScanItem& item, size_t seed = 0) noexcept
{
    return qHashMulti(seed, item.id, item.path, item.size, item.category, item.selected);
}
