#pragma once

#include <QProcess>
#include <QtGlobal>

namespace host {

// Process groups, so that a command and everything it starts can be stopped together.
class ProcessGroups {
public:
    enum class Signal { terminate, kill };

    virtual ~ProcessGroups() = default;

    // Sets up `process`, before it starts, so that its child becomes the leader of a new session
    // and process group, detached from any controlling terminal (a command that tries to prompt
    // on the terminal fails instead of waiting for an answer that never comes).
    virtual void startInNewSession(QProcess& process) const = 0;

    // Sends the signal to every process in the group led by `leader`. The caller must know the
    // leader has not been reaped yet, so the id cannot belong to someone else. False on failure.
    virtual bool signalGroup(qint64 leader, Signal signal) const = 0;
};

} // namespace host
