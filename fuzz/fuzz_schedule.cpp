// The stored schedule documents (settings and last run) as the program reads them, and every
// way the program shows what it read: a stored document is outside text, edited or damaged by
// anyone, and its numbers reach arithmetic in the formatters.
#include "CleanupWords.h"
#include "ScheduleConfig.h"
#include "ScheduleRun.h"
#include "ScheduleStore.h"

#include "Formatting.h"

#include <QDateTime>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void showConfig(const QByteArray& document)
{
    const std::optional<ScheduleConfig> config = ScheduleConfig::fromJson(document);
    if (!config)
        return;
    // What was read is written back the same way.
    check(ScheduleConfig::fromJson(config->toJson()) == config);
    (void)ScheduleStore::toVariantMap(*config);
    const QDateTime after(QDate(2026, 3, 8), QTime(1, 59), Qt::UTC);
    ScheduleConfig on = *config;
    on.enabled = true;
    if (const auto next = computeNextRun(on, after))
        check(*next > after);
}

void showRun(const QByteArray& document)
{
    const std::optional<ScheduleRun> run = ScheduleRun::fromJson(document);
    if (!run)
        return;
    check(ScheduleRun::fromJson(run->toJson()) == run);
    (void)ScheduleStore::notificationText(*run);
    (void)ScheduleStore::toVariantMap(*run);
    const CleanupTotals totals = CleanupTotals::of(*run);
    check(!CleanupWords::summaryLines(totals).isEmpty());
    (void)CleanupWords::figures(totals);
    (void)CleanupWords::lastRunLine(totals);
    (void)CleanupWords::supportText(totals);
    const QDateTime now(QDate(2026, 7, 4), QTime(12, 0), Qt::UTC);
    (void)formatting::dateTime(run->dateTime());
    (void)formatting::relativeDate(run->dateTime(), now);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray document(reinterpret_cast<const char*>(data), qsizetype(size));
    showConfig(document);
    showRun(document);
    return 0;
}
