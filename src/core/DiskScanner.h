#pragma once

#include "HostAccess.h"
#include "ScanItem.h"

#include <QFuture>
#include <QList>
#include <QThreadPool>

#include <cstdint>

// Finds and measures the reclaimable items of one category. Scans are serialized on the
// scanner's own worker thread; the caller continues when the future resolves. Nothing is kept
// between scans: every call reads the file system afresh.
class DiskScanner {
public:
    // `access` refers to services that must outlive the scanner and its scans.
    explicit DiskScanner(const HostAccess& access);
    ~DiskScanner();
    DiskScanner(const DiskScanner&) = delete;
    DiskScanner& operator=(const DiskScanner&) = delete;

    // Items of the category: the children of CategoryRoots::listed(), largest first (stable
    // for equal sizes). Never fails: whatever cannot be read yields no items.
    QFuture<QList<ScanItem>> scan(CleanupCategory category, int downloadAgeDays);

    // The same scan, run on the calling thread.
    static QList<ScanItem> scanNow(const HostAccess& access, CleanupCategory category,
                                   int downloadAgeDays);

    // One item per immediate child of `dir` that the safety guard allows, that the category's
    // ScanFilter does not exclude (another category's root, a trash can, a mount point), that
    // holds nothing the guard protects and that measures at least one byte (any size in the
    // Trash); listing order. An entry reached twice (by identity) is listed once.
    static QList<ScanItem> scanChildren(const HostAccess& access, const QByteArray& dir,
                                        CleanupCategory category);

    // Like scanChildren, for children last modified strictly before `nowMs` minus the given
    // number of whole 86400-second days. A folder is judged by its own date.
    static QList<ScanItem> scanOldFiles(const HostAccess& access, const QByteArray& dir,
                                        int olderThanDays, CleanupCategory category,
                                        std::int64_t nowMs);

    // Logical size of a file, or of every regular file under a folder. A link measures 0.
    static std::int64_t sizeOnDisk(const host::FileSystem& fs, const QByteArray& path);

private:
    HostAccess m_access;
    QThreadPool m_worker;
};
