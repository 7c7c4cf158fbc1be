#include "CategoryRoots.h"

#include "FileSystem.h"
#include "SafetyGuard.h"
#include "Trash.h"

#include <algorithm>
#include <optional>

namespace CategoryRoots {

namespace {

bool isStrictlyBelow(const QByteArray& path, const QByteArray& folder)
{
    return path.size() > folder.size() && path.startsWith(folder) &&
           (folder == "/" || path.at(folder.size()) == '/');
}

QByteArray parentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

bool isDirectory(const host::FileSystem& fs, const QByteArray& path, bool followLinks)
{
    const std::optional<host::FileStatus> st = fs.fileStatus(path, followLinks);
    return st && st->kind == host::FileKind::directory;
}

// The files/ folders of the trash cans at the top of the file systems mounted below the home,
// spelled under the home as the other roots are.
QList<QByteArray> mountedCans(const HostAccess& access)
{
    const host::FileSystem& fs = access.files;
    const QByteArray home = fs.homeDirectory();
    const QByteArray realHome = fs.realPath(home);
    QList<QByteArray> cans;
    for (QByteArray mount : fs.mountPoints()) {
        if (!realHome.isEmpty() && realHome != home && isStrictlyBelow(mount, realHome))
            mount = home + mount.mid(realHome.size());
        if (!isStrictlyBelow(mount, home))
            continue;
        for (const QByteArray& can : access.trash.deviceCans(mount)) {
            if (!cans.contains(can + "/files"))
                cans.append(can + "/files");
        }
    }
    return cans;
}

} // namespace

QList<QByteArray> listed(const HostAccess& access, CleanupCategory category)
{
    const host::FileSystem& fs = access.files;
    QList<QByteArray> roots = Catalogue::roots(fs, category, access.profile);
    if (category == CleanupCategory::trash) {
        roots += mountedCans(access);
        // A root that is a whole trash can (~/.Trash linked to one) is listed by its files/.
        // (A files/ folder itself may hold trashed folders named files and info.)
        for (QByteArray& root : roots) {
            if (!root.endsWith("/files") && isDirectory(fs, root + "/files", false) &&
                isDirectory(fs, root + "/info", false))
                root += "/files";
        }
    }

    const SafetyGuard::RootJudge judge(fs, category == CleanupCategory::oldDownloads
                                               ? std::optional(host::PersonalFolder::downloads)
                                               : std::nullopt);
    QList<QByteArray> folders;
    if (category == CleanupCategory::appContainerCaches) {
        for (const QByteArray& root : roots) {
            std::vector<QByteArray> containers;
            if (!isDirectory(fs, root, true) || !fs.list(root, containers))
                continue;
            const QByteArray subpath = Catalogue::containerCachesSubpath(root);
            for (const QByteArray& container : containers) {
                // A container that is a link is not followed, like any other child.
                if (fs.kind(container, false) == host::FileKind::directory)
                    folders.append(container + '/' + subpath);
            }
        }
    } else {
        folders = roots;
    }

    // Each folder once, by identity; the spelling without a link wins.
    struct Found {
        QByteArray path;
        host::FileId id;
        bool direct;
    };
    QList<Found> found;
    for (const QByteArray& folder : folders) {
        const std::optional<host::FileStatus> st = fs.fileStatus(folder, true);
        if (!st || st->kind != host::FileKind::directory || !judge.isSafe(folder))
            continue;
        const bool direct = fs.realPath(folder) == fs.standardize(folder);
        auto same = std::find_if(found.begin(), found.end(),
                                 [&](const Found& f) { return f.id == st->id; });
        if (same == found.end())
            found.append(Found{folder, st->id, direct});
        else if (direct && !same->direct)
            *same = Found{folder, st->id, direct};
    }
    QList<QByteArray> out;
    for (const Found& f : found)
        out.append(f.path);
    return out;
}

QByteArray folderHolding(const host::FileSystem& fs, const QList<QByteArray>& folders,
                         const QByteArray& path)
{
    const QByteArray parent = parentOf(fs.standardize(path));
    for (const QByteArray& folder : folders) {
        if (fs.standardize(folder) == parent)
            return folder;
    }
    return {};
}

} // namespace CategoryRoots
