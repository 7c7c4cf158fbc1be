/*
 * Probes what the process may read and builds the shell commands a user can run to widen that
 * access. The probes only look at the file system, and the commands are returned as text, not run
 * here. For root-owned folders, a strict filter first picks those that a recursive change of owner
 * may be applied to, and the survivors are quoted into one command line.
 */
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

bool sandboxedWithoutHome(const host::FileSystem& fs)
{
    if (fs.kind(QByteArray(sandboxMarker), false) == host::FileKind::none)
        return false;
    std::vector<QByteArray> children;
    // The marker only shows that there is a sandbox; whether the home can be listed decides. The
    // names themselves are not used.
    return !fs.list(fs.homeDirectory(), children);
}

QString sandboxGrantCommand()
{
    return QStringLiteral("flatpak override --user --filesystem=home ") +
           QLatin1String(applicationId);
}

QList<QByteArray> takeBackCandidates(const host::FileSystem& fs, const QList<QByteArray>& folders)
{
    const QByteArray home = fs.standardize(fs.homeDirectory());
    const std::optional<host::FileStatus> homeStatus = fs.fileStatus(home, true);
    const QByteArray realHome = fs.realPath(home);
    QList<QByteArray> out;
    // With "/" as home nearly every path would count as inside it, and without a resolved home or
    // its status the checks below have nothing to compare with.
    if (home.isEmpty() || home == "/" || realHome.isEmpty() || !homeStatus ||
        homeStatus->kind == host::FileKind::none)
        return out;
    for (const QByteArray& folder : folders) {
        // Lexically inside the home and, links resolved, still there: a chown -R must never
        // reach beyond it.
        const QByteArray clean = fs.standardize(folder);
        // With "/home/u" resolving to "/data/u", the folder "/home/u/.cache" must resolve to
        // "/data/u/.cache". A link anywhere below the home breaks that equality and excludes the
        // folder.
        if (!clean.startsWith(home + '/') ||
            fs.realPath(clean) != realHome + clean.mid(home.size()))
            continue;
        const std::optional<host::FileStatus> st = fs.fileStatus(clean, false);
        // Only directories owned by root qualify. Mount points and other devices are left out, so
        // the folder itself belongs to the home's file system.
        if (!st || st->kind != host::FileKind::directory || st->owner != 0 || st->mountPoint ||
            st->id.device != homeStatus->id.device)
            continue;
        // The command is returned as a QString, so a name that does not survive the round trip
        // would come out as a different path.
        if (QString::fromUtf8(clean).toUtf8() != clean)
            continue;
        out.append(clean);
    }
    return out;
}

QString takeBackCommand(const host::FileSystem& fs, const QList<QByteArray>& folders)
{
    const QList<QByteArray> paths = takeBackCandidates(fs, folders);
    if (paths.isEmpty())
        return {};
    // The user's shell expands $USER before sudo starts, so it names the user and not root. The
    // colon with no group after it selects that user's login group.
    QByteArray command = "sudo chown -R \"$USER\": --";
    for (const QByteArray& path : paths)
        command += ' ' + shellQuoted(path);
    return QString::fromUtf8(command);
}

QByteArray shellQuoted(const QByteArray& raw)
{
    QByteArray out = "'";
    for (char c : raw) {
        // A single quote cannot be escaped inside single quotes, so the string is closed, an
        // escaped quote added and the string reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + '\'';
}

} // namespace PermissionsService
