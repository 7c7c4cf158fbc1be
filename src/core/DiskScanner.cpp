#include "DiskScanner.h"

#include "CategoryRoots.h"
#include "FileSystem.h"
#include "OllamaModels.h"
#include "SafetyGuard.h"
#include "ScanFilter.h"
#include "Trash.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>
#include <tuple>
#include <vector>

Q_LOGGING_CATEGORY(lcScan, "dustoria.scan", QtWarningMsg)

namespace {

// What one scan has gathered so far: candidates (measured in parallel afterwards, and turned
// into items in the order they were found, so a parallel scan returns exactly what a sequential
// one would), and the identity of each, so that an entry reached through two roots is offered
// once.
struct Gathered {
    std::vector<QByteArray> candidates;
    // The identity of each candidate, in the same order, until those found twice are dropped.
    // A list rather than a set: a large one is mapped on its own and given back whole, where a
    // set's many small blocks would stay with the process among the paths.
    std::vector<host::FileId> ids;
    QList<QByteArray> unreadable;
};

// Drops each candidate whose entry was found before (through another root), keeping the order.
void dropRepeated(Gathered& gathered)
{
    std::vector<QByteArray>& candidates = gathered.candidates;
    const std::vector<host::FileId>& ids = gathered.ids;
    std::vector<size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&ids](size_t a, size_t b) {
        return std::tie(ids[a].device, ids[a].inode, a) < std::tie(ids[b].device, ids[b].inode, b);
    });
    std::vector<bool> repeated(candidates.size());
    for (size_t k = 1; k < order.size(); ++k) {
        if (ids[order[k]] == ids[order[k - 1]])
            repeated[order[k]] = true;
    }
    std::vector<size_t>().swap(order);
    std::vector<host::FileId>().swap(gathered.ids);
    size_t kept = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (repeated[i])
            continue;
        if (kept != i)
            candidates[kept] = std::move(candidates[i]);
        ++kept;
    }
    candidates.resize(kept);
}

