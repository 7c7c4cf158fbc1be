#include "ProcessGroups.h"

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace host::processGroups {

void startNewSession()
{
    ::setsid();
}

bool signalGroup(qint64 leader, GroupSignal signal)
{
    if (leader <= 1)
        return false;
    return ::kill(-pid_t(leader), signal == GroupSignal::kill ? SIGKILL : SIGTERM) == 0;
}

} // namespace host::processGroups
