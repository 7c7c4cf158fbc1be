#pragma once

#include "RunLocks.h"
#include "WallClock.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <memory>

// A wall clock that stands still until told, with alarms that go off only when a test fires
// them: schedules can be driven without waiting for real time.
class FakeWallClock final : public host::WallClock {
public:
    class FakeAlarm final : public host::Alarm {
    public:
        FakeAlarm(FakeWallClock& clock, std::function<void()> fired,
                  std::function<void()> clockChanged)
            : m_clock(&clock), m_fired(std::move(fired)), m_clockChanged(std::move(clockChanged))
        {
            m_clock->m_alarms.append(this);
        }
        ~FakeAlarm() override { m_clock->m_alarms.removeOne(this); }

        void start(const QDateTime& when) override
        {
            deadline = when;
            ++starts;
        }
        void cancel() override { deadline = {}; }
        bool isActive() const override { return deadline.isValid(); }

        // Goes off as the real one does: once, disarmed first.
        void fire()
        {
            deadline = {};
            m_fired();
        }
        void clockChanged() { m_clockChanged(); }

        // The armed moment (invalid when not armed), and how many times it was armed.
        QDateTime deadline;
        int starts = 0;

    private:
        FakeWallClock* m_clock;
        std::function<void()> m_fired;
        std::function<void()> m_clockChanged;
    };

    // Reads the real time until set.
    QDateTime now() const override
    {
        return m_now.isValid() ? m_now : QDateTime::currentDateTimeUtc();
    }
    void setNow(const QDateTime& now) { m_now = now.toUTC(); }

    std::unique_ptr<host::Alarm> alarm(std::function<void()> fired,
                                       std::function<void()> clockChanged) override
    {
        return std::make_unique<FakeAlarm>(*this, std::move(fired), std::move(clockChanged));
    }

    // The alarm made last that still exists (nullptr when none does).
    FakeAlarm* lastAlarm() const { return m_alarms.isEmpty() ? nullptr : m_alarms.last(); }

    // Moves the clock to the alarm's moment and fires it, as the real one would go off.
    void reach(FakeAlarm& alarm)
    {
        setNow(alarm.deadline);
        alarm.fire();
    }

private:
    QDateTime m_now;
    QList<FakeAlarm*> m_alarms;
};

// Run locks whose state a test sets: free, or held elsewhere.
class FakeRunLocks final : public host::RunLocks {
public:
    class Lock final : public host::ExclusiveLock {
    public:
        Lock(FakeRunLocks& locks, State state) : m_locks(&locks), m_state(state)
        {
            if (m_state == State::acquired)
                ++m_locks->holders;
        }
        ~Lock() override
        {
            if (m_state == State::acquired)
                --m_locks->holders;
        }
        State state() const override { return m_state; }
        QString error() const override
        {
            return m_state == State::unavailable ? QStringLiteral("no lock here") : QString();
        }

    private:
        FakeRunLocks* m_locks;
        State m_state;
    };

    std::unique_ptr<host::ExclusiveLock> scheduledRun() override
    {
        ++attempts;
        // Like the real one, a second holder in the same process finds it held.
        const auto state = heldElsewhere || holders > 0 ? Lock::State::held : whenFree;
        return std::make_unique<Lock>(*this, state);
    }

    // Someone else holds the lock.
    bool heldElsewhere = false;
    // What an attempt on a free lock gets (acquired, or unavailable for a lock file that
    // cannot be made).
    host::ExclusiveLock::State whenFree = host::ExclusiveLock::State::acquired;
    // Attempts so far, and how many holders there are now.
    int attempts = 0;
    int holders = 0;
};
