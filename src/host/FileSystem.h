#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

// File-system services the domain calls. Paths are raw bytes, exactly as the OS hands them out:
// a name that is not valid UTF-8 must survive the whole road from listing to trash.
namespace host {

enum class FileKind { none, regular, directory, symlink, other };

// Per-user folders the desktop may relocate (XDG base and user directories on Linux).
enum class UserDirectory { cache, config, data, downloads };

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The current user's home, asked anew on every call (HOME, else the password database).
    // Absolute, without a trailing slash.
    virtual QByteArray homeDirectory() const = 0;

    // Where the desktop puts one of the per-user folders, as an absolute path, when the user
    // (or the desktop) has relocated it; empty when the home-relative default applies.
    virtual QByteArray userDirectory(UserDirectory which) const = 0;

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

    // Size of one entry without following a link; nullopt when it cannot be read.
    virtual std::optional<std::int64_t> fileSize(const QByteArray& path) const = 0;

    // Content modification time in milliseconds since the Unix epoch, without following a link;
    // nullopt when it cannot be read.
    virtual std::optional<std::int64_t> modificationTimeMs(const QByteArray& path) const = 0;

    // True when the file can be opened for reading and closed again. Nothing is read.
    virtual bool canOpenForReading(const QByteArray& path) const = 0;
};

// The process-wide file services. Tests may install their own; nullptr restores the host's.
FileSystem& fileSystem();
void setFileSystem(FileSystem* replacement);

} // namespace host