// A home can hold a hundred thousand items in one category, so only what is still needed is
// kept at each step: the identities go before measuring, the measures once their sizes are
// taken, the candidates once the items have their paths; the items are then sorted in place.
QList<ScanItem> toItems(const HostAccess& access, Gathered& gathered, CleanupCategory category,
                        const ScanFilter& filter, host::WalkProgress* progress)
{
    const host::FileSystem& fs = access.files;
    dropRepeated(gathered);
    std::vector<QByteArray>& candidates = gathered.candidates;
    // Grown by doubling while listing, and what was left out of a listing leaves room; held
    // until the items are made.
    candidates.shrink_to_fit();
    std::vector<host::TreeMeasure> measures;
    if (progress) {
        host::WalkRules rules = filter.walkRules();
        rules.progress = progress;
        measures = fs.measureTrees(candidates, rules);
    } else {
        measures = fs.measureTrees(candidates, filter.walkRules());
    }
    // Empty entries free nothing, except in the Trash, which is emptied whole.
    const std::int64_t minimum = category == CleanupCategory::trash ? 0 : 1;
    // A model is its manifest with the blobs no other model names.
    std::vector<std::int64_t> extra;
    if (category == CleanupCategory::ollamaModels) {
        extra.assign(candidates.size(), 0);
        QHash<QByteArray, QList<QByteArray>> manifestsIn;
        for (size_t i = 0; i < candidates.size(); ++i) {
            const QByteArray& manifest = candidates[i];
            const QByteArray folder = OllamaModels::modelsFolderOf(manifest);
            if (folder.isEmpty())
                continue;
            if (!manifestsIn.contains(folder))
                manifestsIn.insert(folder, OllamaModels::manifests(fs, folder));
            QList<QByteArray> others = manifestsIn.value(folder);
            others.removeAll(manifest);
            extra[i] = OllamaModels::sizeOf(
                fs, OllamaModels::unusedBlobs(fs, folder,
                                              OllamaModels::blobsOf(fs, folder, manifest), others));
        }
    }
    // What each candidate offered frees; -1 for those left out.
    std::vector<std::int64_t> sizes(candidates.size(), -1);
    qsizetype offered = 0;
    for (size_t i = 0; i < candidates.size() && i < measures.size(); ++i) {
        // A folder inside that could not be read hides what it holds, whether or not the rest
        // is offered.
        for (const QByteArray& folder : measures[i].unreadable) {
            if (!gathered.unreadable.contains(folder))
                gathered.unreadable.append(folder);
        }
        // An item holding what the guard protects (a repository, a key) is not offered.
        if (measures[i].marked) {
            qCDebug(lcScan) << "left out, it holds what the guard protects:" << candidates[i];
            continue;
        }
        if (measures[i].size < minimum)
            continue;
        sizes[i] = measures[i].size + (extra.empty() ? 0 : extra[i]);
        ++offered;
    }
    // (`= {}` would keep the room: an empty initializer list is assigned.)
    std::vector<host::TreeMeasure>().swap(measures);
    std::vector<std::int64_t>().swap(extra);
    // Made in the order found, each taking its candidate's path, so that the candidates can go
    // before the items are sorted.
    QList<ScanItem> items;
    items.reserve(offered);
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (sizes[i] < 0)
            continue;
        ScanItem& item = items.emplaceBack(
            ScanItem{QUuid::createUuid(), std::move(candidates[i]), sizes[i], category, true});
        // Where a trashed entry came from tells more than the name it has in the can.
        if (category == CleanupCategory::trash) {
            if (const std::optional<host::TrashInfo> info = access.trash.trashInfo(item.path)) {
                item.trashed = new TrashedFrom;
                item.trashed->origin = info->originalPath;
                item.trashed->at = info->deletionDate;
            }
        }
    }
    std::vector<QByteArray>().swap(candidates);
    std::vector<std::int64_t>().swap(sizes);
    // Largest first; equal sizes in the order found. The order is sorted and then applied in
    // place, one cycle at a time: a stable sort of the items would take room for half of them.
    std::vector<size_t> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&all = std::as_const(items)](size_t a, size_t b) {
        const std::int64_t sa = all[qsizetype(a)].size, sb = all[qsizetype(b)].size;
        return sa != sb ? sa > sb : a < b;
    });
    // Place `at` takes the item at order[at]; a place already served holds its own index.
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        ScanItem held = std::move(items[qsizetype(start)]);
        size_t at = start;
        while (order[at] != start) {
            const size_t from = order[at];
            items[qsizetype(at)] = std::move(items[qsizetype(from)]);
            order[at] = at;
            at = from;
        }
        items[qsizetype(at)] = std::move(held);
        order[at] = at;
    }
    return items;
}

// No cut-off: every child is old enough.
constexpr std::int64_t noCutoff = std::numeric_limits<std::int64_t>::max();

