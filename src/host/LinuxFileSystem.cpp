/*
 * Answers questions about files and folders through system calls and QStandardPaths, with paths
 * taken and returned as bytes. Most methods work alone; what they share is kindOf, which turns a
 * mode into a kind, and standardize, which cleans a path as text. Home and user folders pass
 * through standardize, so they can be compared byte for byte. Measuring trees is handed to the
 * walk functions along with a thread count. The class has no fields; only list keeps something
 * between calls, a read buffer for each thread.
 */
#include "LinuxFileSystem.h"

#include "LinuxTreeWalk.h"
#include "XdgFolders.h"

#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

namespace host {

namespace {

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::regular;
    if (S_ISDIR(mode))
        return FileKind::directory;
    if (S_ISLNK(mode))
        return FileKind::symlink;
    // Sockets, FIFOs and device nodes end up here.
    return FileKind::other;
}

} // namespace

QByteArray LinuxFileSystem::homeDirectory() const
{
    return standardize(xdg::home());
}

// An empty result means that no usable relocation is set: the variable is missing, empty or
// relative, or downloads lie in their usual place.
QByteArray LinuxFileSystem::userDirectory(UserDirectory which) const
{
    const char* variable = nullptr;
    switch (which) {
    case UserDirectory::cache:
        variable = "XDG_CACHE_HOME";
        break;
    case UserDirectory::config:
        variable = "XDG_CONFIG_HOME";
        break;
    case UserDirectory::data:
        variable = "XDG_DATA_HOME";
        break;
    case UserDirectory::state:
        variable = "XDG_STATE_HOME";
        break;
    case UserDirectory::downloads: {
        // The desktop's user-dirs configuration; QStandardPaths falls back to ~/Downloads itself,
        // so only a location other than that counts as relocated.
        const QByteArray path = personalFolder(PersonalFolder::downloads);
        // Both sides have been through standardize, so a trailing or doubled slash cannot make the
        // usual folder look relocated.
        if (path.isEmpty() || path == homeDirectory() + "/Downloads")
            return {};
        return path;
    }
    }
    const char* value = variable ? std::getenv(variable) : nullptr;
    if (!value || value[0] != '/')
        return {};
    return standardize(QByteArray(value));
}

QByteArray LinuxFileSystem::personalFolder(PersonalFolder which) const
{
    // QStandardPaths reads user-dirs.dirs (in $XDG_CONFIG_HOME) and falls back to the
    // home-relative defaults itself.
    QStandardPaths::StandardLocation location = QStandardPaths::DesktopLocation;
    switch (which) {
    case PersonalFolder::desktop:
        location = QStandardPaths::DesktopLocation;
        break;
    case PersonalFolder::documents:
        location = QStandardPaths::DocumentsLocation;
        break;
    case PersonalFolder::downloads:
        location = QStandardPaths::DownloadLocation;
        break;
    case PersonalFolder::music:
        location = QStandardPaths::MusicLocation;
        break;
    case PersonalFolder::pictures:
        location = QStandardPaths::PicturesLocation;
        break;
    case PersonalFolder::videos:
        location = QStandardPaths::MoviesLocation;
        break;
    case PersonalFolder::templates:
        location = QStandardPaths::TemplatesLocation;
        break;
    case PersonalFolder::publicShare:
        location = QStandardPaths::PublicShareLocation;
        break;
    }
    const QByteArray path =
        standardize(QFile::encodeName(QStandardPaths::writableLocation(location)));
    // standardize keeps an empty path empty, so a location Qt cannot name comes out as an empty
    // result, as does a relative one.
    return path.startsWith('/') ? path : QByteArray();
}

