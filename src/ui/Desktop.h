#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The screens' way to hand things to the desktop (see DesktopServices).
class Desktop : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static void openUrl(const QString& url);
    // Takes the item's raw path bytes (the items model's rawPath role).
    Q_INVOKABLE static void reveal(const QByteArray& rawPath);
    Q_INVOKABLE static void copyText(const QString& text);
};
