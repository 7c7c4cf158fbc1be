/*
 * Passes the screens' requests on to a DesktopServices object and answers whether the desktop is
 * dark. The colour scheme arrives through the callback registered in setServices and is kept in
 * m_scheme; while that is 0 the application's palette decides instead, and eventFilter watches for
 * its changes. Callbacks hold the object through a QPointer, so one that arrives after its
 * destruction does nothing.
 */
#include "Desktop.h"

#include "DesktopServices.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

Desktop* Desktop::of(QQmlEngine& engine)
{
    // The type exists once the engine has imported the module.
    const int type = qmlTypeId("Dustoria", 1, 0, "Desktop");
    return type < 0 ? nullptr : engine.singletonInstance<Desktop*>(type);
}

Desktop::Desktop(QObject* parent) : QObject(parent)
{
    // A platform theme that follows the desktop (GTK's, KDE's) says it through the palette.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool Desktop::eventFilter(QObject* watched, QEvent* event)
{
    // The palette counts only while no scheme is told, so its changes are announced only then.
    if (watched == QCoreApplication::instance() &&
        event->type() == QEvent::ApplicationPaletteChange && m_scheme == 0)
        emit darkSchemeChanged();
    return QObject::eventFilter(watched, event);
}

void Desktop::setServices(DesktopServices* services)
{
    m_services = services;
    if (!services)
        return;
    services->watchColorScheme([self = QPointer<Desktop>(this)](DesktopServices::ColorScheme s) {
        if (!self)
            return;
        // The answers are compared, not the schemes: going from no preference to dark over an
        // already dark palette emits nothing.
        const bool wasDark = self->darkScheme();
        self->m_scheme = static_cast<int>(s);
        if (self->darkScheme() != wasDark)
            emit self->darkSchemeChanged();
    });
}

bool Desktop::darkScheme() const
{
    switch (static_cast<DesktopServices::ColorScheme>(m_scheme)) {
    case DesktopServices::ColorScheme::dark:
        return true;
    case DesktopServices::ColorScheme::light:
        return false;
    case DesktopServices::ColorScheme::noPreference:
        break;
    }
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void Desktop::openUrl(const QString& url) const
{
    if (m_services)
        m_services->openUrl(QUrl(url, QUrl::StrictMode));
}

void Desktop::reveal(const QByteArray& rawPath)
{
    if (!m_services)
        return;
    // The name is cut from the raw bytes before decoding: "/home/a/b.txt" gives "b.txt", and a
    // path without a slash is kept whole, since -1 + 1 is 0.
    const QString name = QFile::decodeName(rawPath.mid(rawPath.lastIndexOf('/') + 1));
    m_services->reveal(rawPath, [self = QPointer<Desktop>(this), name](bool shown) {
        if (!shown && self)
            emit self->revealFailed(
                QStringLiteral("No file manager could show \u201c%1\u201d.").arg(name));
    });
}

void Desktop::copyText(const QString& text) const
{
    if (m_services)
        m_services->copyText(text);
}
