#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The one place where the screens turn byte counts and dates into text.
class Format : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Byte counts arrive from QML as double (exact up to 2^53).
    Q_INVOKABLE static QString byteCount(double bytes);
    // Relative phrase ("in 3 hours", "yesterday"); empty for a null or invalid date.
    Q_INVOKABLE static QString relativeDate(const QVariant& date);
    // Short date and time; empty for a null or invalid date.
    Q_INVOKABLE static QString dateTime(const QVariant& date);
    // "1 item", "2 items".
    Q_INVOKABLE static QString itemCount(double count);
};
