#pragma once

#include <QObject>

class QSocketNotifier;

namespace host {

// While one exists, SIGINT and SIGTERM no longer end the process: each emits `interrupted` on
// the watcher's thread (through its event loop) instead, so a command-line run can stop what
// it started before it exits. The previous handlers come back when it is destroyed. One at a
// time.
class InterruptWatcher : public QObject {
    Q_OBJECT

public:
    explicit InterruptWatcher(QObject* parent = nullptr);
    ~InterruptWatcher() override;

signals:
    void interrupted();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace host
