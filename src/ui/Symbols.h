#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Maps the system symbol names the screens use ("trash.fill", ...) to ligatures of the
// "Material Icons" font, which draws a glyph from its name.
class Symbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The font family the ligatures belong to.
    Q_INVOKABLE static QString fontFamily() { return QStringLiteral("Material Icons"); }
    // The ligature for a symbol name; an unknown name draws a visible question mark.
    Q_INVOKABLE static QString glyph(const QString& name);
    Q_INVOKABLE static bool contains(const QString& name);

    static const QHash<QString, QString>& table();
};
