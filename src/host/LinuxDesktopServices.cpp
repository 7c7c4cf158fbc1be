#include "LinuxDesktopServices.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QGuiApplication>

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
