#include "DBusNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVariantMap>

namespace host {

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

DBusNotifications::DBusNotifications() = default;

DBusNotifications::DBusNotifications(const QDBusConnection& connection) : m_connection(connection)
{
}

DBusNotifications::~DBusNotifications()
{
    qDeleteAll(m_pending);
}

void DBusNotifications::post(const QString& title, const QString& body, const QString& subtitle)
{
    if (!m_connection)
        m_connection = QDBusConnection::sessionBus();
    if (!m_connection->isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    const QString text = subtitle.isEmpty() ? body : body + QLatin1Char('\n') + subtitle;
    // The sound-naming spec's event for a new message: what desktops play by default.
    const QVariantMap hints{{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}};
    call << QStringLiteral("Dustoria")     // app_name
         << uint(0)                        // replaces_id: always a new notification
         << QString()                      // app_icon
         << title << text << QStringList() // no actions
         << hints << int(-1);              // the server's default timeout
    auto* watcher = new QDBusPendingCallWatcher(m_connection->asyncCall(call));
    m_pending.append(watcher);
    // A missing service or a refusal is not reported: the run it tells about is already done.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [this, watcher] {
        m_pending.removeOne(watcher);
        watcher->deleteLater();
    });
}

void DBusNotifications::flush(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_pending.isEmpty() && !deadline.hasExpired()) {
        QEventLoop loop;
        QObject::connect(m_pending.first(), &QDBusPendingCallWatcher::finished, &loop,
                         &QEventLoop::quit, Qt::QueuedConnection);
        QTimer::singleShot(int(qMax<qint64>(1, deadline.remainingTime())), &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace host
