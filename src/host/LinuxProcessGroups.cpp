#include "LinuxProcessGroups.h"

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace host {

void LinuxProcessGroups::startInNewSession(QProcess& process) const
{
    // Runs in the forked child before it executes its program: async-signal-safe calls only.
    process.setChildProcessModifier([] { ::setsid(); });
}

bool LinuxProcessGroups::signalGroup(qint64 leader, Signal signal) const
{
    if (leader <= 1)
        return false;
    return ::kill(-pid_t(leader), signal == Signal::kill ? SIGKILL : SIGTERM) == 0;
}

} // namespace host
