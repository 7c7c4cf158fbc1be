#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>

#include <optional>

class QDBusPendingCallWatcher;

namespace host {

// User notifications ("toasts") of the desktop.
class Notifications {
public:
    virtual ~Notifications() = default;

    // Shows a notification with the default sound. `subtitle` may be empty. Returns at once;
    // a desktop without a notification service drops it silently.
    virtual void post(const QString& title, const QString& body, const QString& subtitle) = 0;
    // Waits up to `timeoutMs` for posted notifications to reach the service; a short-lived
    // process calls it before it exits.
    virtual void flush(int timeoutMs) { Q_UNUSED(timeoutMs); }
};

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
