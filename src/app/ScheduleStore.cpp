#include "ScheduleStore.h"

#include "CleanupCategory.h"
#include "CleanupService.h"
#include "CleanupWords.h"
#include "Futures.h"
#include "Notifications.h"
#include "RunLocks.h"
#include "ScanStore.h"
#include "Settings.h"
#include "WallClock.h"

#include <QLocale>
#include <QLoggingCategory>

#include <algorithm>
#include <climits>
#include <cmath>

Q_LOGGING_CATEGORY(lcSchedule, "dustoria.schedule", QtWarningMsg)

ScheduleStore::ScheduleStore(host::Settings& settings, host::Notifications& notifications,
                             host::WallClock& clock, host::RunLocks& locks, QObject* parent)
    : QObject(parent), m_settings(&settings), m_notifications(&notifications), m_clock(&clock),
      m_locks(&locks)
{
    m_config = ScheduleConfig::load(*m_settings);
    m_lastRun = ScheduleRun::load(*m_settings);
    m_alarm = m_clock->alarm([this] { runScheduled(); },
                             [this] {
                                 // A moment worked out under the old clock or zone is stale.
                                 // Nothing to re-plan when no alarm is armed (disabled, or a
                                 // run is under way and reschedules when it ends).
                                 if (m_alarm->isActive())
                                     rescheduleAndCatchUp();
                             });
}

ScheduleStore::~ScheduleStore()
{
    // Quitting during a run's cleanup: it stops after the item at hand and what was done is
    // recorded.
    if (m_cleanContinuation && m_cleanScanStore) {
        delete m_cleanContinuation;
        m_quitting = true;
        m_cleanScanStore->stopCleaning();
        recordRun(m_cleanRun);
    }
}

void ScheduleStore::attach(ScanStore* scanStore)
{
    m_scanStore = scanStore;
    rescheduleAndCatchUp();
}

void ScheduleStore::applyConfig(const ScheduleConfig& config)
{
    if (config != m_config) {
        m_config = config;
        emit configChanged();
    }
    m_config.save(*m_settings);
    rescheduleAndCatchUp();
}

void ScheduleStore::applyConfig(const QVariantMap& config)
{
    applyConfig(fromVariantMap(config, m_config));
}

void ScheduleStore::runNow()
{
    QMetaObject::invokeMethod(this, &ScheduleStore::runScheduled, Qt::QueuedConnection);
}

void ScheduleStore::stopRun()
{
    if (m_runScanStore)
        m_runScanStore->stopScan();
    else if (m_cleanScanStore)
        m_cleanScanStore->stopCleanup();
}

std::optional<QDateTime> ScheduleStore::computeNextRun(const QDateTime& after) const
{
    return ::computeNextRun(m_config, after);
}

void ScheduleStore::setNextRun(const std::optional<QDateTime>& nextRun)
{
    if (nextRun == m_nextRun)
        return;
    m_nextRun = nextRun;
    emit nextRunChanged();
}

void ScheduleStore::setRunning(bool running)
{
    if (running == m_isRunning)
        return;
    m_isRunning = running;
    emit isRunningChanged();
}

void ScheduleStore::rescheduleAndCatchUp()
{
    m_alarm->cancel();
    if (!m_config.enabled) {
        setNextRun(std::nullopt);
        return;
    }
    const QDateTime now = m_clock->now();
    if (m_lastRun) {
        const double elapsed = ScheduleRun::referenceSeconds(now) - m_lastRun->date;
        const double period = m_config.frequency == ScheduleFrequency::daily ? 86'400 : 604'800;
        if (elapsed >= period) {
            qCInfo(lcSchedule) << "a run was missed; running now";
            // The run reschedules when it ends, by then with a fresh last run.
            QMetaObject::invokeMethod(this, &ScheduleStore::runScheduled, Qt::QueuedConnection);
            return;
        }
    }
    armNextRun();
}

void ScheduleStore::armNextRun()
{
    m_alarm->cancel();
    if (!m_config.enabled) {
        setNextRun(std::nullopt);
        return;
    }
    setNextRun(computeNextRun(m_clock->now()));
    if (m_nextRun)
        m_alarm->start(*m_nextRun);
}

void ScheduleStore::setNotice(const QString& notice)
{
    if (notice == m_notice)
        return;
    m_notice = notice;
    emit noticeChanged();
}

QString ScheduleStore::alreadyRunningText()
{
    return QStringLiteral("A scheduled cleanup is already running");
}

