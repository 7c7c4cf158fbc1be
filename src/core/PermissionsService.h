#pragma once

#include "PermissionStatus.h"

#include <QByteArray>

namespace host {
class FileSystem;
} // namespace host

// Finds out whether the process may read the platform's protected locations, by trying to open
// the system's privacy database.
namespace PermissionsService {

// The system-wide privacy database; absent on Linux, where the answer is therefore unknown.
inline constexpr char probeFile[] = "/Library/Application Support/com.apple.TCC/TCC.db";

// Synchronous: checks that the probe file exists, opens it for reading and closes it again;
// nothing is read.
PermissionStatus checkFullDiskAccess(const host::FileSystem& fs);

} // namespace PermissionsService
