/*
 * Turns the tray host's comings and goings on the session bus into the appeared() and vanished()
 * signals. These report changes only; the state at any moment, including at startup, comes from
 * isPresent(), which asks the bus itself.
 */
#include "TrayPresence.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

namespace host {

TrayPresence::TrayPresence(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus no watcher is made and neither signal is ever emitted.
    if (!bus.isConnected())
        return;
    m_watcher = new QDBusServiceWatcher(serviceName(), bus,
                                        QDBusServiceWatcher::WatchForRegistration |
                                            QDBusServiceWatcher::WatchForUnregistration,
                                        this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayPresence::appeared);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &TrayPresence::vanished);
}

QString TrayPresence::serviceName()
{
    return QStringLiteral("org.kde.StatusNotifierWatcher");
}

bool TrayPresence::isPresent() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A failed query yields a default value, false, so an error reads as no tray.
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(serviceName()).value();
}

} // namespace host
