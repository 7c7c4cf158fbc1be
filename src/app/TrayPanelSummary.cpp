/*
 * Turns counts, dates and flags into the panel's texts and gauge fraction. Where several cases
 * exist they are tested in order and the last return is the fallback. The relative dates are
 * measured from the `now` passed in.
 */
#include "TrayPanelSummary.h"

#include "Formatting.h"

#include <algorithm>

namespace TrayPanelSummary {

double gaugeProgress(std::int64_t foundBytes, std::int64_t selectedBytes)
{
    // Also keeps the division below away from zero.
    if (foundBytes <= 0)
        return 0.0;
    // Converted before dividing, since integer division would give 0 for any partial selection: 50
    // of 200 bytes is 0.25.
    const double progress = double(selectedBytes) / double(foundBytes);
    // A negative selected sum cannot come from a scan, but the ring must not draw backwards.
    return std::clamp(progress, 0.0, 1.0);
}

QString subtitle(bool isScanning, std::optional<CleanupCategory> scanningCategory,
                 const std::optional<QDateTime>& lastRunDate, bool hasEntries, const QDateTime& now)
{
    // A scan that has no current category falls through to the rules below.
    if (isScanning && scanningCategory)
        return QStringLiteral("Scanning ") + Catalogue::title(*scanningCategory) + QChar(0x2026);
    if (lastRunDate)
        return QStringLiteral("Last run ") + formatting::relativeDate(*lastRunDate, now);
    if (!hasEntries)
        return QStringLiteral("Click Scan to begin");
    return QStringLiteral("Ready to clean");
}

QString itemsText(std::int64_t selectedCount, std::int64_t totalCount)
{
    return QString::number(selectedCount) + QStringLiteral(" of ") + QString::number(totalCount);
}

QString scheduleLine(bool enabled, const std::optional<QDateTime>& nextRun, const QDateTime& now)
{
    // An invalid date counts as no next run, so it also reads as paused.
    if (enabled && nextRun && nextRun->isValid())
        return QStringLiteral("Next ") + formatting::relativeDate(*nextRun, now);
    return QStringLiteral("Schedule paused");
}

bool showScheduleStrip(bool enabled, bool hasLastRun)
{
    return enabled || hasLastRun;
}

} // namespace TrayPanelSummary
