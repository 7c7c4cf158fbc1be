#include "PermissionState.h"

#include "PermissionsService.h"

PermissionState::PermissionState(const host::FileSystem& files, QObject* parent)
    : QObject(parent), m_files(files),
      m_fullDiskAccess(PermissionsService::checkFullDiskAccess(files))
{
}

QString PermissionState::fullDiskAccessName() const
{
    switch (m_fullDiskAccess) {
    case PermissionStatus::granted:
        return QStringLiteral("granted");
    case PermissionStatus::denied:
        return QStringLiteral("denied");
    case PermissionStatus::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

void PermissionState::recheck()
{
    m_fullDiskAccess = PermissionsService::checkFullDiskAccess(m_files);
    emit changed();
}
