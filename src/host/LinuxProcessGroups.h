#pragma once

#include "ProcessGroups.h"

namespace host {

// setsid() in the forked child, kill() on the negated group id.
class LinuxProcessGroups final : public ProcessGroups {
public:
    void startInNewSession(QProcess& process) const override;
    bool signalGroup(qint64 leader, Signal signal) const override;
};

} // namespace host
