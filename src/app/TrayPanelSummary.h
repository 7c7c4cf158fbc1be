#pragma once

#include "CleanupCategory.h"
#include "ScanItem.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

// What the tray panel derives from the scan and schedule state. Pure functions over plain
// values, so every rule can be checked without a window; the panel recomputes them on every
// change the stores publish and keeps nothing.
namespace TrayPanelSummary {

// Selected bytes over found bytes, 0 when nothing was found, never above 1 and never below 0.
double gaugeProgress(std::int64_t foundBytes, std::int64_t selectedBytes);

// The status line under the panel's title; the first rule that applies wins:
// the category being scanned, then the last scheduled run, then "nothing scanned yet", then
// "ready".
QString subtitle(bool isScanning, std::optional<CleanupCategory> scanningCategory,
                 const std::optional<QDateTime>& lastRunDate, bool hasEntries,
                 const QDateTime& now = QDateTime::currentDateTime());

// "12 of 40": plain decimal integers, no grouping.
QString itemsText(std::int64_t selectedCount, std::int64_t totalCount);

// The first line of the schedule strip: "Next " and the relative date when the schedule is on
// and a next run is known, otherwise "Schedule paused".
QString scheduleLine(bool enabled, const std::optional<QDateTime>& nextRun,
                     const QDateTime& now = QDateTime::currentDateTime());

// The strip is shown while the schedule is on or once a run has been recorded.
bool showScheduleStrip(bool enabled, bool hasLastRun);

// The placeholder for byte readouts before anything was scanned (U+2014).
inline constexpr QChar noValue = QChar(0x2014);

} // namespace TrayPanelSummary
