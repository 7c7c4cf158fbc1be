#pragma once

#include "ScanStore.h"
#include "ScheduleConfig.h"
#include "ScheduleRun.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <optional>

namespace host {
class Alarm;
class ExclusiveLock;
class Notifications;
class RunLocks;
class Settings;
class WallClock;
} // namespace host

// The scheduled cleanup: the settings, when the next run is due, the timer for it, catching up
// a missed run, the unattended run itself and its notification. One instance for the process,
// confined to the main thread.
class ScheduleStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap config READ configMap NOTIFY configChanged)
    Q_PROPERTY(QVariant nextRun READ nextRunValue NOTIFY nextRunChanged)
    Q_PROPERTY(QVariant lastRun READ lastRunValue NOTIFY lastRunChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    // Why the last attempt to run did not run ("" once a run starts).
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    // The settings it keeps its configuration and record in, where it notifies, the clock it
    // plans on (and its alarm) and where the lock that keeps runs apart comes from (not owned;
    // they must outlive the store).
    ScheduleStore(host::Settings& settings, host::Notifications& notifications,
                  host::WallClock& clock, host::RunLocks& locks, QObject* parent = nullptr);
    ~ScheduleStore() override;

    // Published state.
    const ScheduleConfig& config() const { return m_config; }
    const std::optional<QDateTime>& nextRun() const { return m_nextRun; }
    const std::optional<ScheduleRun>& lastRun() const { return m_lastRun; }
    bool isRunning() const { return m_isRunning; }
    const QString& notice() const { return m_notice; }

    // Keeps a weak reference to the scan store that runs scan and clean, then works out the
    // next run (or catches up a missed one).
    Q_INVOKABLE void attach(ScanStore* scanStore);
    // Publishes and saves the settings, then reschedules.
    void applyConfig(const ScheduleConfig& config);
    // The same from the interface. Members that are missing or of the wrong type keep their
    // current value.
    Q_INVOKABLE void applyConfig(const QVariantMap& config);
    // Starts a run on the next turn of the event loop; ignored while one is running.
    Q_INVOKABLE void runNow();
    // Stops the run under way: during its scan nothing is cleaned, during its cleanup nothing
    // more after the item at hand; either way the record says it was stopped.
    Q_INVOKABLE void stopRun();

    // The next due moment after `after` for the current settings, in the system time zone.
    std::optional<QDateTime> computeNextRun(const QDateTime& after) const;

    // The notification of a run: body, and the subtitle ("" when nothing was skipped).
    struct NotificationText {
        QString body;
        QString subtitle;
    };
    static NotificationText notificationText(const ScheduleRun& run);

    // What a process says when another one holds the run lock.
    static QString alreadyRunningText();

    // Choices for the schedule screen: [{rawValue, displayName}] and [{rawValue, shortName}],
    // the weekdays from the first day of the locale's week.
    Q_INVOKABLE QVariantList frequencies() const;
    Q_INVOKABLE QVariantList weekdays() const;

    // Conversions of the records to what the interface reads.
    static QVariantMap toVariantMap(const ScheduleConfig& config);
    static ScheduleConfig fromVariantMap(const QVariantMap& map, ScheduleConfig base);
    static QVariantMap toVariantMap(const ScheduleRun& run);

signals:
    void configChanged();
    void nextRunChanged();
    void lastRunChanged();
    void isRunningChanged();
    void noticeChanged();
    // A run did not start because another process (or store) is running one; nothing was
    // recorded and the timer is armed for the next run.
    void runRefused(const QString& reason);
    // After a run's bookkeeping (`lastRun` is its record); `isRunning` is false by then.
    void runFinished();

private:
    QVariantMap configMap() const { return toVariantMap(m_config); }
    QVariant nextRunValue() const;
    QVariant lastRunValue() const;

    void setNextRun(const std::optional<QDateTime>& nextRun);
    void setRunning(bool running);
    void rescheduleAndCatchUp();
    // Publishes the next run after now and arms the timer for it; no catch-up.
    void armNextRun();
    void setNotice(const QString& notice);
    void runScheduled();
    void finishRun(bool scanStopped);
    // Records the run once its cleanup has ended (or was stopped); nothing for a cancelled one.
    void recordRun(QFuture<CleanupResult> done);
    void record(const CleanupResult& result);
    void postNotification(const ScheduleRun& run);

    host::Settings* m_settings;
    host::Notifications* m_notifications;
    host::WallClock* m_clock;
    host::RunLocks* m_locks;

    ScheduleConfig m_config;
    std::optional<QDateTime> m_nextRun;
    std::optional<ScheduleRun> m_lastRun;
    bool m_isRunning = false;
    QString m_notice;
    // Held from a run's scan to its record, so two processes never run the schedule at once.
    std::unique_ptr<host::ExclusiveLock> m_runLock;
    QPointer<ScanStore> m_scanStore;
    std::unique_ptr<host::Alarm> m_alarm;
    // The scan store of the run whose scan is under way; the wait for the scan belongs to this
    // store, so a destroyed store ends the run.
    QPointer<ScanStore> m_runScanStore;
    // The cleanup of a run, done by the scan store on its worker like any other, and the wait
    // for it.
    QFuture<CleanupResult> m_cleanRun;
    QPointer<QObject> m_cleanContinuation;
    QPointer<ScanStore> m_cleanScanStore;
    bool m_quitting = false;
};
