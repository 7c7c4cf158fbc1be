#pragma once

#include "ScanItem.h"

#include <QFuture>
#include <QList>
#include <QThreadPool>

// Finds and measures the reclaimable items of one category. Scans are serialized on the
// scanner's own worker thread; the caller continues when the future resolves.
class DiskScanner {
public:
    DiskScanner();
    ~DiskScanner();
    DiskScanner(const DiskScanner&) = delete;
    DiskScanner& operator=(const DiskScanner&) = delete;

    // Items of the category, largest first (stable for equal sizes). Never fails: whatever
    // cannot be read yields no items.
    QFuture<QList<ScanItem>> scan(CleanupCategory category, int downloadAgeDays);

    // The same scan, run on the calling thread.
    static QList<ScanItem> scanNow(CleanupCategory category, int downloadAgeDays);

private:
    QThreadPool m_worker;
};
