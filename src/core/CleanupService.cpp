#include "CleanupService.h"

namespace CleanupService {

CleanupResult clean(const QList<ScanItem>& items)
{
    // Placeholder until the Trash service lands: nothing is moved.
    CleanupResult result;
    for (const ScanItem& item : items)
        result.errors.append(QString::fromUtf8(item.name()) + QStringLiteral(": not available"));
    return result;
}

} // namespace CleanupService
