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
            continue;
        }
        // Moving something that already lies in a trash can to the Trash would free nothing
        // while counting its bytes as freed; emptying it is what choosing it meant.
        const host::TrashOutcome outcome =
            trash.isInTrash(item.path) ? trash.erase(item.path) : trash.moveToTrash(item.path);
        if (outcome.ok) {
            ++result.deletedCount;
            result.freedBytes += item.size;
        } else {
            result.errors.append(QFile::decodeName(item.name()) + QStringLiteral(": ") +
                                 outcome.reason);
        }
    }
    return result;
}

} // namespace CleanupService
