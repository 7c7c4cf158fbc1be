#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QList>
#include <QtGlobal>

#include "NameSet.h"

#include <atomic>
#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// File-system services the domain calls. Paths are raw bytes, exactly as the OS hands them out:
// a name that is not valid UTF-8 must survive the whole road from listing to trash.
namespace host {

enum class FileKind { none, regular, directory, symlink, other };

// Per-user folders the desktop may relocate (XDG base and user directories on Linux).
enum class UserDirectory { cache, config, data, state, downloads };

// The user's personal folders (the XDG user directories on Linux).
enum class PersonalFolder {
    desktop,
    documents,
    downloads,
    music,
    pictures,
    videos,
    templates,
    publicShare,
};
inline constexpr PersonalFolder allPersonalFolders[] = {
    PersonalFolder::desktop,   PersonalFolder::documents,   PersonalFolder::downloads,
    PersonalFolder::music,     PersonalFolder::pictures,    PersonalFolder::videos,
    PersonalFolder::templates, PersonalFolder::publicShare,
};

// Which entry a path names: device and inode.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

inline size_t qHash(const FileId& id, size_t seed = 0) noexcept
{
    return qHashMulti(seed, id.device, id.inode);
}

// What one stat call tells about an entry.
struct FileStatus {
    FileKind kind = FileKind::none;
    FileId id;
    // The top folder of a mounted file system (a bind mount included).
    bool mountPoint = false;
    // The owner's user id; -1 when not known.
    std::int64_t owner = -1;
    std::int64_t size = 0;
    std::int64_t modifiedMs = 0;
};

// Shared by the walks of one scan and whoever watches it: the walks count the entries they look
// at, a batch of a folder at a time, and stop between batches once `stop` is set (what they
// measured is then only part of the tree).
struct WalkProgress {
    std::atomic<std::int64_t> entries{0};
    std::atomic<bool> stop{false};
};

// What a measuring walk leaves out and what it watches for.
struct WalkRules {
    // Folders never entered (nor counted), by identity: trash cans, other categories' roots.
    std::vector<FileId> skipFolders;
    // Folders never entered (nor counted), by name.
    NameSet skipNames;
    // Names that mark the tree: an entry so named is reported and not entered.
    NameSet markNames;
    // Stay on the file system of the starting entry (as du -x): other mounts are not entered.
    bool oneFileSystem = true;
    // Where the walk counts and is told to stop; none when no one watches.
    WalkProgress* progress = nullptr;
};

// The outcome of measuring one tree under WalkRules.
struct TreeMeasure {
    // Logical size of what the rules let in; only part of it when the tree is marked (the walk
    // stops at the mark: such a tree is not offered).
    std::int64_t size = 0;
    // An entry named in markNames was met somewhere inside the tree.
    bool marked = false;
    // The folders in the tree (the tree itself included) that could not be opened for lack of
    // permission (or of a descriptor): the size leaves out what they hold.
    QList<QByteArray> unreadable;
    friend bool operator==(const TreeMeasure&, const TreeMeasure&) = default;
};

// The size of a file system and the room left on it, in bytes.
struct DiskSpace {
    std::int64_t total = 0;
    // Free blocks, those kept back for the administrator included.
    std::int64_t free = 0;
    // What the user may still fill.
    std::int64_t available = 0;
    friend bool operator==(const DiskSpace&, const DiskSpace&) = default;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The current user's home, asked anew on every call (HOME, else the password database).
    // Absolute, without a trailing slash.
    virtual QByteArray homeDirectory() const = 0;

    // Where the desktop puts one of the per-user folders, as an absolute path, when the user
    // (or the desktop) has relocated it; empty when the home-relative default applies. Nothing
    // is judged here: a relocation may well be unsafe to clean (the caller decides).
    virtual QByteArray userDirectory(UserDirectory which) const = 0;

    // Where one of the user's personal folders is: where the desktop's configuration puts it,
    // else its home-relative default. Absolute; whether it exists is not tested.
    virtual QByteArray personalFolder(PersonalFolder which) const = 0;

    // Mount points of the process's mount namespace, absolute, in mount order.
    virtual QList<QByteArray> mountPoints() const = 0;

    // The path with every link resolved (realpath); empty when it cannot be resolved.
    virtual QByteArray realPath(const QByteArray& path) const = 0;

    // One stat of the entry. Kind none when nothing is there (the path or a folder on the way
    // is missing); nullopt when it cannot be read (no permission, ...).
    virtual std::optional<FileStatus> fileStatus(const QByteArray& path,
                                                 bool followLinks) const = 0;

    // Lexical standardization: removes "." and ".." components, doubled and trailing slashes.
    // Resolves no links and touches nothing on disk.
    virtual QByteArray standardize(const QByteArray& path) const = 0;

    // Kind of the entry at `path`. With followLinks a link reports its target's kind
    // (a dangling link is none); without it a link reports symlink.
    virtual FileKind kind(const QByteArray& path, bool followLinks) const = 0;

    // Immediate children of a directory as full paths (dir + '/' + name), hidden ones included,
    // in the order the OS lists them. False when the directory cannot be listed.
    virtual bool list(const QByteArray& dir, std::vector<QByteArray>& children) const = 0;

    // Logical size: the sum of the sizes of all regular files at or under `path`. Links are
    // never followed, unreadable entries are skipped, special files count 0. A file with several
    // hard-linked names counts once per name met: the size is what the names hold, as a file
    // manager sums it, not what removing them would free.
    virtual std::int64_t treeSize(const QByteArray& path) const = 0;

    // treeSize of each path, in the same order. Hosts may measure the paths in parallel (and
    // split a large tree between threads); the result is the same as measuring one by one.
    virtual std::vector<std::int64_t> treeSizes(const std::vector<QByteArray>& paths) const
    {
        std::vector<std::int64_t> sizes;
        sizes.reserve(paths.size());
        for (const QByteArray& path : paths)
            sizes.push_back(treeSize(path));
        return sizes;
    }

    // Measures each path like treeSize under `rules`, and says whether the walk met a marked
    // name; same order as `paths`. Hosts may measure in parallel; the result does not depend
    // on it.
    virtual std::vector<TreeMeasure> measureTrees(const std::vector<QByteArray>& paths,
                                                  const WalkRules& rules) const = 0;

    // Content modification time in milliseconds since the Unix epoch, without following a link;
    // nullopt when it cannot be read.
    virtual std::optional<std::int64_t> modificationTimeMs(const QByteArray& path) const = 0;

    // True when the file can be opened for reading and closed again. Nothing is read.
    virtual bool canOpenForReading(const QByteArray& path) const = 0;

    // The file system that holds `path`: its size and room; nullopt when it cannot be asked.
    virtual std::optional<DiskSpace> diskSpace(const QByteArray& path) const
    {
        Q_UNUSED(path);
        return std::nullopt;
    }

    // A variable of the process environment (a tool's own folder setting); empty when unset.
    virtual QByteArray environmentVariable(const char* name) const { return qgetenv(name); }

    // The whole content of a regular file of at most `limit` bytes, not through a link;
    // nullopt when it is larger, not a regular file or cannot be read.
    virtual std::optional<QByteArray> readSmallFile(const QByteArray& path, qint64 limit) const
    {
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return std::nullopt;
        QByteArray content;
        struct stat st {};
        bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limit;
        while (ok) {
            char buffer[65536];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            content.append(buffer, n);
            ok = content.size() <= limit;
        }
        ::close(fd);
        return ok ? std::optional(content) : std::nullopt;
    }
};

} // namespace host