QList<QByteArray> LinuxFileSystem::parseMountInfo(const QByteArray& text)
{
    QList<QByteArray> points;
    for (const QByteArray& line : text.split('\n')) {
        // id parent major:minor root mount-point options ...
        const QList<QByteArray> fields = line.split(' ');
        // The mount point is the fifth field. This also drops the empty piece after the last
        // newline.
        if (fields.size() < 5)
            continue;
        const QByteArray& escaped = fields[4];
        QByteArray point;
        point.reserve(escaped.size());
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            const char c = escaped[i];
            // An escape is a backslash and three octal digits. The first may be at most 3, so the
            // value fits in a byte: \040 gives 0 * 64 + 4 * 8 + 0 = 32, a space, and \377 gives
            // 255. Anything else, such as a backslash too near the end, is copied as it stands.
            if (c == '\\' && i + 3 < escaped.size() && escaped[i + 1] >= '0' &&
                escaped[i + 1] <= '3' && escaped[i + 2] >= '0' && escaped[i + 2] <= '7' &&
                escaped[i + 3] >= '0' && escaped[i + 3] <= '7') {
                point += char((escaped[i + 1] - '0') * 64 + (escaped[i + 2] - '0') * 8 +
                              (escaped[i + 3] - '0'));
                // Skips the three digits; the loop's own step passes the backslash.
                i += 3;
            } else {
                point += c;
            }
        }
        if (point.startsWith('/'))
            points.append(point);
    }
    return points;
}

QList<QByteArray> LinuxFileSystem::mountPoints() const
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseMountInfo(file.readAll());
}

QByteArray LinuxFileSystem::realPath(const QByteArray& path) const
{
    // With a null buffer realpath() allocates the result, which must be released with free().
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    QByteArray out(resolved);
    std::free(resolved);
    return out;
}

// Tells "nothing there" from "cannot tell": an empty path, a missing entry or a non-folder on the
// way gives a default FileStatus, while other errors, such as a denied search permission, give
// nullopt.
std::optional<FileStatus> LinuxFileSystem::fileStatus(const QByteArray& path,
                                                      bool followLinks) const
{
    struct statx sx;
    // AT_NO_AUTOMOUNT keeps a mere query from mounting a file system at the path's last name.
    const int flags = AT_NO_AUTOMOUNT | (followLinks ? 0 : AT_SYMLINK_NOFOLLOW);
    FileStatus st;
    if (path.isEmpty() ||
        ::statx(AT_FDCWD, path.constData(), flags,
                STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_UID, &sx) != 0) {
        if (path.isEmpty() || errno == ENOENT || errno == ENOTDIR)
            return st;
        return std::nullopt;
    }
    st.kind = kindOf(sx.stx_mode);
    st.id = FileId{makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino};
    // statx() reports in stx_mask which fields it filled in, so the owner is set only when it was
    // really supplied.
    if (sx.stx_mask & STATX_UID)
        st.owner = sx.stx_uid;
    st.size = std::int64_t(sx.stx_size);
    // Seconds and nanoseconds become milliseconds, the rest cut off: 12 s and 345678901 ns give
    // 12345.
    st.modifiedMs = std::int64_t(sx.stx_mtime.tv_sec) * 1000 + sx.stx_mtime.tv_nsec / 1000000;
    // The attributes mask says whether the mount-root bit is supported at all; without this check
    // an unsupported bit would read as "not a mount point".
    if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) {
        st.mountPoint = sx.stx_attributes & STATX_ATTR_MOUNT_ROOT;
    } else if (st.kind == FileKind::directory) {
        // Older kernels: the top of a file system sits on another device than its parent (a
        // bind mount of the same device goes unseen here).
        struct stat parent;
        const QByteArray up = standardize(path + "/..");
        // The inode comparison is for "/", whose parent is itself: same device and same inode.
        st.mountPoint = ::stat(up.constData(), &parent) == 0 &&
                        (parent.st_dev != st.id.device || parent.st_ino == st.id.inode);
    }
    return st;
}

