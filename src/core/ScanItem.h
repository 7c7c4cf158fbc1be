#pragma once

#include "CleanupCategory.h"

#include <QDateTime>
#include <QFile>
#include <QUuid>

#include <cstdint>

// One reclaimable file or folder found by a scan. The path is kept as the raw bytes the
// directory listing returned (absolute, not standardized); convert only for display.
struct ScanItem {
    QUuid id;
    QByteArray path;
    std::int64_t size = 0;
    CleanupCategory category = CleanupCategory::userCaches;
    bool selected = true;
    // For an entry of a trash can: where it was trashed from and when, as its .trashinfo file
    // says; empty for anything else or when the file says nothing usable.
    QByteArray origin{};
    QDateTime trashedAt{};

    // The path for display (undecodable bytes shown the way Qt maps file names).
    QString displayPath() const { return QFile::decodeName(path); }
    // The last path component as raw bytes.
    QByteArray name() const { return path.mid(path.lastIndexOf('/') + 1); }
    // What the item is called on screen (Catalogue::itemName).
    QString displayName() const { return Catalogue::itemName(category, path); }

    friend bool operator==(const ScanItem&, const ScanItem&) = default;
};

inline size_t qHash(const ScanItem& item, size_t seed = 0) noexcept
{
    return qHashMulti(seed, item.id, item.path, item.size, item.category, item.selected);
}
