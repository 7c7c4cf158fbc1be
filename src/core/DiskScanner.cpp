#include "DiskScanner.h"

#include "FileSystem.h"
#include "SafetyGuard.h"

#include <QDateTime>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <vector>

namespace {

// Candidates are measured in parallel and turned into items afterwards, in the order they were
// found, so a parallel scan returns exactly what a sequential one would.
struct Candidate {
    QByteArray path;
    std::int64_t size = 0;
};

void measure(std::vector<Candidate>& candidates)
{
    std::vector<QByteArray> paths;
    paths.reserve(candidates.size());
    for (const Candidate& c : candidates)
        paths.push_back(c.path);
    const std::vector<std::int64_t> sizes = host::fileSystem().treeSizes(paths);
    for (size_t i = 0; i < candidates.size() && i < sizes.size(); ++i)
        candidates[i].size = sizes[i];
}

QList<ScanItem> toItems(std::vector<Candidate>& candidates, CleanupCategory category)
{
    measure(candidates);
    QList<ScanItem> items;
    for (Candidate& c : candidates) {
        if (c.size < 1)
            continue;
        items.append(ScanItem{QUuid::createUuid(), std::move(c.path), c.size, category, true});
    }
    return items;
}

// The candidates of scanChildren: children the guard allows and no exclusion removes.
void collectChildren(const QByteArray& dir, CleanupCategory category, std::vector<Candidate>& out)
{
    const host::FileSystem& fs = host::fileSystem();
    std::vector<QByteArray> children;
    if (!fs.list(dir, children))
        return;
    const QSet<QByteArray> excluded = Catalogue::group(category) == CategoryGroup::maintenance
                                          ? Catalogue::specializedRootPaths()
                                          : QSet<QByteArray>();
    for (QByteArray& child : children) {
        if (!SafetyGuard::isSafe(child))
            continue;
        if (!excluded.isEmpty() && excluded.contains(fs.standardize(child)))
            continue;
        out.push_back(Candidate{std::move(child), 0});
    }
}

void collectOldFiles(const QByteArray& dir, int olderThanDays, std::int64_t nowMs,
                     std::vector<Candidate>& out)
{
    const host::FileSystem& fs = host::fileSystem();
    std::vector<QByteArray> children;
    if (!fs.list(dir, children))
        return;
    const std::int64_t cutoffMs = nowMs - std::int64_t(olderThanDays) * 86'400'000;
    for (QByteArray& child : children) {
        if (!SafetyGuard::isSafe(child))
            continue;
        const std::optional<std::int64_t> modified = fs.modificationTimeMs(child);
        if (!modified || *modified >= cutoffMs)
            continue;
        out.push_back(Candidate{std::move(child), 0});
    }
}

} // namespace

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
    const host::FileSystem& fs = host::fileSystem();
    const std::int64_t nowMs = QDateTime::currentMSecsSinceEpoch();
    // Every candidate of every root first, then one parallel measuring pass over all of them.
    std::vector<Candidate> candidates;
    for (const QByteArray& root : Catalogue::roots(category)) {
        if (fs.kind(root, true) == host::FileKind::none)
            continue;
        switch (category) {
        case CleanupCategory::appContainerCaches: {
            std::vector<QByteArray> containers;
            if (!fs.list(root, containers))
                continue;
            const QByteArray subpath = Catalogue::containerCachesSubpath(root);
            for (const QByteArray& container : containers) {
                // A container that is a link is not followed, like any other child.
                if (fs.kind(container, false) != host::FileKind::directory)
                    continue;
                const QByteArray caches = container + '/' + subpath;
                if (fs.kind(caches, true) != host::FileKind::none)
                    collectChildren(caches, category, candidates);
            }
            break;
        }
        case CleanupCategory::oldDownloads:
            collectOldFiles(root, downloadAgeDays, nowMs, candidates);
            break;
        default:
            collectChildren(root, category, candidates);
            break;
        }
    }
    QList<ScanItem> items = toItems(candidates, category);
    std::stable_sort(items.begin(), items.end(),
                     [](const ScanItem& a, const ScanItem& b) { return a.size > b.size; });
    return items;
}

QList<ScanItem> DiskScanner::scanChildren(const QByteArray& dir, CleanupCategory category)
{
    std::vector<Candidate> candidates;
    collectChildren(dir, category, candidates);
    return toItems(candidates, category);
}

QList<ScanItem> DiskScanner::scanOldFiles(const QByteArray& dir, int olderThanDays,
                                          CleanupCategory category, std::int64_t nowMs)
{
    std::vector<Candidate> candidates;
    collectOldFiles(dir, olderThanDays, nowMs, candidates);
    return toItems(candidates, category);
}

std::int64_t DiskScanner::sizeOnDisk(const QByteArray& path)
{
    return host::fileSystem().treeSize(path);
}
