#pragma once

#include <QObject>

class QDBusServiceWatcher;

namespace host {

// Watches the session bus for the desktop's tray host (the StatusNotifier watcher that panels
// and indicator extensions register). A shell restart makes it vanish and come back; the tray
// icon has to register again then, and the application must not hide its only window while
// there is no tray to bring it back from.
class TrayPresence : public QObject {
    Q_OBJECT

public:
    explicit TrayPresence(QObject* parent = nullptr);

    // The bus name of the tray host.
    static QString serviceName();
    // Whether the tray host is on the bus now (false without a session bus).
    bool isPresent() const;

signals:
    void appeared();
    void vanished();

private:
    QDBusServiceWatcher* m_watcher = nullptr;
};

} // namespace host