// The children of the listing's folder that it takes, that pass the guard and the filter and
// were last modified strictly before the cut-off.
void collect(const host::FileSystem& fs, const CategoryRoots::Listing& listing,
             const ScanFilter& filter, std::int64_t cutoffMs, Gathered& out,
             host::WalkProgress* progress)
{
    std::vector<QByteArray> children;
    if (listing.take == CategoryRoots::Take::named) {
        // One entry: no need to read the whole folder (it may be the home).
        children.push_back(listing.folder + '/' + listing.name);
    } else if (!fs.list(listing.folder, children)) {
        qCDebug(lcScan) << "cannot list" << listing.folder;
        // A folder that vanished since the roots were listed hides nothing.
        const std::optional<host::FileStatus> st = fs.fileStatus(listing.folder, true);
        if ((!st || st->kind != host::FileKind::none) && !out.unreadable.contains(listing.folder))
            out.unreadable.append(listing.folder);
        return;
    }
    if (progress)
        progress->entries.fetch_add(std::int64_t(children.size()), std::memory_order_relaxed);
    const SafetyGuard::ChildJudge guard(fs, listing.folder);
    // Those taken are moved to the front and the rest dropped, in place: a folder of a hundred
    // thousand entries is then held once, not once listed and again taken.
    size_t taken = 0;
    for (QByteArray& child : children) {
        const std::optional<host::FileStatus> st = fs.fileStatus(child, false);
        if (!st) {
            // A named entry is looked up without listing its folder, which may not let us in.
            if (listing.take == CategoryRoots::Take::named &&
                !out.unreadable.contains(listing.folder))
                out.unreadable.append(listing.folder);
            continue;
        }
        if (st->kind == host::FileKind::none)
            continue;
        if (!CategoryRoots::takes(listing, child.mid(child.lastIndexOf('/') + 1), st->kind))
            continue;
        if (!guard.isSafe(child) || filter.exclusion(child, *st))
            continue;
        if (st->modifiedMs >= cutoffMs)
            continue;
        out.ids.push_back(st->id);
        if (&child != &children[taken])
            children[taken] = std::move(child);
        ++taken;
    }
    children.resize(taken);
    if (out.candidates.empty()) {
        out.candidates.swap(children);
    } else {
        out.candidates.insert(out.candidates.end(), std::make_move_iterator(children.begin()),
                              std::make_move_iterator(children.end()));
    }
}

} // namespace

DiskScanner::DiskScanner(const HostAccess& access) : m_access(access)
{
    m_worker.setMaxThreadCount(scansAtOnce);
}

DiskScanner::~DiskScanner()
{
    m_worker.waitForDone();
}

void DiskScanner::scanAhead(QList<QFuture<ScanOutcome>>& scans,
                            const QList<CleanupCategory>& categories, qsizetype next,
                            int downloadAgeDays,
                            const std::shared_ptr<host::WalkProgress>& progress)
{
    const qsizetype ahead = std::min(next + scansAtOnce, categories.size());
    while (scans.size() < ahead)
        scans.append(scan(categories[scans.size()], downloadAgeDays, progress));
}

QFuture<ScanOutcome> DiskScanner::scan(CleanupCategory category, int downloadAgeDays,
                                       std::shared_ptr<host::WalkProgress> progress)
{
    return QtConcurrent::run(
        &m_worker, [access = m_access, category, downloadAgeDays, progress = std::move(progress)] {
            ScanOutcome outcome;
            // Stopped while it waited for the worker: nothing to walk.
            if (progress && progress->stop.load(std::memory_order_relaxed))
                return outcome;
            outcome.items =
                scanNow(access, category, downloadAgeDays, &outcome.unreadable, progress.get());
            return outcome;
        });
}

QList<ScanItem> DiskScanner::scanNow(const HostAccess& access, CleanupCategory category,
                                     int downloadAgeDays, QList<QByteArray>* unreadable,
                                     host::WalkProgress* progress)
{
    const std::int64_t nowMs = QDateTime::currentMSecsSinceEpoch();
    const ScanFilter filter = ScanFilter::forCategory(access, category);
    const std::optional<std::int64_t> quiet =
        Catalogue::quietPeriodMs(category, access.profile, downloadAgeDays);
    const std::int64_t cutoff = quiet ? nowMs - *quiet : noCutoff;
    // Every candidate of every folder first, then one parallel measuring pass over all of them.
    Gathered gathered;
    for (const CategoryRoots::Listing& listing :
         CategoryRoots::listed(access, category, filter, &gathered.unreadable)) {
        if (progress && progress->stop.load(std::memory_order_relaxed))
            return {};
        collect(access.files, listing, filter, cutoff, gathered, progress);
    }
    QList<ScanItem> items = toItems(access, gathered, category, filter, progress);
    if (unreadable)
        *unreadable = gathered.unreadable;
    qCDebug(lcScan) << Catalogue::title(category) << "found" << items.size() << "items in"
                    << QDateTime::currentMSecsSinceEpoch() - nowMs << "ms";
    return items;
}
