#pragma once

#include "PermissionStatus.h"

#include <QByteArray>
#include <QList>
#include <QString>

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

// Present inside a Flatpak sandbox.
inline constexpr char sandboxMarker[] = "/.flatpak-info";
// The program's id, as the sandbox knows it.
inline constexpr char applicationId[] = "io.github.dustoria.Dustoria";

// Inside a sandbox that was not given the home: nothing under it can be scanned.
bool sandboxedWithoutHome(const host::FileSystem& fs);
// The command that gives the sandbox the home, for the user to copy.
QString sandboxGrantCommand();

// Of the folders a scan could not open, those the user may safely take back with chown: owned
// by root (left by a command run with sudo), inside the home and on its file system, not a
// mount point, and named in valid UTF-8 (the command is text to paste). Order kept.
QList<QByteArray> takeBackCandidates(const host::FileSystem& fs, const QList<QByteArray>& folders);
// `sudo chown -R "$USER": -- 'path' ...` for takeBackCandidates(); empty when there are none.
QString takeBackCommand(const host::FileSystem& fs, const QList<QByteArray>& folders);
// One word for a POSIX shell: the bytes in single quotes, each ' written as '\''.
QByteArray shellQuoted(const QByteArray& raw);

} // namespace PermissionsService
