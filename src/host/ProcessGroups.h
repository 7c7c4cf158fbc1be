#pragma once

#include <QtGlobal>

// Process groups, so that a command and everything it starts can be stopped together.
namespace host::processGroups {

enum class GroupSignal { terminate, kill };

// Called in a freshly forked child before it executes its program: makes the child the leader
// of a new session and process group, detached from any controlling terminal (a command that
// tries to prompt on the terminal fails instead of waiting for an answer that never comes).
// Async-signal-safe.
void startNewSession();

// Sends the signal to every process in the group led by `leader`. The caller must know the
// leader has not been reaped yet, so the id cannot belong to someone else. False on failure.
bool signalGroup(qint64 leader, GroupSignal signal);

} // namespace host::processGroups
