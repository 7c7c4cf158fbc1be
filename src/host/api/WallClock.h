#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

namespace host {

// One armed moment on the wall clock (see WallClock::alarm).
class Alarm {
public:
    virtual ~Alarm() = default;

    // Arms the alarm for `when`, replacing any earlier arming. It goes off once.
    virtual void start(const QDateTime& when) = 0;
    virtual void cancel() = 0;
    // Armed and not yet gone off.
    virtual bool isActive() const = 0;
};

// The wall clock that schedules are planned on: what time it is, and alarms for moments on it.
// Unlike an interval timer, an alarm counts time spent suspended and follows a clock that is
// set.
class WallClock {
public:
    virtual ~WallClock() = default;

    virtual QDateTime now() const = 0;
    // A new alarm, not armed, working on the calling thread's event loop. `fired` is called
    // when an armed moment comes; `clockChanged` when the system clock was set or the time zone
    // changed, so that moments worked out before are stale (the alarm stays armed for its old
    // moment). Neither is called once the alarm is destroyed.
    virtual std::unique_ptr<Alarm> alarm(std::function<void()> fired,
                                         std::function<void()> clockChanged) = 0;
};

} // namespace host
