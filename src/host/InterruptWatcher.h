#pragma once

#include "Interrupts.h"

#include <QObject>

class QSocketNotifier;

namespace host {

// While one exists, SIGINT and SIGTERM no longer end the process: each emits `interrupted` on
// the watcher's thread (through its event loop) instead, so a command-line run can stop what
// it started before it exits. The previous handlers come back when it is destroyed. One at a
// time.
class InterruptWatcher : public QObject, public Interrupts::Watch {
    Q_OBJECT

public:
    explicit InterruptWatcher(QObject* parent = nullptr);
    ~InterruptWatcher() override;

signals:
    void interrupted();

private:
    QSocketNotifier* m_notifier = nullptr;
};

// Interrupts caught by an InterruptWatcher.
class LinuxInterrupts final : public Interrupts {
public:
    std::unique_ptr<Watch> watch(std::function<void()> interrupted) override
    {
        auto watcher = std::make_unique<InterruptWatcher>();
        QObject::connect(watcher.get(), &InterruptWatcher::interrupted, watcher.get(),
                         std::move(interrupted));
        return watcher;
    }
};

} // namespace host
