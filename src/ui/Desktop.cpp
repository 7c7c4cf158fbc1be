#include "Desktop.h"

#include "DesktopServices.h"

#include <QQmlEngine>
#include <QUrl>

Desktop* Desktop::of(QQmlEngine& engine)
{
    // The type exists once the engine has imported the module.
    const int type = qmlTypeId("Dustoria", 1, 0, "Desktop");
    return type < 0 ? nullptr : engine.singletonInstance<Desktop*>(type);
}

void Desktop::openUrl(const QString& url) const
{
    if (m_services)
        m_services->openUrl(QUrl(url, QUrl::StrictMode));
}

void Desktop::reveal(const QByteArray& rawPath) const
{
    if (m_services)
        m_services->reveal(rawPath);
}

void Desktop::copyText(const QString& text) const
{
    if (m_services)
        m_services->copyText(text);
}