// Works on the text alone and never asks the disk, so links are not resolved and "link/.." simply
// disappears. "/a/./b//../c" becomes "/a/c", "/.." becomes "/", and "a/.." becomes ".". An empty
// path stays empty.
QByteArray LinuxFileSystem::standardize(const QByteArray& path) const
{
    if (path.isEmpty())
        return path;
    const bool absolute = path.startsWith('/');
    std::vector<QByteArray> parts;
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            // A ".." removes the name before it. With no name left, a relative path must keep it
            // ("../x/.." gives ".."), while an absolute one drops it, since nothing lies above the
            // root.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    QByteArray out;
    for (const QByteArray& part : parts) {
        if (absolute || !out.isEmpty())
            out += '/';
        out += part;
    }
    if (out.isEmpty())
        return absolute ? QByteArray("/") : QByteArray(".");
    return out;
}

// Every failure reads as FileKind::none, a denied one included; fileStatus is the one that keeps
// them apart.
FileKind LinuxFileSystem::kind(const QByteArray& path, bool followLinks) const
{
    struct stat st;
    const int rc = followLinks ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st);
    return rc == 0 ? kindOf(st.st_mode) : FileKind::none;
}

// Fills `children` with full paths, in the order the file system returns them. Earlier contents
// are discarded, also on failure.
bool LinuxFileSystem::list(const QByteArray& dir, std::vector<QByteArray>& children) const
{
    children.clear();
    // The directory itself may be reached through a link (a cache moved to another disk).
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray prefix = dir;
    if (!prefix.endsWith('/'))
        prefix += '/';
    // Allocated once per thread and reused by later calls. Names are copied out before the next
    // read overwrites them.
    thread_local std::unique_ptr<char[]> buffer;
    constexpr int bufferSize = 32 * 1024;
    if (!buffer)
        buffer = std::make_unique<char[]>(bufferSize);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::getdents64(fd, buffer.get(), bufferSize);
        if (n == 0)
            break;
        if (n < 0) {
            ok = false;
            break;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + at);
            // Records differ in length, so d_reclen leads to the next one. Advancing before the
            // skip below keeps "." and ".." from looping forever.
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (isSelfOrParent(name))
                continue;
            children.push_back(prefix + name);
        }
    }
    ::close(fd);
    // A listing cut short by a read error is dropped, so a caller never takes part of a folder for
    // the whole.
    if (!ok)
        children.clear();
    return ok;
}

std::int64_t LinuxFileSystem::treeSize(const QByteArray& path) const
{
    return pathTreeSize(path);
}

std::vector<std::int64_t> LinuxFileSystem::treeSizes(const std::vector<QByteArray>& paths) const
{
    return host::measureTrees(paths, walkThreads());
}

std::vector<TreeMeasure> LinuxFileSystem::measureTrees(const std::vector<QByteArray>& paths,
                                                       const WalkRules& rules) const
{
    // The paths of one measurement lie in one category's folders: the first one's file system
    // stands for them all.
    return host::measureTrees(paths, paths.empty() ? 1 : walkThreadsOn(paths.front()), rules);
}

// The time of a link itself, not of its target, because of lstat().
std::optional<std::int64_t> LinuxFileSystem::modificationTimeMs(const QByteArray& path) const
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return std::nullopt;
    return std::int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

bool LinuxFileSystem::canOpenForReading(const QByteArray& path) const
{
    // Non-blocking, so a FIFO at the path cannot hang the caller waiting for a writer.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}

std::optional<DiskSpace> LinuxFileSystem::diskSpace(const QByteArray& path) const
{
    struct statvfs st {};
    if (::statvfs(path.constData(), &st) != 0)
        return std::nullopt;
    const auto bytes = [&st](fsblkcnt_t blocks) {
        // Block counts are in units of f_frsize, not f_bsize. Widening both factors first keeps
        // the product in 64 bits: 1000 blocks of 4096 bytes give 4096000.
        return std::int64_t(blocks) * std::int64_t(st.f_frsize);
    };
    // f_bfree includes blocks reserved for privileged users; f_bavail is what others can still
    // use.
    return DiskSpace{bytes(st.f_blocks), bytes(st.f_bfree), bytes(st.f_bavail)};
}

} // namespace host
