#include "Executable.h"

#include <QFileInfo>

namespace host {

QString executableDirectory()
{
    // Asked of the kernel so that it works before any application object exists.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString target = self.canonicalFilePath();
    return target.isEmpty() ? QString() : QFileInfo(target).absolutePath();
}

} // namespace host
