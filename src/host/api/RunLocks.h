#pragma once

#include <QString>

#include <memory>

namespace host {

// A lock that one holder has at a time, across processes, taken once without waiting. It is
// let go when the object is destroyed, or when the process ends, however it ends.
class ExclusiveLock {
public:
    enum class State {
        acquired,    // ours until destroyed
        held,        // someone else holds it (another process, or another lock object)
        unavailable, // it could not be taken at all; error() says why
    };

    virtual ~ExclusiveLock() = default;

    virtual State state() const = 0;
    virtual QString error() const = 0;
};

// Where the locks of work done once at a time come from.
class RunLocks {
public:
    virtual ~RunLocks() = default;

    // An attempt at the lock of scheduled runs: every process that runs the schedule asks for
    // the same one.
    virtual std::unique_ptr<ExclusiveLock> scheduledRun() = 0;
};

} // namespace host
