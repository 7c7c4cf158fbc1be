#include "LinuxDesktopServices.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDesktopServices>
#include <QGuiApplication>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// Read() wraps the value in one variant more than the setting itself has (older portals in two).
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

LinuxDesktopServices::LinuxDesktopServices() = default;
LinuxDesktopServices::~LinuxDesktopServices() = default;

DesktopServices::ColorScheme LinuxDesktopServices::schemeOf(const QVariant& portalValue)
{
    const QVariant value = unwrapped(portalValue);
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    if (!ok || value.metaType() == QMetaType::fromType<QString>())
        return ColorScheme::noPreference;
    return scheme == 1   ? ColorScheme::dark
           : scheme == 2 ? ColorScheme::light
                         : ColorScheme::noPreference;
}

void LinuxDesktopServices::SchemeWatch::settingChanged(const QString& space, const QString& key,
                                                       const QDBusVariant& value)
{
    if (space == appearance && key == colorSchemeKey && changed)
        changed(schemeOf(value.variant()));
}

void LinuxDesktopServices::watchColorScheme(std::function<void(ColorScheme)> changed)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!changed || !bus.isConnected())
        return;
    m_schemeWatch = std::make_unique<SchemeWatch>();
    m_schemeWatch->changed = changed;
    // The slot is named by its signature: its argument types must be known by name first.
    qRegisterMetaType<QDBusVariant>();
    // Matched by path and interface, not by the portal's name: a match on a name waits for
    // its owner to be looked up and drops a change that comes first.
    bus.connect(QString(), portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                m_schemeWatch.get(), SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    read << appearance << colorSchemeKey;
    // Without a portal (or an older one without the key) the caller keeps its own default.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 5000), m_schemeWatch.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, changed] {
        const QDBusMessage reply = watcher->reply();
        if (!watcher->isError() && !reply.arguments().isEmpty())
            changed(schemeOf(reply.arguments().constFirst()));
        watcher->deleteLater();
    });
}

void LinuxDesktopServices::openUrl(const QUrl& url)
{
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void LinuxDesktopServices::reveal(const QByteArray& path, std::function<void(bool shown)> done)
{
    if (!done)
        done = [](bool) {};
    if (path.isEmpty()) {
        done(false);
        return;
    }
    const QString uri = QString::fromLatin1(fileUrl(path).toEncoded());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{uri} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a file manager on the bus, open the containing folder instead.
    const QByteArray parent = path.left(qMax<qsizetype>(1, path.lastIndexOf('/')));
    auto openFolder = [parent] { return QDesktopServices::openUrl(fileUrl(parent)); };
    if (!bus.isConnected()) {
        done(openFolder());
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, openFolder, done] {
                         done(!watcher->isError() || openFolder());
                         watcher->deleteLater();
                     });
}

void LinuxDesktopServices::copyText(const QString& text)
{
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}
