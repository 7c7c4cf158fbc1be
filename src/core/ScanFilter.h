#pragma once

#include "CleanupCategory.h"
#include "FileSystem.h"
#include "HostAccess.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What a scan of one category never offers as an item and never measures through, applied
// before anything is measured. Every exclusion of the scanner lives here; the cleanup applies
// the same filter again just before it touches an item.
//
// Four kinds, each with the reason given when an item is turned away at clean time:
// - folders, by path and by identity (so a second spelling through a link is caught too):
//   never an item and never entered by the measuring walk (other categories' roots, trash cans,
//   the program's own folders);
// - kept paths (the keep list): an item that is one, lies below one or holds one is never
//   offered, whether it exists or not; compared as written and, for one that exists, by where
//   it really lies and by identity;
// - folder names, wherever met (the per-device trash cans .Trash-$uid and .Trash);
// - item tests: entries that are never items (mount points).
// The measuring walk also stays on the item's own file system and watches for the names the
// safety guard protects.
class ScanFilter {
public:
    // The name of the program's own folder in the cache, config and state folders.
    static constexpr const char* programFolderName = "Dustoria";

    using ItemTest = std::function<bool(const QByteArray& path, const host::FileStatus& status)>;

    // No exclusions yet; folders are judged on `fs`, which must outlive the filter.
    explicit ScanFilter(const host::FileSystem& fs);

    // The exclusions in force now for `category`. The trash test refers to `access.trash`,
    // which must outlive the filter.
    static ScanFilter forCategory(const HostAccess& access, CleanupCategory category);

    // Why the entry at `path` (its own status, links not followed) is never an item of this
    // scan; nullopt when it may be one.
    std::optional<QString> exclusion(const QByteArray& path, const host::FileStatus& status) const;

    // Why the folder at `path` (followed if a link) is one the filter leaves out whole, by path
    // or identity; nullopt when it is not.
    std::optional<QString> folderExclusion(const QByteArray& path) const;

    // What the measuring walk leaves out and watches for.
    const host::WalkRules& walkRules() const { return m_walk; }

    void excludeFolder(const QByteArray& path, const QString& reason);
    void excludeName(const QByteArray& name, const QString& reason);
    void excludeItems(ItemTest test, const QString& reason);
    // `path`: absolute, standardized.
    void excludeKept(const QByteArray& path);

    static inline const QString keptReason = QStringLiteral("kept");

private:
    struct Folder {
        QByteArray path; // standardized
        std::optional<host::FileId> id;
        QString reason;
    };
    struct Name {
        QByteArray name;
        QString reason;
    };
    struct Test {
        ItemTest test;
        QString reason;
    };
    const host::FileSystem* m_fs;
    QList<Folder> m_folders;
    QList<Name> m_names;
    QList<Test> m_tests;
    // Every spelling of the kept paths (as written and resolved), and the identities of those
    // that exist.
    QList<QByteArray> m_kept;
    QList<host::FileId> m_keptIds;
    host::WalkRules m_walk;
};
