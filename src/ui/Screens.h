#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Which screens this build of the module carries, so the root layout can load a screen only
// when its file is part of the module.
class Screens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // True when "<name>.qml" is a file of the Dustoria module.
    Q_INVOKABLE static bool exists(const QString& name);
    // The resource URL of "<name>.qml" (whether or not it exists).
    Q_INVOKABLE static QString url(const QString& name);
};
