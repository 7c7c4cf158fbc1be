#include "CategoryRoots.h"

#include "FileSystem.h"
#include "OllamaModels.h"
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

bool isDigits(QByteArrayView s)
{
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// app.log, app.log.3, app.log.old, app.log.2.gz, and the files or folders called log or logs.
bool isLogName(QByteArrayView name)
{
    if (name == "log" || name == "logs")
        return true;
    for (QByteArrayView tail : {QByteArrayView(".gz"), QByteArrayView(".old")}) {
        if (name.endsWith(tail))
            name.chop(tail.size());
    }
    const qsizetype dot = name.lastIndexOf('.');
    if (dot > 0 && isDigits(name.sliced(dot + 1)))
        name.truncate(dot);
    return name.size() > 4 && name.endsWith(".log");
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

bool takes(const Listing& listing, const QByteArray& name, host::FileKind kind)
{
    switch (listing.take) {
    case Take::every:
        return true;
    case Take::logs:
        return (kind == host::FileKind::regular || kind == host::FileKind::directory) &&
               isLogName(name);
    case Take::named:
        return name == listing.name;
    case Take::modelManifests:
        return kind == host::FileKind::regular && !name.startsWith('.');
    }
    return false;
}

namespace {

// The directories directly in `folder` that are not links, in listing order. A folder that is
// there but cannot be listed is named in `unreadable`.
QList<QByteArray> subfolders(const host::FileSystem& fs, const QByteArray& folder,
                             QList<QByteArray>* unreadable)
{
    std::vector<QByteArray> children;
    QList<QByteArray> out;
    if (!isDirectory(fs, folder, true))
        return out;
    if (!fs.list(folder, children)) {
        if (unreadable && !unreadable->contains(folder))
            unreadable->append(folder);
        return out;
    }
    for (const QByteArray& child : children) {
        if (fs.kind(child, false) == host::FileKind::directory)
            out.append(child);
    }
    return out;
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

Listing listing(const QByteArray& folder, Take take = Take::every, const QByteArray& name = {},
                const QByteArray& modelsRoot = {})
{
    return Listing{folder, take, name, modelsRoot};
}

// The listings one place stands for; the folders on the way that cannot be listed go to
// `unreadable`.
void expand(const host::FileSystem& fs, const CategoryRoot& root, QList<Listing>& out,
            QList<QByteArray>* unreadable)
{
    switch (root.shape) {
    case RootShape::children:
        out.append(listing(root.path));
        break;
    case RootShape::logs:
        out.append(listing(root.path, Take::logs));
        break;
    case RootShape::applicationLogs:
        for (const QByteArray& app : subfolders(fs, root.path, unreadable))
            out.append(listing(app, Take::logs));
        break;
    case RootShape::itself:
        out.append(listing(parentOf(root.path), Take::named, nameOf(root.path)));
        break;
    case RootShape::sandboxCaches:
        for (const QByteArray& app : subfolders(fs, root.path, unreadable)) {
            if (fs.kind(app + "/cache", false) == host::FileKind::directory) {
                // Flatpak: ~/.var/app/<id>/cache.
                out.append(listing(app, Take::named, "cache"));
                continue;
            }
            // Snap: the shared common/ and each revision; current is a link to one of them.
            for (const QByteArray& inside : subfolders(fs, app, unreadable)) {
                const QByteArray name = nameOf(inside);
                if (name == "common" || isDigits(name) ||
                    (name.startsWith('x') && isDigits(QByteArrayView(name).sliced(1))))
                    out.append(listing(inside, Take::named, ".cache"));
            }
        }
        break;
    case RootShape::containerCaches:
        for (const QByteArray& container : subfolders(fs, root.path, unreadable))
            out.append(listing(container + "/Data/Library/Caches"));
        break;
    case RootShape::ollamaModels:
        for (const QByteArray& folder : OllamaModels::manifestFolders(fs, root.path, unreadable))
            out.append(listing(folder, Take::modelManifests, {}, root.path));
        break;
    }
}

} // namespace

QList<Listing> listed(const HostAccess& access, CleanupCategory category, const ScanFilter& filter,
                      QList<QByteArray>* unreadable)
{
    const host::FileSystem& fs = access.files;
    QList<CategoryRoot> roots = Catalogue::places(fs, category, access.profile);
    if (category == CleanupCategory::trash) {
        for (const QByteArray& can : mountedCans(access))
            roots.append({can, RootShape::children});
        // A root that is a whole trash can (~/.Trash linked to one) is listed by its files/.
        // (A files/ folder itself may hold trashed folders named files and info.)
        for (CategoryRoot& root : roots) {
            if (!root.path.endsWith("/files") && isDirectory(fs, root.path + "/files", false) &&
                isDirectory(fs, root.path + "/info", false))
                root.path += "/files";
        }
    }

    QList<Listing> listings;
    for (const CategoryRoot& root : roots)
        expand(fs, root, listings, unreadable);

    const SafetyGuard::RootJudge judge(fs, category == CleanupCategory::oldDownloads
                                               ? std::optional(host::PersonalFolder::downloads)
                                               : std::nullopt);
    // Each folder once per take, by identity; the spelling without a link wins.
    struct Found {
        Listing listing;
        host::FileId id;
        bool direct;
    };
    QList<Found> found;
    for (const Listing& listing : listings) {
        const std::optional<host::FileStatus> st = fs.fileStatus(listing.folder, true);
        if (!st || st->kind != host::FileKind::directory)
            continue;
        // Only a folder whose every child is offered must be one that may be emptied whole;
        // the items of the others are judged one by one.
        if (listing.take == Take::every && !judge.isSafe(listing.folder))
            continue;
        if (filter.folderExclusion(listing.folder))
            continue;
        const bool direct = fs.realPath(listing.folder) == fs.standardize(listing.folder);
        auto same = std::find_if(found.begin(), found.end(), [&](const Found& f) {
            return f.id == st->id && f.listing.take == listing.take &&
                   f.listing.name == listing.name;
        });
        if (same == found.end())
            found.append(Found{listing, st->id, direct});
        else if (direct && !same->direct)
            *same = Found{listing, st->id, direct};
    }
    QList<Listing> out;
    for (const Found& f : found)
        out.append(f.listing);
    return out;
}

const Listing* listingHolding(const host::FileSystem& fs, const QList<Listing>& listings,
                              const QByteArray& path, host::FileKind kind)
{
    const QByteArray standardized = fs.standardize(path);
    const QByteArray parent = parentOf(standardized);
    const QByteArray name = nameOf(standardized);
    for (const Listing& listing : listings) {
        if (fs.standardize(listing.folder) == parent && takes(listing, name, kind))
            return &listing;
    }
    return nullptr;
}

} // namespace CategoryRoots
