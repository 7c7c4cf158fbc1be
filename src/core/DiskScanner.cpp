#include "DiskScanner.h"

#include <QtConcurrent/QtConcurrentRun>

DiskScanner::DiskScanner()
{
    m_worker.setMaxThreadCount(1);
}

DiskScanner::~DiskScanner()
{
    m_worker.waitForDone();
}

QFuture<QList<ScanItem>> DiskScanner::scan(CleanupCategory category, int downloadAgeDays)
{
    return QtConcurrent::run(&m_worker, &DiskScanner::scanNow, category, downloadAgeDays);
}

QList<ScanItem> DiskScanner::scanNow(CleanupCategory category, int downloadAgeDays)
{
    // Placeholder until the real scanner lands.
    Q_UNUSED(category);
    Q_UNUSED(downloadAgeDays);
    return {};
}
