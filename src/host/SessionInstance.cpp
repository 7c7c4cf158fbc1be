/*
 * Makes one process the running instance and passes later launches on to it. claim() tries to own
 * the application id on the session bus; if that fails, it calls Activate on the owner and takes
 * the name over when no reply comes. Without a bus, or when the takeover fails too, a lock file
 * decides. Incoming D-Bus calls end in request(), which queues the callback set through
 * onActivate() or remembers the call until one is set.
 */
#include "SessionInstance.h"

#include "RunLock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDebug>
#include <QFile>
#include <QMetaObject>

namespace host {

namespace {

const QString applicationInterface = QStringLiteral("org.freedesktop.Application");

} // namespace

void ApplicationObject::Activate(const QVariantMap& platformData)
{
    Q_UNUSED(platformData);
    request();
}

void ApplicationObject::Open(const QStringList& uris, const QVariantMap& platformData)
{
    Q_UNUSED(uris);
    Q_UNUSED(platformData);
    request();
}

void ApplicationObject::ActivateAction(const QString& name, const QVariantList& parameter,
                                       const QVariantMap& platformData)
{
    Q_UNUSED(name);
    Q_UNUSED(parameter);
    Q_UNUSED(platformData);
    request();
}

// Requests that arrive before a callback is set collapse into one pending flag, so onActivate()
// runs the callback once for them.
void ApplicationObject::request()
{
    // The caller is answered first; showing the window happens on the next turn of the loop.
    if (activate)
        QMetaObject::invokeMethod(
            this, [this] { activate(); }, Qt::QueuedConnection);
    else
        pending = true;
}

SessionInstance::SessionInstance(const QString& applicationId, QByteArray lockPath)
    : m_id(applicationId), m_lockPath(std::move(lockPath)),
      m_object(std::make_unique<ApplicationObject>())
{
}

SessionInstance::~SessionInstance()
{
    if (m_registered) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(objectPath(m_id));
        if (bus.interface())
            bus.interface()->unregisterService(m_id);
    }
}

QString SessionInstance::objectPath(const QString& applicationId)
{
    // For example, org.example.My-App becomes /org/example/My_App, since object paths allow
    // neither dots nor hyphens.
    QString path = u'/' + applicationId;
    path.replace(u'.', u'/').replace(u'-', u'_');
    return path;
}

AppInstance::Claim SessionInstance::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    if (!names)
        return claimLock();

    const QString path = objectPath(m_id);
    // The object is there before the name, so a launch that finds the name finds the object.
    bus.registerObject(path, m_object.get(), QDBusConnection::ExportAllSlots);
    // DontQueueService makes a taken name fail at once instead of waiting in line;
    // AllowReplacement lets a later launch take the name if this process stops answering.
    QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        names->registerService(m_id, QDBusConnectionInterface::DontQueueService,
                               QDBusConnectionInterface::AllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_registered = true;
        return Claim::first;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(m_id, path, applicationInterface,
                                                       QStringLiteral("Activate"));
    call << QVariantMap();
    const QDBusMessage answer = bus.call(call, QDBus::Block, answerTimeoutMs);
    // An error reply counts as no answer, just like a timeout. After a real reply the exported
    // object is withdrawn, as this process does not own the name.
    if (answer.type() == QDBusMessage::ReplyMessage) {
        bus.unregisterObject(path);
        return Claim::handedOver;
    }

    // The owner does not answer (stopped, hung): this launch takes the name over.
    qWarning().noquote() << "The running Dustoria does not answer (" + answer.errorMessage() +
                                "); this one takes its place.";
    reply = names->registerService(m_id, QDBusConnectionInterface::ReplaceExistingService,
                                   QDBusConnectionInterface::AllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_registered = true;
        return Claim::first;
    }
    // Neither a reply nor the name was obtained, so the object is withdrawn and the lock file
    // decides.
    bus.unregisterObject(path);
    return claimLock();
}

AppInstance::Claim SessionInstance::claimLock()
{
    // Kept in a member because the lock lasts only as long as this object.
    m_lock = std::make_unique<RunLock>(m_lockPath.isEmpty() ? RunLock::instancePath() : m_lockPath);
    switch (m_lock->state()) {
    case ExclusiveLock::State::acquired:
        return Claim::first;
    case ExclusiveLock::State::held:
        m_lock.reset();
        // Unlike with handedOver, the running instance has not been asked to show itself.
        return Claim::alreadyRunning;
    case ExclusiveLock::State::unavailable:
        break;
    }
    // Better two copies than none at all.
    qWarning().noquote() << "Cannot tell whether Dustoria already runs:" << m_lock->error();
    m_lock.reset();
    return Claim::first;
}

void SessionInstance::onActivate(std::function<void()> activate)
{
    m_object->activate = std::move(activate);
    if (m_object->pending && m_object->activate) {
        m_object->pending = false;
        // Queued, so the callback runs from the event loop and not inside onActivate().
        QMetaObject::invokeMethod(
            m_object.get(), [this] { m_object->activate(); }, Qt::QueuedConnection);
    }
}

} // namespace host
