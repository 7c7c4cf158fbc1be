#include "PermissionsService.h"

#include "FileSystem.h"

namespace PermissionsService {

PermissionStatus checkFullDiskAccess(const host::FileSystem& fs)
{
    const QByteArray path(probeFile);
    // Whatever hides the file, absence or a folder we may not look into, proves nothing.
    if (fs.kind(path, true) == host::FileKind::none)
        return PermissionStatus::unknown;
    return fs.canOpenForReading(path) ? PermissionStatus::granted : PermissionStatus::denied;
}

} // namespace PermissionsService
