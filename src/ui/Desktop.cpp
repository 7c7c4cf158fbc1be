#include "Desktop.h"

#include "DesktopServices.h"

#include <QFile>
#include <QPointer>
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

void Desktop::reveal(const QByteArray& rawPath)
{
    if (!m_services)
        return;
    const QString name = QFile::decodeName(rawPath.mid(rawPath.lastIndexOf('/') + 1));
    m_services->reveal(rawPath, [self = QPointer<Desktop>(this), name](bool shown) {
        if (!shown && self)
            emit self->revealFailed(QStringLiteral("No file manager could show \u201c%1\u201d.")
                                        .arg(name));
    });
}

void Desktop::copyText(const QString& text) const
{
    if (m_services)
        m_services->copyText(text);
}
