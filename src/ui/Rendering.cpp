#include "Rendering.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

bool Rendering::shaderEffects()
{
    // Chosen here (setGraphicsApi) or by the user's environment, which Qt reads on its own.
    if (QQuickWindow::sceneGraphBackend() == QLatin1String("software"))
        return false;
    for (const char* chosen : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE"}) {
        if (qEnvironmentVariable(chosen).trimmed() == QLatin1String("software"))
            return false;
    }
    return true;
}

bool Rendering::prefersSoftware(const QProcessEnvironment& environment, bool graphicsDevice)
{
    for (const char* chosen : {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "QMLSCENE_DEVICE"}) {
        if (!environment.value(QLatin1String(chosen)).isEmpty())
            return false;
    }
    // Mesa reads this as a boolean: 1, true, y, yes (any case) turn it on.
    const QString software =
        environment.value(QStringLiteral("LIBGL_ALWAYS_SOFTWARE")).trimmed().toLower();
    if (software == QLatin1String("1") || software == QLatin1String("true") ||
        software == QLatin1String("y") || software == QLatin1String("yes"))
        return true;
    return !graphicsDevice;
}

void Rendering::choose(const QProcessEnvironment& environment, bool graphicsDevice)
{
    if (prefersSoftware(environment, graphicsDevice))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
