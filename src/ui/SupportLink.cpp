/*
 * A link is a child of its engine, which is how create() finds the one made with settings before
 * it falls back to one without.
 */
#include "SupportLink.h"

#include "Settings.h"

#include <QQmlEngine>
#include <QUrl>

SupportLink::SupportLink(const host::Settings& settings, QQmlEngine& engine)
    : QObject(&engine), m_settings(&settings)
{
}

SupportLink::SupportLink(QQmlEngine* engine) : QObject(engine) {}

SupportLink* SupportLink::create(QQmlEngine* engine, QJSEngine*)
{
    if (auto* made = engine->findChild<SupportLink*>(QString(), Qt::FindDirectChildrenOnly))
        return made;
    return new SupportLink(engine);
}

QString SupportLink::url() const
{
    const QString configured =
        m_settings ? m_settings->text(QStringLiteral("support/url")).value_or(QString())
                   : QString();
    // Strict parsing rejects malformed text instead of repairing it. An unset value gives an
    // invalid URL, so it ends at the default too.
    const QUrl parsed(configured, QUrl::StrictMode);
    if (parsed.isValid() &&
        (parsed.scheme() == QLatin1String("https") || parsed.scheme() == QLatin1String("http")))
        return configured;
    return defaultUrl();
}
