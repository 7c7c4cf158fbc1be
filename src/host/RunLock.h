#pragma once

#include "RunLocks.h"

#include <QByteArray>
#include <QString>

namespace host {

// An exclusive lock on a file (flock), taken once without waiting and held while the object
// lives. Every process that wants the same work done once takes the same file; the kernel
// drops the lock when the holder ends, however it ends.
// `held` also when another open file of this process holds it (another RunLock).
class RunLock final : public ExclusiveLock {
public:
    explicit RunLock(const QByteArray& path);
    ~RunLock() override;
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    State state() const override { return m_state; }
    QString error() const override { return m_error; }

    // The lock file of scheduled runs: in $XDG_RUNTIME_DIR when that is an absolute path to a
    // folder of the user's that only they may enter, else in the state folder
    // ($XDG_STATE_HOME/Dustoria, or ~/.local/state/Dustoria when that is unset or not absolute),
    // which is made when missing.
    static QByteArray scheduledRunPath();
    // The lock file of the window's one instance when there is no session bus, in the same
    // folder.
    static QByteArray instancePath();

private:
    int m_fd = -1;
    State m_state = State::unavailable;
    QString m_error;
};

// Run locks as files locked with flock, in the folders scheduledRunPath() picks.
class LinuxRunLocks final : public RunLocks {
public:
    std::unique_ptr<ExclusiveLock> scheduledRun() override
    {
        return std::make_unique<RunLock>(RunLock::scheduledRunPath());
    }
};

} // namespace host
