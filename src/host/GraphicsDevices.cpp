/*
 * Tries the DRM nodes first and NVIDIA's control node last, answering from access() checks alone.
 */
#include "GraphicsDevices.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace host {

namespace {

bool usable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
}

} // namespace

bool hasGraphicsDevice(const QString& devRoot)
{
    const QDir dri(devRoot + QStringLiteral("/dri"));
    // Qt lists device nodes as system entries, so QDir::System is needed here: QDir::Files alone
    // would miss them.
    const QStringList nodes = dri.entryList({QStringLiteral("renderD*"), QStringLiteral("card*")},
                                            QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& node : nodes) {
        if (usable(dri.filePath(node)))
            return true;
    }
    return usable(devRoot + QStringLiteral("/nvidiactl"));
}

} // namespace host