void ScheduleStore::runScheduled()
{
    if (!m_scanStore)
        return;
    if (m_isRunning)
        return;
    // Another process may be running the schedule (a second copy of the program, or the
    // command line beside the window). If it is, this one does not: no run, no record, and
    // the timer waits for the next moment (a catch-up would only find the lock held again).
    std::unique_ptr<host::ExclusiveLock> lock = m_locks->scheduledRun();
    if (lock->state() == host::ExclusiveLock::State::held) {
        qCInfo(lcSchedule) << "not run: another process is running the schedule";
        setNotice(alreadyRunningText());
        armNextRun();
        emit runRefused(alreadyRunningText());
        return;
    }
    // A lock file that cannot be made (a read-only home) leaves nothing to coordinate with;
    // the run goes ahead as it would without one.
    m_runLock = std::move(lock);
    setNotice({});
    setRunning(true);
    m_runScanStore = m_scanStore;

    // The scan runs off the main thread; the interface stays live while it is awaited.
    futures::then(this, m_runScanStore->scanAll(),
                  [this](const QFuture<void>& scan) { finishRun(scan.isCanceled()); });
}

void ScheduleStore::finishRun(bool scanStopped)
{
    ScanStore* scanStore = m_runScanStore.data();
    m_runScanStore.clear();
    if (!scanStore) {
        // The scan state went away during the scan (the application is ending): nothing to
        // clean and nothing to record.
        m_runLock.reset();
        setRunning(false);
        return;
    }
    if (scanStopped) {
        // The categories the scan did not get to hold an older scan's items: a run cleans
        // only what it has just looked at, and a stopped run cleans nothing at all.
        CleanupResult nothing;
        nothing.stopped = true;
        record(nothing);
        return;
    }

    // Every item of each included category, selected or not: the user chose the categories,
    // not the items. Items left in place leave the lists too (the categories are emptied).
    QList<ScanItem> items;
    QList<CleanupCategory> included;
    // The categories the scan went through, no others.
    for (CleanupCategory category : Catalogue::shown(scanStore->hostAccess().profile)) {
        if (!m_config.includedCategories.contains(Catalogue::title(category)))
            continue;
        included.append(category);
        items.append(scanStore->items(category));
    }
    m_cleanScanStore = scanStore;
    m_cleanRun = scanStore->clean(items, included, false, CleanupJournal::Origin::schedule);
    m_cleanContinuation = futures::then(
        this, m_cleanRun, [this](const QFuture<CleanupResult>& done) { recordRun(done); });
}

void ScheduleStore::recordRun(QFuture<CleanupResult> done)
{
    m_cleanContinuation.clear();
    m_cleanRun = {};
    m_cleanScanStore.clear();
    if (done.isCanceled() || done.resultCount() == 0) {
        // Cancelled while it waited (the application is ending): nothing was done to record.
        m_runLock.reset();
        setRunning(false);
        return;
    }
    record(done.result());
}

void ScheduleStore::record(const CleanupResult& result)
{
    m_lastRun = ScheduleRun::make(result, result.errors.size());
    // Dated on the clock the schedule is planned on, which the catch-up compares it with.
    m_lastRun->date = ScheduleRun::referenceSeconds(m_clock->now());
    qCInfo(lcSchedule) << (result.stopped ? "run stopped:" : "run done:") << result.deletedCount
                       << "items," << result.freedBytes << "bytes," << result.errors.size()
                       << "left in place";
    emit lastRunChanged();
    m_lastRun->save(*m_settings);
    // The record is written: another process may run from here on.
    m_runLock.reset();
    postNotification(*m_lastRun);
    if (!m_quitting)
        rescheduleAndCatchUp();
    setRunning(false);
    emit runFinished();
}

ScheduleStore::NotificationText ScheduleStore::notificationText(const ScheduleRun& run)
{
    NotificationText text;
    text.body = CleanupWords::summaryLines(CleanupTotals::of(run)).join(QLatin1Char('\n'));
    text.subtitle = CleanupWords::skippedText(run.errorCount);
    if (run.stopped.value_or(false))
        text.subtitle = text.subtitle.isEmpty() ? QStringLiteral("Stopped")
                                                : QStringLiteral("Stopped \u2022 ") + text.subtitle;
    return text;
}

void ScheduleStore::postNotification(const ScheduleRun& run)
{
    const NotificationText text = notificationText(run);
    m_notifications->post(QStringLiteral("Dustoria"), text.body, text.subtitle);
}

