/*
 * QFile needs the ":" form of the module path and QML loading the "qrc:" form.
 */
#include "Screens.h"

#include <QFile>

bool Screens::exists(const QString& name)
{
    return QFile::exists(QStringLiteral(":/qt/qml/Dustoria/%1.qml").arg(name));
}

QString Screens::url(const QString& name)
{
    return QStringLiteral("qrc:/qt/qml/Dustoria/%1.qml").arg(name);
}
