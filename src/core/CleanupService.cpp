#include "CleanupService.h"

#include "CategoryRoots.h"
#include "FileSystem.h"
#include "SafetyGuard.h"
#include "ScanFilter.h"
#include "Trash.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <memory>

Q_LOGGING_CATEGORY(lcTrash, "dustoria.trash", QtWarningMsg)

namespace CleanupService {

namespace {

// The folders and exclusions of one category, worked out once per cleanup, the way a scan
// works them out.
struct CategoryState {
    QList<QByteArray> folders;
    ScanFilter filter;
};

QString itemName(const ScanItem& item)
{
    return QFile::decodeName(item.name());
}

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

void blocked(CleanupResult& result, const ScanItem& item)
{
    const QString reason = QStringLiteral("BLOCKED by SafetyGuard");
    leave(result, item, CleanupOutcome::Kind::refused, reason,
          reason + QStringLiteral(": ") + item.displayPath());
}

} // namespace

CleanupResult clean(const HostAccess& access, const QList<ScanItem>& items, int downloadAgeDays)
{
    return clean(access, items, downloadAgeDays, {});
}

CleanupResult clean(const HostAccess& access, const QList<ScanItem>& items, int downloadAgeDays,
                    const Progress& progress)
{
    CleanupResult result;
    if (items.isEmpty())
        return result;
    const host::FileSystem& fs = access.files;
    host::Trash& trash = access.trash;
    const std::int64_t cutoffMs =
        QDateTime::currentMSecsSinceEpoch() - std::int64_t(downloadAgeDays) * 86'400'000;
    QHash<CleanupCategory, std::shared_ptr<CategoryState>> states;
    QList<QByteArray> erasedFrom;

    qsizetype done = -1;
    for (const ScanItem& item : items) {
        if (progress && !progress(++done, item))
            break;
        if (!SafetyGuard::isSafe(fs, item.path)) {
            blocked(result, item);
            continue;
        }
        const std::optional<host::FileStatus> status = fs.fileStatus(item.path, false);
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

        std::shared_ptr<CategoryState>& state = states[item.category];
        if (!state)
            state = std::make_shared<CategoryState>(
                CategoryState{CategoryRoots::listed(access, item.category),
                              ScanFilter::forCategory(access, item.category)});
        const QByteArray folder = CategoryRoots::folderHolding(fs, state->folders, item.path);
        if (folder.isEmpty()) {
            refuse(result, item,
                   QStringLiteral("it no longer lies in a folder of %1")
                       .arg(Catalogue::title(item.category)));
            continue;
        }
        if (const std::optional<QString> excluded = state->filter.exclusion(item.path, *status)) {
            refuse(result, item, *excluded);
            continue;
        }
        if (item.category == CleanupCategory::oldDownloads && status->modifiedMs >= cutoffMs) {
            refuse(result, item,
                   QStringLiteral("it changed in the last %1 days").arg(downloadAgeDays));
            continue;
        }
        // What the scan's walk saw inside may have changed since: walk it again.
        const std::vector<host::TreeMeasure> inside =
            fs.measureTrees({item.path}, state->filter.walkRules());
        if (!inside.empty() && inside.front().marked) {
            blocked(result, item);
            continue;
        }

        const bool erasing = item.category == CleanupCategory::trash;
        const host::TrashOutcome outcome =
            erasing ? trash.eraseIn(folder, item.path) : trash.moveToTrash(item.path);
        if (!outcome.ok) {
            leave(result, item, CleanupOutcome::Kind::failed, outcome.reason,
                  itemName(item) + QStringLiteral(": ") + outcome.reason);
            continue;
        }
        qCDebug(lcTrash) << (erasing ? "erased" : "moved") << item.path << outcome.location;
        ++result.deletedCount;
        result.freedBytes += item.size;
        if (erasing) {
            ++result.erasedCount;
            result.erasedBytes += item.size;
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
    // Info files whose entries are gone leave with the cleanup of their can.
    for (const QByteArray& folder : erasedFrom)
        trash.removeOrphanedInfo(folder);
    return result;
}

} // namespace CleanupService
