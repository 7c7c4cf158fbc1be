#pragma once

#include "Notifications.h"

#include <QDBusConnection>
#include <QList>

#include <optional>

class QDBusPendingCallWatcher;

namespace host {

// org.freedesktop.Notifications on the session bus. The subtitle becomes the body's second
// line, since the protocol has no subtitle.
class DBusNotifications final : public Notifications {
public:
    // The session bus, connected on the first post (a process that never notifies never
    // touches the bus).
    DBusNotifications();
    explicit DBusNotifications(const QDBusConnection& connection);
    ~DBusNotifications() override;

    void post(const QString& title, const QString& body, const QString& subtitle) override;
    void flush(int timeoutMs) override;

private:
    std::optional<QDBusConnection> m_connection;
    QList<QDBusPendingCallWatcher*> m_pending;
};

} // namespace host
