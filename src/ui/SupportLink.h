#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The maker's support page: a setting ("support/url" in the application's settings) with a
// default address.
class SupportLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString url READ url CONSTANT)
    // Freed bytes from which the completion overlay shows the support prompt (5 GiB).
    Q_PROPERTY(double threshold READ threshold CONSTANT)

public:
    using QObject::QObject;

    static QString defaultUrl() { return QStringLiteral("https://buymeacoffee.com/dustoria"); }
    // The configured address when it is a valid http(s) URL, else the default.
    static QString url();
    static double threshold() { return 5.0 * 1024 * 1024 * 1024; }
};
