#include "SupportLink.h"

#include <QSettings>
#include <QUrl>

QString SupportLink::url()
{
    const QString configured = QSettings().value(QStringLiteral("support/url")).toString();
    const QUrl parsed(configured, QUrl::StrictMode);
    if (parsed.isValid() &&
        (parsed.scheme() == QLatin1String("https") || parsed.scheme() == QLatin1String("http")))
        return configured;
    return defaultUrl();
}
