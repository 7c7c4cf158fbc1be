/*
 * Carries out a cleanup: takes the items in order, checks each one again against the disk as it is
 * now, then moves it to the Trash or, if it lies there already, erases it. The checks run from the
 * safety guard through existence, category folder, exclusions and quiet period to a fresh walk of
 * the contents, and the first that objects settles the item's outcome. A failed item does not end
 * the cleanup; only the progress callback can, by returning false. Folders and filters are worked
 * out once per category, and each outcome is told to the caller one turn late, with the place the
 * item went to.
 */
#include "CleanupService.h"

#include "CategoryRoots.h"
#include "FileSystem.h"
#include "OllamaModels.h"
#include "SafetyGuard.h"
#include "ScanFilter.h"
#include "Trash.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <memory>

// Warnings and above show by default; the info and debug lines below appear only once this
// category is switched on.
Q_LOGGING_CATEGORY(lcTrash, "dustoria.trash", QtWarningMsg)

namespace CleanupService {

namespace {

// The folders and exclusions of one category, worked out once per cleanup, the way a scan
// works them out.
struct CategoryState {
    QList<CategoryRoots::Listing> listings;
    ScanFilter filter;
};

QString itemName(const ScanItem& item)
{
    return item.displayName();
}

// The common end of each item left in place: the readable line goes to `errors`, the bare reason
// to the outcome. The deleted, moved and erased sums stay untouched.
void leave(CleanupResult& result, const ScanItem& item, CleanupOutcome::Kind kind,
           const QString& reason, const QString& line)
{
    qCInfo(lcTrash) << "left in place:" << item.path << reason;
    result.errors.append(line);
    result.outcomes.append({item.path, kind, item.size, reason});
}

void refuse(CleanupResult& result, const ScanItem& item, const QString& reason)
{
    leave(result, item, CleanupOutcome::Kind::refused, reason,
          itemName(item) + QStringLiteral(": ") + reason);
}

// Unlike refuse(), puts the fixed words first and shows the path instead of the item's name.
void blocked(CleanupResult& result, const ScanItem& item)
{
    const QString reason = QStringLiteral("BLOCKED by SafetyGuard");
    leave(result, item, CleanupOutcome::Kind::refused, reason,
          reason + QStringLiteral(": ") + item.displayPath());
}

// The blobs of a model whose manifest just went that no model left names: they go with it.
// The model is gone for Ollama already, so a blob that cannot be moved is only reported.
void moveUnusedBlobs(const HostAccess& access, CleanupResult& result, const ScanItem& item,
                     const QByteArray& modelsFolder, const QList<QByteArray>& blobs)
{
    const host::FileSystem& fs = access.files;
    // The manifests are read now, after the model's own has gone, so a blob that another model
    // still names does not count as unused.
    const QList<QByteArray> unused = OllamaModels::unusedBlobs(
        fs, modelsFolder, blobs, OllamaModels::manifests(fs, modelsFolder));
    for (const QByteArray& blob : unused) {
        // A blob the guard refuses gets a failed outcome with no reason, and the empty reason
        // selects the guard's wording below.
        const host::TrashOutcome outcome = SafetyGuard::isSafe(fs, blob)
                                               ? access.trash.moveToTrash(blob)
                                               : host::TrashOutcome{false, {}, {}};
        if (outcome.ok) {
            qCDebug(lcTrash) << "moved" << blob << outcome.location;
            continue;
        }
        const QString reason = outcome.reason.isEmpty()
                                   ? QStringLiteral("the safety guard refused one of its parts")
                                   : outcome.reason;
        qCInfo(lcTrash) << "left in place:" << blob << reason;
        // Goes to `errors` alone: an outcome for the blob would break the rule of one outcome per
        // item, and the model itself still counts as moved.
        result.errors.append(itemName(item) + QStringLiteral(": a part of it was not moved: ") +
                             reason);
    }
}

} // namespace

CleanupResult clean(const HostAccess& access, const QList<ScanItem>& items, int downloadAgeDays)
{
    return clean(access, items, downloadAgeDays, {});
}

CleanupResult clean(const HostAccess& access, const QList<ScanItem>& items, int downloadAgeDays,
                    const Progress& progress)
{
    return clean(access, items, downloadAgeDays, progress, {});
}

CleanupResult clean(const HostAccess& access, const QList<ScanItem>& items, int downloadAgeDays,
                    const Progress& progress, const ItemDone& itemDone)
{
    CleanupResult result;
    result.requestedCount = items.size();
    // Each item adds one outcome, whichever way it leaves the loop; they are told on the next
    // turn (or after the last), with the place the move gave.
    qsizetype told = 0;
    QByteArray location;
    // `told` is the index of the first outcome not yet passed on. With items A and B, A is told as
    // B's turn starts and B after the loop, so at most one is waiting and `location` belongs to
    // it.
    const auto tell = [&] {
        for (; told < result.outcomes.size(); ++told) {
            if (itemDone)
                itemDone(result.outcomes[told], location);
        }
        // Without this, an item refused on the next turn would be told with the place of the one
        // before it.
        location.clear();
    };
    if (items.isEmpty())
        return result;
    const host::FileSystem& fs = access.files;
    host::Trash& trash = access.trash;
    // Taken once, so that every item is measured against the same moment however long the cleanup
    // runs.
    const std::int64_t nowMs = QDateTime::currentMSecsSinceEpoch();
    QHash<CleanupCategory, std::shared_ptr<CategoryState>> states;
    QList<QByteArray> erasedFrom;
    const auto homeFree = [&fs]() -> std::optional<std::int64_t> {
        if (const std::optional<host::DiskSpace> space = fs.diskSpace(fs.homeDirectory()))
            return space->available;
        return std::nullopt;
    };
    result.diskFreeBefore = homeFree();

    // Starts at -1 because it is raised before each call: for three items the callback sees 0, 1
    // and 2, the number of items already dealt with.
    qsizetype done = -1;
    for (const ScanItem& item : items) {
        // Comes before the progress call, so the previous item is told even when the cleanup is
        // stopped right here.
        tell();
        if (progress && !progress(++done, item)) {
            result.stopped = true;
            // Leaves only the loop: orphaned info files are still removed and the free space is
            // still measured.
            break;
        }
        if (!SafetyGuard::isSafe(fs, item.path)) {
            blocked(result, item);
            continue;
        }
        const std::optional<host::FileStatus> status = fs.fileStatus(item.path, false);
        // A known absence is not a failure and stays out of `errors`. No status at all, handled
        // next, means the item could not be looked at and does count as one.
        if (status && status->kind == host::FileKind::none) {
            result.alreadyGone.append(itemName(item) + QStringLiteral(": already gone"));
            result.outcomes.append({item.path, CleanupOutcome::Kind::alreadyGone, item.size, {}});
            continue;
        }
        if (!status) {
            const QString reason = QStringLiteral("cannot be read");
            leave(result, item, CleanupOutcome::Kind::failed, reason,
                  itemName(item) + QStringLiteral(": ") + reason);
            continue;
        }

        // A reference into the hash, so filling it below stores the state for later items of the
        // same category. Nothing else is inserted during this turn, which keeps the reference
        // valid.
        std::shared_ptr<CategoryState>& state = states[item.category];
        if (!state) {
            // The listing uses the filter, so it has to be made before the filter is moved into
            // the state.
            ScanFilter filter = ScanFilter::forCategory(access, item.category);
            QList<CategoryRoots::Listing> listings =
                CategoryRoots::listed(access, item.category, filter);
            state = std::make_shared<CategoryState>(
                CategoryState{std::move(listings), std::move(filter)});
        }
        const CategoryRoots::Listing* listing =
            CategoryRoots::listingHolding(fs, state->listings, item.path, status->kind);
        if (!listing) {
            refuse(result, item,
                   QStringLiteral("it no longer lies in a folder of %1")
                       .arg(Catalogue::title(item.category)));
            continue;
        }
        if (const std::optional<QString> excluded = state->filter.exclusion(item.path, *status)) {
            refuse(result, item, *excluded);
            continue;
        }
        const std::optional<std::int64_t> quiet =
            Catalogue::quietPeriodMs(item.category, access.profile, downloadAgeDays);
        // An item exactly at the limit is still too recent: with now at 10000 and a quiet period
        // of 3000, a change at 7000 is refused and one at 6999 passes.
        if (quiet && status->modifiedMs >= nowMs - *quiet) {
            refuse(result, item,
                   item.category == CleanupCategory::oldDownloads
                       ? QStringLiteral("it changed in the last %1 days").arg(downloadAgeDays)
                       : QStringLiteral("it changed in the last hour"));
            continue;
        }
        const QByteArray folder = listing->folder;
        // What the scan's walk saw inside may have changed since: walk it again.
        const std::vector<host::TreeMeasure> inside =
            fs.measureTrees({item.path}, state->filter.walkRules());
        if (!inside.empty() && inside.front().marked) {
            blocked(result, item);
            continue;
        }

        const bool erasing = item.category == CleanupCategory::trash;
        // A model's blobs, read before its manifest goes.
        const QByteArray modelsFolder = listing->take == CategoryRoots::Take::modelManifests
                                            ? listing->modelsRoot
                                            : QByteArray();
        const QList<QByteArray> blobs = modelsFolder.isEmpty()
                                            ? QList<QByteArray>()
                                            : OllamaModels::blobsOf(fs, modelsFolder, item.path);
        const host::TrashOutcome outcome =
            erasing ? trash.eraseIn(folder, item.path) : trash.moveToTrash(item.path);
        // Leaves before the blobs are touched: a model whose manifest stayed keeps its parts.
        if (!outcome.ok) {
            leave(result, item, CleanupOutcome::Kind::failed, outcome.reason,
                  itemName(item) + QStringLiteral(": ") + outcome.reason);
            continue;
        }
        qCDebug(lcTrash) << (erasing ? "erased" : "moved") << item.path << outcome.location;
        // Kept for tell(), which passes it on with this item's outcome.
        location = outcome.location;
        if (!modelsFolder.isEmpty())
            moveUnusedBlobs(access, result, item, modelsFolder, blobs);
        // The sums use the size the item came with, not the one from the fresh walk.
        ++result.deletedCount;
        result.freedBytes += item.size;
        if (erasing) {
            ++result.erasedCount;
            result.erasedBytes += item.size;
            // Each can is noted once, however many items were erased from it, so its info files
            // are cleared once at the end.
            if (!erasedFrom.contains(folder))
                erasedFrom.append(folder);
        } else {
            ++result.movedCount;
            result.movedBytes += item.size;
        }
        result.outcomes.append(
            {item.path,
             erasing ? CleanupOutcome::Kind::erased : CleanupOutcome::Kind::moved,
             item.size,
             {}});
    }
    // Tells the last item's outcome, which no further turn would pick up. After a stop nothing is
    // waiting.
    tell();
    // Info files whose entries are gone leave with the cleanup of their can.
    for (const QByteArray& folder : erasedFrom)
        trash.removeOrphanedInfo(folder);
    // Measured last, so space freed by the removed info files is included.
    result.diskFreeAfter = homeFree();
    return result;
}

} // namespace CleanupService
