#include "CleanupService.h"

#include "SafetyGuard.h"
#include "Trash.h"

#include <QFile>

namespace CleanupService {

CleanupResult clean(const QList<ScanItem>& items)
{
    CleanupResult result;
    if (items.isEmpty())
        return result;
    host::Trash& trash = host::trash();
    for (const ScanItem& item : items) {
        if (!SafetyGuard::isSafe(item.path)) {
            result.errors.append(QStringLiteral("BLOCKED by SafetyGuard: ") + item.displayPath());
            result.outcomes.append({item.path, CleanupOutcome::Kind::refused, item.size,
                                    QStringLiteral("BLOCKED by SafetyGuard")});
            continue;
        }
        // Moving something that already lies in a trash can to the Trash would free nothing
        // while counting its bytes as freed; emptying it is what choosing it meant.
        const bool erasing = trash.isInTrash(item.path);
        const host::TrashOutcome outcome =
            erasing ? trash.erase(item.path) : trash.moveToTrash(item.path);
        if (outcome.ok) {
            ++result.deletedCount;
            result.freedBytes += item.size;
            if (erasing) {
                ++result.erasedCount;
                result.erasedBytes += item.size;
            } else {
                ++result.movedCount;
                result.movedBytes += item.size;
            }
            result.outcomes.append({item.path,
                                    erasing ? CleanupOutcome::Kind::erased
                                            : CleanupOutcome::Kind::moved,
                                    item.size,
                                    {}});
        } else {
            result.errors.append(QFile::decodeName(item.name()) + QStringLiteral(": ") +
                                 outcome.reason);
            result.outcomes.append(
                {item.path, CleanupOutcome::Kind::failed, item.size, outcome.reason});
        }
    }
    return result;
}

} // namespace CleanupService
