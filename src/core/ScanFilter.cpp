#include "ScanFilter.h"

#include "KeepList.h"
#include "SafetyGuard.h"
#include "Trash.h"

ScanFilter::ScanFilter(const host::FileSystem& fs) : m_fs(&fs) {}

ScanFilter ScanFilter::forCategory(const HostAccess& access, CleanupCategory category)
{
    ScanFilter filter(access.files);
    filter.m_walk.oneFileSystem = true;
    filter.m_walk.markNames = SafetyGuard::protectedNames();

    filter.excludeItems(
        [](const QByteArray&, const host::FileStatus& status) { return status.mountPoint; },
        QStringLiteral("it is a mount point"));

    // The program's own settings, cache (Qt's shader cache of the window) and state are never
    // offered, where the desktop puts them and at their defaults.
    {
        const QByteArray home = access.files.homeDirectory();
        const QString reason = QStringLiteral("it is Dustoria's own folder");
        const std::pair<host::UserDirectory, const char*> folders[] = {
            {host::UserDirectory::cache, "/.cache"},
            {host::UserDirectory::config, "/.config"},
            {host::UserDirectory::state, "/.local/state"},
        };
        for (const auto& [which, fallback] : folders) {
            const QByteArray relocated = access.files.userDirectory(which);
            if (!relocated.isEmpty())
                filter.excludeFolder(relocated + "/" + programFolderName, reason);
            filter.excludeFolder(home + fallback + "/" + programFolderName, reason);
        }
    }

    // A maintenance root that holds a developer category's root (~/.cache holds ~/.cache/pip)
    // leaves it to that category.
    if (Catalogue::group(category) == CategoryGroup::maintenance) {
        for (const QByteArray& root : Catalogue::specializedRootPaths(access.files, access.profile))
            filter.excludeFolder(root, QStringLiteral("it belongs to another category"));
    }

    // What lies in a trash can belongs to the Trash category alone: a cache root on its own
    // file system holds that file system's trash can.
    if (category != CleanupCategory::trash) {
        host::Trash& trash = access.trash;
        const QString reason = QStringLiteral("it is a trash can");
        filter.excludeFolder(trash.homeCan(), reason);
        QList<QByteArray> names;
        for (const QByteArray& can : trash.deviceCans("/")) {
            const QByteArray top = can.split('/').value(1); // ".Trash" or ".Trash-$uid"
            if (!top.isEmpty() && !names.contains(top))
                names.append(top);
        }
        for (const QByteArray& name : names)
            filter.excludeName(name, reason);
        // A root that lies in a trash can (a folder set to one) lists what was trashed.
        filter.excludeItems([&trash](const QByteArray& path,
                                     const host::FileStatus&) { return trash.isInTrash(path); },
                            QStringLiteral("it is in the Trash"));
    }
    // What the user keeps is never offered, whatever the category.
    if (access.keep) {
        for (const QByteArray& path : access.keep->paths())
            filter.excludeKept(path);
    }
    return filter;
}

std::optional<QString> ScanFilter::exclusion(const QByteArray& path,
                                             const host::FileStatus& status) const
{
    const host::FileSystem& fs = *m_fs;
    const QByteArray standardized = fs.standardize(path);
    for (const Folder& folder : m_folders) {
        if (folder.path == standardized ||
            (folder.id && status.kind == host::FileKind::directory && *folder.id == status.id))
            return folder.reason;
    }
    for (const QByteArray& kept : m_kept) {
        if (KeepList::touches(kept, standardized))
            return keptReason;
    }
    if (status.kind != host::FileKind::none && m_keptIds.contains(status.id))
        return keptReason;
    const QByteArray name = standardized.mid(standardized.lastIndexOf('/') + 1);
    for (const Name& n : m_names) {
        if (n.name == name)
            return n.reason;
    }
    for (const Test& t : m_tests) {
        if (t.test(path, status))
            return t.reason;
    }
    return std::nullopt;
}

std::optional<QString> ScanFilter::folderExclusion(const QByteArray& path) const
{
    const host::FileSystem& fs = *m_fs;
    const QByteArray standardized = fs.standardize(path);
    const std::optional<host::FileStatus> st = fs.fileStatus(path, true);
    for (const Folder& folder : m_folders) {
        if (folder.path == standardized || (folder.id && st && *folder.id == st->id))
            return folder.reason;
    }
    return std::nullopt;
}

void ScanFilter::excludeFolder(const QByteArray& path, const QString& reason)
{
    const host::FileSystem& fs = *m_fs;
    Folder folder{fs.standardize(path), std::nullopt, reason};
    if (const std::optional<host::FileStatus> st = fs.fileStatus(path, true);
        st && st->kind == host::FileKind::directory) {
        folder.id = st->id;
        m_walk.skipFolders.push_back(st->id);
    }
    m_folders.append(std::move(folder));
}

void ScanFilter::excludeName(const QByteArray& name, const QString& reason)
{
    m_names.append(Name{name, reason});
    m_walk.skipNames.add(std::string_view(name.constData(), size_t(name.size())));
}

void ScanFilter::excludeItems(ItemTest test, const QString& reason)
{
    m_tests.append(Test{std::move(test), reason});
}

void ScanFilter::excludeKept(const QByteArray& path)
{
    const host::FileSystem& fs = *m_fs;
    const QByteArray standardized = fs.standardize(path);
    if (!m_kept.contains(standardized))
        m_kept.append(standardized);
    // A kept path reached through a link is kept where it really lies too.
    const QByteArray real = fs.realPath(path);
    if (!real.isEmpty() && !m_kept.contains(real))
        m_kept.append(real);
    if (const std::optional<host::FileStatus> st = fs.fileStatus(path, false);
        st && st->kind != host::FileKind::none)
        m_keptIds.append(st->id);
}
