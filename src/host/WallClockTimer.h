#pragma once

#include "WallClock.h"

#include <QDateTime>
#include <QObject>

#include <memory>

class QSocketNotifier;
class QFileSystemWatcher;

namespace host {

// A one-shot timer for a moment on the wall clock rather than after an interval: time spent
// suspended counts, and a clock that is set moves the moment with it. Fires on the thread that
// owns it, never sooner than one second after it was armed.
class WallClockTimer : public QObject, public Alarm {
    Q_OBJECT

public:
    explicit WallClockTimer(QObject* parent = nullptr);
    ~WallClockTimer() override;

    // Arms the timer for `when` (or one second from now if that is later), replacing any
    // earlier arming.
    void start(const QDateTime& when) override;
    void cancel() override;

    bool isActive() const override { return m_active; }
    // The moment the timer is armed for (invalid when it is not armed).
    QDateTime deadline() const;

    // The shortest wait after arming.
    static constexpr qint64 minimumDelayMs = 1000;

signals:
    void timeout();
    // The system clock was set or the system time zone changed: wall-clock moments computed
    // before are stale and should be worked out again. The timer stays armed for its old moment.
    void clockChanged();

private:
    void arm();
    void onReadable();
    void onZoneMaybeChanged();
    void watchZoneFiles();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QFileSystemWatcher* m_zoneWatcher = nullptr;
    QByteArray m_zoneSignature;
    bool m_active = false;
    qint64 m_deadlineMs = 0;       // wall clock, ms since the Unix epoch
    qint64 m_armedMonotonicMs = 0; // CLOCK_MONOTONIC when armed: the floor is counted from it
};

// The system's clock, with alarms that are WallClockTimers.
class LinuxWallClock final : public WallClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    std::unique_ptr<Alarm> alarm(std::function<void()> fired,
                                 std::function<void()> clockChanged) override;
};

} // namespace host
