#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace host {
class Settings;
}

// The maker's support page: a setting ("support/url" in the application's settings) with a
// default address. One per engine: the composition root makes it for its engine with the
// settings; the views of an engine that has none (the Quick tests) get the default address.
class SupportLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString url READ url CONSTANT)
    // Freed bytes from which the completion overlay shows the support prompt (5 GiB).
    Q_PROPERTY(double threshold READ threshold CONSTANT)

public:
    // The link of `engine`'s views, read from `settings` (which must outlive the engine). The
    // engine owns it.
    SupportLink(const host::Settings& settings, QQmlEngine& engine);

    // The engine's link: the one made for it, else one with the default address.
    static SupportLink* create(QQmlEngine* engine, QJSEngine*);

    static QString defaultUrl() { return QStringLiteral("https://buymeacoffee.com/dustoria"); }
    // The configured address when it is a valid http(s) URL, else the default.
    QString url() const;
    static double threshold() { return 5.0 * 1024 * 1024 * 1024; }

private:
    explicit SupportLink(QQmlEngine* engine);

    const host::Settings* m_settings = nullptr;
};