QVariant ScheduleStore::nextRunValue() const
{
    return m_nextRun ? QVariant(m_nextRun->toLocalTime()) : QVariant();
}

QVariant ScheduleStore::lastRunValue() const
{
    return m_lastRun ? QVariant(toVariantMap(*m_lastRun)) : QVariant();
}

QVariantList ScheduleStore::frequencies() const
{
    QVariantList list;
    for (ScheduleFrequency f : Schedule::allFrequencies()) {
        list.append(QVariantMap{{QStringLiteral("rawValue"), Schedule::rawValue(f)},
                                {QStringLiteral("displayName"), Schedule::displayName(f)}});
    }
    return list;
}

QVariantList ScheduleStore::weekdays() const
{
    QVariantList list;
    for (Weekday d : Schedule::weekdaysInWeekOrder(QLocale())) {
        list.append(QVariantMap{{QStringLiteral("rawValue"), int(d)},
                                {QStringLiteral("shortName"), Schedule::shortName(d)}});
    }
    return list;
}

namespace {
int toInt(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}
} // namespace

QVariantMap ScheduleStore::toVariantMap(const ScheduleConfig& config)
{
    QStringList names(config.includedCategories.begin(), config.includedCategories.end());
    names.sort();
    return {
        {QStringLiteral("enabled"), config.enabled},
        {QStringLiteral("frequency"), Schedule::rawValue(config.frequency)},
        // Out-of-range values are kept as they are; int is wide enough for anything a screen
        // can show, and the screen never sees more than that.
        {QStringLiteral("hour"), toInt(config.hour)},
        {QStringLiteral("minute"), toInt(config.minute)},
        {QStringLiteral("weekday"), toInt(config.weekday)},
        {QStringLiteral("includedCategories"), names},
    };
}

ScheduleConfig ScheduleStore::fromVariantMap(const QVariantMap& map, ScheduleConfig base)
{
    const auto number = [&map](const char* key, std::int64_t& into) {
        const QVariant v = map.value(QLatin1String(key));
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Double: {
            // Whole numbers only; QML hands every number over as a double.
            const double d = v.toDouble();
            if (d == std::trunc(d) && std::abs(d) < 9.0e18)
                into = std::int64_t(d);
            break;
        }
        default:
            break;
        }
    };
    if (const QVariant v = map.value(QStringLiteral("enabled")); v.typeId() == QMetaType::Bool)
        base.enabled = v.toBool();
    if (const auto f =
            Schedule::frequencyFromRawValue(map.value(QStringLiteral("frequency")).toString()))
        base.frequency = *f;
    number("hour", base.hour);
    number("minute", base.minute);
    number("weekday", base.weekday);
    if (map.contains(QStringLiteral("includedCategories"))) {
        const QVariant v = map.value(QStringLiteral("includedCategories"));
        if (v.canConvert<QStringList>()) {
            const QStringList names = v.toStringList();
            base.includedCategories = QSet<QString>(names.begin(), names.end());
        }
    }
    return base;
}

QVariantMap ScheduleStore::toVariantMap(const ScheduleRun& run)
{
    const CleanupTotals totals = CleanupTotals::of(run);
    QVariantList figures;
    for (const CleanupWords::Figure& figure : CleanupWords::figures(totals))
        figures.append(QVariantMap{{QStringLiteral("kind"), figure.kind},
                                   {QStringLiteral("label"), figure.label},
                                   {QStringLiteral("value"), figure.value}});
    return {
        {QStringLiteral("id"), run.idText()},
        {QStringLiteral("date"), run.dateTime().toLocalTime()},
        {QStringLiteral("freedBytes"), double(run.freedBytes)},
        {QStringLiteral("deletedCount"), double(run.deletedCount)},
        {QStringLiteral("errorCount"), double(run.errorCount)},
        {QStringLiteral("stopped"), run.stopped.value_or(false)},
        {QStringLiteral("movedCount"), double(totals.movedCount)},
        {QStringLiteral("movedBytes"), double(totals.movedBytes)},
        {QStringLiteral("erasedCount"), double(totals.erasedCount)},
        {QStringLiteral("erasedBytes"), double(totals.erasedBytes)},
        {QStringLiteral("summary"), CleanupWords::summaryLines(totals).join(QLatin1Char('\n'))},
        {QStringLiteral("figures"), figures},
    };
}
