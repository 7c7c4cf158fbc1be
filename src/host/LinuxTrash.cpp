#include "LinuxTrash.h"

#include "LinuxFileSystem.h"
#include "LinuxTreeWalk.h"
#include "TrashInfo.h"
#include "XdgFolders.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>

namespace host {

namespace {

constexpr char infoSuffix[] = ".trashinfo";
constexpr qsizetype infoSuffixLength = sizeof infoSuffix - 1;
// Longest file name the file systems we meet accept.
constexpr qsizetype nameMax = 255;

// A descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

QString describe(int error)
{
    if (error == EXDEV)
        return QStringLiteral("Trash is on another device");
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

QString shown(const QByteArray& path)
{
    return QFile::decodeName(path);
}

QByteArray parentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// `dir` + '/' + `name` without doubling the slash of the root.
QByteArray join(const QByteArray& dir, const QByteArray& name)
{
    return dir == "/" ? '/' + name : dir + '/' + name;
}

// Absolute and lexically clean; links stay unresolved so a link is handled as itself.
QByteArray absoluteClean(const QByteArray& path)
{
    QByteArray absolute = path;
    if (!absolute.startsWith('/')) {
        char* cwd = ::getcwd(nullptr, 0);
        absolute = QByteArray(cwd ? cwd : "/") + '/' + path;
        std::free(cwd);
    }
    return LinuxFileSystem().standardize(absolute);
}

std::optional<QByteArray> realPath(const QByteArray& path)
{
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return std::nullopt;
    QByteArray out(resolved);
    std::free(resolved);
    return out;
}

QByteArray homeDirectory()
{
    return absoluteClean(xdg::home());
}

// True for the top directory of a mounted file system.
bool isMountRoot(const QByteArray& dir)
{
    if (dir == "/")
        return true;
    struct statx sx;
    if (::statx(AT_FDCWD, dir.constData(), AT_NO_AUTOMOUNT, STATX_BASIC_STATS, &sx) == 0 &&
        (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
        return sx.stx_attributes & STATX_ATTR_MOUNT_ROOT;
    struct stat self, parent;
    if (::stat(dir.constData(), &self) != 0 || ::stat(parentOf(dir).constData(), &parent) != 0)
        return false;
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

// The mount root holding `realDir` (a path without links).
QByteArray mountRootOf(QByteArray realDir)
{
    while (!isMountRoot(realDir))
        realDir = parentOf(realDir);
    return realDir;
}

// The device `path` would live on: that of the nearest existing folder on the way up. The path
// itself is not followed when it is a link, so that a Trash folder that is a link is reported
// as such instead of sending items elsewhere; links further up (a data folder on another disk)
// are followed.
std::optional<dev_t> deviceOfNearest(QByteArray path)
{
    for (bool first = true;; first = false) {
        struct stat st;
        if ((first ? ::lstat(path.constData(), &st) : ::stat(path.constData(), &st)) == 0)
            return st.st_dev;
        if (path == "/")
            return std::nullopt;
        path = parentOf(path);
    }
}

// mkdir -p; new folders are private to the user, as the data folder should be.
void makeParents(const QByteArray& path)
{
    for (qsizetype i = 1; i < path.size(); ++i) {
        if (path[i] == '/')
            ::mkdir(path.left(i).constData(), 0700);
    }
}

// One trash can, ready to receive: its files/ and info/ folders open.
struct Can {
    QByteArray dir;
    // The top of the file system for a top-dir trash can (Path= is relative to it); empty for
    // the home trash, whose Path= is absolute.
    QByteArray topdir;
    Fd files;
    Fd info;
};

// Checks one folder of a trash can, creating it when missing (unless told not to). Empty when
// it can be used.
QString checkFolder(int parentFd, const QByteArray& name, const QByteArray& shownPath,
                    bool create = true)
{
    struct stat st;
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT || !create)
            return QStringLiteral("Cannot use the Trash folder %1: %2")
                .arg(shown(shownPath), describe(errno));
        if (::mkdirat(parentFd, name.constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("Cannot create the Trash folder %1: %2")
                .arg(shown(shownPath), describe(errno));
        if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return QStringLiteral("Cannot use the Trash folder %1: %2")
                .arg(shown(shownPath), describe(errno));
    }
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("The Trash folder %1 is a symbolic link").arg(shown(shownPath));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("The Trash folder %1 is not a folder").arg(shown(shownPath));
    if (st.st_uid != ::geteuid())
        return QStringLiteral("The Trash folder %1 belongs to another user").arg(shown(shownPath));
    return {};
}

// Opens the can at `dir` (creating it, files/ and info/ as needed). Empty when usable.
QString openCan(const QByteArray& dir, Can& can)
{
    const QByteArray parent = parentOf(dir);
    Fd parentFd(::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd.valid())
        return QStringLiteral("Cannot use the Trash folder %1: %2")
            .arg(shown(dir), describe(errno));
    const QByteArray name = nameOf(dir);
    if (QString reason = checkFolder(parentFd.get(), name, dir); !reason.isEmpty())
        return reason;
    Fd top(::openat(parentFd.get(), name.constData(),
                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!top.valid())
        return QStringLiteral("Cannot use the Trash folder %1: %2")
            .arg(shown(dir), describe(errno));

    Fd* targets[] = {&can.files, &can.info};
    const char* names[] = {"files", "info"};
    for (int i = 0; i < 2; ++i) {
        const QByteArray sub(names[i]);
        const QByteArray subPath = dir + '/' + sub;
        if (QString reason = checkFolder(top.get(), sub, subPath); !reason.isEmpty())
            return reason;
        if (::faccessat(top.get(), names[i], W_OK | X_OK, AT_EACCESS) != 0)
            return QStringLiteral("The Trash folder %1 is not writable").arg(shown(subPath));
        *targets[i] =
            Fd(::openat(top.get(), names[i], O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!targets[i]->valid())
            return QStringLiteral("Cannot use the Trash folder %1: %2")
                .arg(shown(subPath), describe(errno));
    }
    can.dir = dir;
    return {};
}

// The trash can at the top of another file system. Empty when usable.
QString openTopdirCan(const QByteArray& topdir, Can& can)
{
    const QByteArray uid = QByteArray::number(::getuid());
    // An administrator-made $topdir/.Trash counts only with the sticky bit and when it is not
    // a link; otherwise other users could read or swap what we put there.
    const QByteArray shared = join(topdir, ".Trash");
    struct stat st;
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        Can candidate;
        if (openCan(shared + '/' + uid, candidate).isEmpty()) {
            can = std::move(candidate);
            can.topdir = topdir;
            return {};
        }
    }
    if (QString reason = openCan(join(topdir, ".Trash-" + uid), can); !reason.isEmpty())
        return reason;
    can.topdir = topdir;
    return {};
}

// The name the item gets in files/ (and, with the suffix, in info/). The first attempt keeps
// the name; later ones number it before the extension, then fall back to random tags so that
// thousands of equal names do not cost thousands of probes each.
QByteArray candidateName(const QByteArray& name, int attempt)
{
    QByteArray stem = name;
    QByteArray extension;
    const qsizetype dot = name.lastIndexOf('.');
    if (dot > 0 && name.size() - dot <= 16) {
        stem = name.left(dot);
        extension = name.mid(dot);
    }
    QByteArray tag;
    if (attempt > 0) {
        tag = '.' + (attempt < 8 ? QByteArray::number(attempt + 1)
                                 : QByteArray::number(QRandomGenerator::global()->generate(), 16));
    }
    const qsizetype room = nameMax - infoSuffixLength - tag.size() - extension.size();
    if (stem.size() > room) {
        qsizetype cut = room;
        // Do not split a UTF-8 sequence.
        while (cut > 0 && (uchar(stem[cut]) & 0xC0) == 0x80)
            --cut;
        stem.truncate(cut);
    }
    return stem + tag + extension;
}

QByteArray deletionDate()
{
    // The precise clock, as every other reader of the time uses: time() may read a coarse one
    // that lags behind by as much as a second here.
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    const std::time_t now = ts.tv_sec;
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return QByteArray(text, qsizetype(n));
}

bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Removes an entry and everything below it for good, the way `rm -r --one-file-system` would,
// with a bounded number of open descriptors whatever the depth: only the lowest levels of the
// way down stay open, higher ones are closed and found again through ".." (checked by device
// and inode) on the way back up. Links are removed as links, never followed; a folder of
// another file system (or a bind mount) is left where it is, with the folders leading to it.
// Folders we own but may not enter or change are opened up first (read-only trees such as
// module caches end up in the Trash too).
class Eraser {
public:
    // Removes `name` in `parentFd`. True when it is gone. With `expected`, only while the name
    // still holds that entry (checked again on the folder once it is open); otherwise changed().
    bool run(int parentFd, const QByteArray& name, const FileId* expected = nullptr)
    {
        struct statx sx;
        if (::statx(parentFd, name.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                    STATX_TYPE | STATX_INO, &sx) != 0)
            return fail(errno, {});
        if (expected &&
            FileId{makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino} != *expected) {
            m_changed = true;
            return false;
        }
        if (!S_ISDIR(sx.stx_mode)) {
            if (::unlinkat(parentFd, name.constData(), 0) == 0 || errno == ENOENT)
                return true;
            return fail(errno, {});
        }
        m_device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
        if (isMount(sx)) {
            m_mounts.append(name);
            return false;
        }
        const int fd = openFolder(parentFd, name);
        if (fd < 0)
            return fail(errno, {});
        if (struct stat st;
            expected && (::fstat(fd, &st) != 0 || FileId{st.st_dev, st.st_ino} != *expected)) {
            ::close(fd);
            m_changed = true;
            return false;
        }
        m_frames.clear();
        m_lowestOpen = 0;
        m_parentFd = parentFd;
        m_path = name;
        push(fd, name);
        walk();
        return m_topGone;
    }

    // The first error met, 0 when none.
    int error() const { return m_error; }
    // The name held another entry than the one expected: nothing was touched.
    bool changed() const { return m_changed; }
    // Where it was met, relative to the folder that held the entry.
    const QByteArray& errorAt() const { return m_errorAt; }
    // Mount points left in place, relative to the folder that held the entry.
    const QList<QByteArray>& mounts() const { return m_mounts; }

    // Descriptors one erase keeps open at most (the folder that holds the entry not counted).
    static constexpr int maxOpen = 16;

private:
    static constexpr int bufferSize = 16 * 1024;

    struct Frame {
        int fd = -1;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t resume = 0;
        int length = 0;
        int offset = 0;
        QByteArray name;    // in the parent
        int pathLength = 0; // of m_path when this folder is the current one
        bool kept = false;  // something below stays: do not try to remove this folder
        bool openedUp = false;
        int passes = 1;
        QSet<QByteArray> skip; // entries that stay (failed or mount points)
    };

    bool isMount(const struct statx& sx) const
    {
        return makedev(sx.stx_dev_major, sx.stx_dev_minor) != m_device ||
               ((sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
                (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT));
    }

    bool fail(int error, const QByteArray& at)
    {
        if (!m_error) {
            m_error = error;
            m_errorAt = at;
        }
        return false;
    }

    static int openFolder(int parentFd, const QByteArray& name)
    {
        constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::openat(parentFd, name.constData(), flags);
        if (fd < 0 && errno == EACCES &&
            ::fchmodat(parentFd, name.constData(), S_IRWXU, AT_SYMLINK_NOFOLLOW) == 0)
            fd = ::openat(parentFd, name.constData(), flags);
        return fd;
    }

    char* bufferFor(int depth)
    {
        auto& slot = m_buffers[depth % maxOpen];
        if (!slot)
            slot = std::make_unique<char[]>(bufferSize);
        return slot.get();
    }

    void push(int fd, const QByteArray& name)
    {
        if (int(m_frames.size()) - m_lowestOpen >= maxOpen) {
            Frame& oldest = m_frames[m_lowestOpen];
            ::close(oldest.fd);
            oldest.fd = -1;
            ++m_lowestOpen;
        }
        Frame f;
        f.fd = fd;
        struct stat st;
        if (::fstat(fd, &st) == 0) {
            f.dev = st.st_dev;
            f.ino = st.st_ino;
        }
        f.name = name;
        f.pathLength = int(m_path.size());
        m_frames.push_back(std::move(f));
    }

    // Reads every folder on the way down and removes what it holds.
    void walk()
    {
        while (!m_frames.empty()) {
            const int depth = int(m_frames.size()) - 1;
            Frame& f = m_frames[depth];
            char* buffer = bufferFor(depth);
            if (f.offset >= f.length) {
                const ssize_t n = ::getdents64(f.fd, buffer, bufferSize);
                if (n < 0)
                    fail(errno, m_path);
                if (n <= 0) {
                    if (!leave())
                        return;
                    continue;
                }
                f.length = int(n);
                f.offset = 0;
            }
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + f.offset);
            f.offset += entry->d_reclen;
            f.resume = entry->d_off;
            const char* name = entry->d_name;
            if (isSelfOrParent(name))
                continue;
            if (!f.skip.isEmpty() && f.skip.contains(QByteArray(name)))
                continue;

            bool isDirectory = entry->d_type == DT_DIR;
            struct statx sx;
            if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN) {
                if (::statx(f.fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                            STATX_TYPE | STATX_INO, &sx) != 0) {
                    if (errno != ENOENT)
                        keep(f, name, errno);
                    continue;
                }
                isDirectory = S_ISDIR(sx.stx_mode);
            }
            if (!isDirectory) {
                removeFile(f, name);
                continue;
            }
            if (isMount(sx)) {
                m_mounts.append(m_path + '/' + name);
                f.skip.insert(QByteArray(name));
                f.kept = true;
                continue;
            }
            const int child = openFolder(f.fd, QByteArray(name));
            if (child < 0) {
                if (errno != ENOENT)
                    keep(f, name, errno);
                continue;
            }
            const QByteArray childName(name);
            m_path += '/' + childName;
            push(child, childName); // `f` may dangle from here on
        }
    }

    void removeFile(Frame& f, const char* name)
    {
        if (::unlinkat(f.fd, name, 0) == 0 || errno == ENOENT)
            return;
        if (errno == EACCES && !f.openedUp) {
            f.openedUp = true;
            if (::fchmod(f.fd, S_IRWXU) == 0 && (::unlinkat(f.fd, name, 0) == 0 || errno == ENOENT))
                return;
        }
        keep(f, name, errno);
    }

    void keep(Frame& f, const char* name, int error)
    {
        fail(error, m_path + '/' + name);
        f.skip.insert(QByteArray(name));
        f.kept = true;
    }

    // The current folder has been read to its end: remove it from its parent and go on there.
    // False when the walk cannot go on (the way back up was lost).
    bool leave()
    {
        const int depth = int(m_frames.size()) - 1;
        if (depth > 0 && depth - 1 < m_lowestOpen && !reopenParent(depth - 1, m_frames[depth].fd)) {
            closeAll();
            fail(ENOENT, m_path);
            return false;
        }
        Frame done = std::move(m_frames[depth]);
        m_frames.pop_back();
        const int parentFd = depth > 0 ? m_frames[depth - 1].fd : m_parentFd;
        int error = 0;
        if (!done.kept) {
            if (removeFolder(parentFd, done.name, depth > 0)) {
                ::close(done.fd);
                m_path.truncate(depth > 0 ? m_frames[depth - 1].pathLength : 0);
                if (depth == 0)
                    m_topGone = true;
                return true;
            }
            error = errno;
            // Entries that moved while others were removed (file systems whose read positions
            // shift) or that appeared meanwhile: read the folder once more from its start.
            if (error == ENOTEMPTY && done.passes < 3 && ::lseek(done.fd, 0, SEEK_SET) == 0) {
                done.length = done.offset = 0;
                ++done.passes;
                m_frames.push_back(std::move(done));
                return true;
            }
        }
        ::close(done.fd);
        if (!done.kept)
            fail(error, m_path);
        if (depth > 0) {
            Frame& parent = m_frames[depth - 1];
            m_path.truncate(parent.pathLength);
            parent.skip.insert(done.name);
            parent.kept = true;
        }
        return true;
    }

    // Removes an emptied folder. True when it is gone.
    static bool removeFolder(int parentFd, const QByteArray& name, bool mayOpenUp)
    {
        if (::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT)
            return true;
        if (errno == EACCES && mayOpenUp && ::fchmod(parentFd, S_IRWXU) == 0 &&
            (::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT))
            return true;
        return false;
    }

    bool reopenParent(int depth, int childFd)
    {
        Frame& parent = m_frames[depth];
        const int fd = ::openat(childFd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_dev != parent.dev || st.st_ino != parent.ino ||
            ::lseek(fd, parent.resume, SEEK_SET) < 0) {
            // Moved away while we were below it: what is left of it cannot be found again.
            ::close(fd);
            return false;
        }
        parent.fd = fd;
        parent.length = 0;
        parent.offset = 0;
        m_lowestOpen = depth;
        return true;
    }

    void closeAll()
    {
        for (int i = m_lowestOpen; i < int(m_frames.size()); ++i)
            ::close(m_frames[i].fd);
        m_frames.clear();
        m_lowestOpen = 0;
    }

    std::vector<Frame> m_frames;
    int m_lowestOpen = 0;
    std::unique_ptr<char[]> m_buffers[maxOpen];
    dev_t m_device = 0;
    QByteArray m_path;
    int m_error = 0;
    QByteArray m_errorAt;
    QList<QByteArray> m_mounts;
    int m_parentFd = -1;
    bool m_topGone = false;
    bool m_changed = false;
};

// The folders of one trash can, or of another folder that holds deleted items, opened without
// following a link at their own level.
struct OpenTrashFolder {
    Fd folder;
    Fd info; // the can's info/, when the folder is a can's files/
};

QString openTrashFolder(const QByteArray& folder, OpenTrashFolder& out)
{
    const QByteArray can = parentOf(folder);
    struct stat st;
    const bool isCan = nameOf(folder) == "files" &&
                       ::lstat((can + "/info").constData(), &st) == 0 && !S_ISREG(st.st_mode);
    const QByteArray top = isCan ? can : folder;
    Fd parentFd(::open(parentOf(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd.valid())
        return QStringLiteral("Cannot use the Trash folder %1: %2")
            .arg(shown(top), describe(errno));
    if (QString reason = checkFolder(parentFd.get(), nameOf(top), top, false); !reason.isEmpty())
        return reason;
    Fd topFd(::openat(parentFd.get(), nameOf(top).constData(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!topFd.valid())
        return QStringLiteral("Cannot use the Trash folder %1: %2")
            .arg(shown(top), describe(errno));
    if (!isCan) {
        out.folder = std::move(topFd);
        return {};
    }
    for (const char* sub : {"files", "info"}) {
        const QByteArray subPath = can + '/' + sub;
        if (QString reason = checkFolder(topFd.get(), sub, subPath, false); !reason.isEmpty())
            return reason;
        Fd fd(::openat(topFd.get(), sub, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd.valid())
            return QStringLiteral("Cannot use the Trash folder %1: %2")
                .arg(shown(subPath), describe(errno));
        (qstrcmp(sub, "files") == 0 ? out.folder : out.info) = std::move(fd);
    }
    return {};
}

// Opens the folder that is to hold `path`, one name at a time, never following a link: a link
// planted on the way could lead the entry anywhere. The walk starts at "/", or at `home` itself
// for a path inside it (the home may be spelt through a link, /home -> /var/home; below it no
// link is followed). Missing folders are made (0700) only below `home`. On failure the
// descriptor is invalid and `reason` says why.
Fd openParentChain(const QByteArray& path, const QByteArray& home, QString& reason)
{
    const QByteArray parent = parentOf(path);
    const bool inHome =
        !home.isEmpty() && home != "/" && (parent == home || parent.startsWith(home + '/'));
    QByteArray sofar = inHome ? home : QByteArray();
    Fd dir(::open(inHome ? home.constData() : "/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        reason = QStringLiteral("%1: %2").arg(shown(inHome ? home : "/"), describe(errno));
        return Fd();
    }
    for (const QByteArray& part : parent.mid(sofar.size()).split('/')) {
        if (part.isEmpty())
            continue;
        sofar += '/' + part;
        Fd next(
            ::openat(dir.get(), part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid() && errno == ENOENT) {
            if (home.isEmpty() || home == "/" || !sofar.startsWith(home + '/')) {
                reason = QStringLiteral("its folder %1 no longer exists").arg(shown(sofar));
                return Fd();
            }
            if (::mkdirat(dir.get(), part.constData(), 0700) != 0 && errno != EEXIST) {
                reason = QStringLiteral("its folder %1 cannot be made again: %2")
                             .arg(shown(sofar), describe(errno));
                return Fd();
            }
            next = Fd(::openat(dir.get(), part.constData(),
                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        }
        if (!next.valid()) {
            const int error = errno;
            struct stat st;
            if (::fstatat(dir.get(), part.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode))
                reason = QStringLiteral("the folder %1 on its way is now a link").arg(shown(sofar));
            else if (error == ENOTDIR)
                reason = QStringLiteral("%1 on its way is no longer a folder").arg(shown(sofar));
            else
                reason = QStringLiteral("%1: %2").arg(shown(sofar), describe(error));
            return Fd();
        }
        dir = std::move(next);
    }
    return dir;
}

// An entry that is no longer in its can: back in its place (the same entry lies at its original
// path), or gone from the Trash.
PutBackOutcome goneFromTrash(const QByteArray& original, const FileId& id)
{
    struct stat st;
    if (::lstat(original.constData(), &st) == 0 && FileId{st.st_dev, st.st_ino} == id)
        return {PutBackOutcome::Kind::alreadyBack, {}};
    return {PutBackOutcome::Kind::notInTrash, {}};
}

} // namespace

QByteArray LinuxTrash::homeTrashPath()
{
    QByteArray data;
    if (const char* env = std::getenv("XDG_DATA_HOME"); env && env[0] == '/')
        data = absoluteClean(env);
    else
        data = join(homeDirectory(), ".local/share");
    return join(data, "Trash");
}

TrashOutcome LinuxTrash::moveToTrash(const QByteArray& path)
{
    const QByteArray item = absoluteClean(path);
    if (item == "/")
        return TrashOutcome::failed(describe(EBUSY));
    struct stat st;
    if (::lstat(item.constData(), &st) != 0)
        return TrashOutcome::failed(describe(errno));
    const QByteArray name = nameOf(item);
    const std::optional<QByteArray> realParent = realPath(parentOf(item));
    if (!realParent)
        return TrashOutcome::failed(describe(errno));
    const QByteArray realItem = join(*realParent, name);

    Can can;
    const QByteArray home = homeTrashPath();
    if (deviceOfNearest(home) == st.st_dev) {
        if (struct stat trashStat; ::lstat(home.constData(), &trashStat) != 0 && errno == ENOENT)
            makeParents(home);
        if (QString reason = openCan(home, can); !reason.isEmpty())
            return TrashOutcome::failed(reason);
    } else if (QString reason = openTopdirCan(mountRootOf(*realParent), can); !reason.isEmpty()) {
        return TrashOutcome::failed(
            QStringLiteral("Trash is on another device, and this device's Trash cannot be used: ") +
            reason);
    }

    // Never move a trash can into itself, nor shuffle what already lies in it.
    const QByteArray realCan = realPath(can.dir).value_or(can.dir);
    if (realItem == realCan || realCan.startsWith(realItem + '/'))
        return TrashOutcome::failed(QStringLiteral("It holds the Trash itself"));
    if (realItem.startsWith(realCan + '/'))
        return TrashOutcome::failed(QStringLiteral("It is already in the Trash"));

    // Path= is absolute for the home trash, relative to the top directory elsewhere, and
    // percent-encoded either way so that any byte (newline, '%', invalid UTF-8) survives.
    const QByteArray original =
        can.topdir.isEmpty() ? item : realItem.mid(can.topdir == "/" ? 1 : can.topdir.size() + 1);
    const QByteArray info = "[Trash Info]\nPath=" + original.toPercentEncoding("/") +
                            "\nDeletionDate=" + deletionDate() + '\n';

    constexpr int maxAttempts = 64;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const QByteArray target = candidateName(name, attempt);
        const QByteArray infoName = target + infoSuffix;
        // The info file comes first and is claimed exclusively: whoever creates it owns the name.
        Fd infoFd(::openat(can.info.get(), infoName.constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!infoFd.valid()) {
            if (errno == EEXIST)
                continue;
            return TrashOutcome::failed(describe(errno));
        }
        struct stat taken;
        if (::fstatat(can.files.get(), target.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
            // A leftover in files/ without its info: keep it, take another name.
            infoFd.reset();
            ::unlinkat(can.info.get(), infoName.constData(), 0);
            continue;
        }
        const bool written = writeAll(infoFd.get(), info);
        const int writeError = errno;
        infoFd.reset();
        if (!written) {
            ::unlinkat(can.info.get(), infoName.constData(), 0);
            return TrashOutcome::failed(describe(writeError ? writeError : EIO));
        }
        int rc = ::renameat2(AT_FDCWD, item.constData(), can.files.get(), target.constData(),
                             RENAME_NOREPLACE);
        if (rc != 0 && errno == EINVAL) // file system without RENAME_NOREPLACE; checked above
            rc = ::renameat(AT_FDCWD, item.constData(), can.files.get(), target.constData());
        if (rc == 0)
            return TrashOutcome::moved(can.dir + "/files/" + target);
        const int renameError = errno;
        ::unlinkat(can.info.get(), infoName.constData(), 0);
        if (renameError != EEXIST)
            return TrashOutcome::failed(describe(renameError));
    }
    return TrashOutcome::failed(describe(EEXIST));
}

bool LinuxTrash::isInTrash(const QByteArray& path) const
{
    const QByteArray item = absoluteClean(path);
    const QByteArray files = parentOf(item);
    if (item == "/" || nameOf(files) != "files")
        return false;
    const QByteArray can = parentOf(files);
    const QByteArray home = homeTrashPath();
    if (can == home)
        return true;
    const std::optional<QByteArray> realCan = realPath(can);
    if (!realCan)
        return false;
    if (realCan == realPath(home))
        return true;

    const QByteArray uid = QByteArray::number(::getuid());
    QByteArray topdir;
    if (nameOf(*realCan) == ".Trash-" + uid)
        topdir = parentOf(*realCan);
    else if (nameOf(*realCan) == uid && nameOf(parentOf(*realCan)) == ".Trash")
        topdir = parentOf(parentOf(*realCan));
    else
        return false;
    // Only a can at the top of a file system is one; a folder that merely has the name is not.
    if (!isMountRoot(topdir))
        return false;
    struct stat st;
    return ::lstat((*realCan + "/info").constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

TrashOutcome LinuxTrash::erase(const QByteArray& path)
{
    if (!isInTrash(path))
        return TrashOutcome::failed(QStringLiteral("It is not in the Trash"));
    const QByteArray item = absoluteClean(path);
    return eraseIn(parentOf(item), item);
}

namespace {

// What a relative Path= in the can `can` is relative to: the folder holding the home can, or the
// top folder of a device can's file system. nullopt when the can cannot be found.
std::optional<QByteArray> infoBase(const QByteArray& can)
{
    const QByteArray home = LinuxTrash::homeTrashPath();
    if (can == home)
        return parentOf(home);
    const std::optional<QByteArray> realCan = realPath(can);
    if (!realCan)
        return std::nullopt;
    if (realCan == realPath(home))
        return parentOf(home);
    return nameOf(*realCan).startsWith(".Trash-") ? parentOf(*realCan)
                                                  : parentOf(parentOf(*realCan));
}

// Reads the .trashinfo `infoName` in the folder `dirFd` without following a link.
std::optional<TrashInfo> readInfo(int dirFd, const QByteArray& infoName, const QByteArray& base)
{
    Fd fd(::openat(dirFd, infoName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st;
    // An info file is a few hundred bytes; anything else is not one.
    constexpr off_t limit = 64 * 1024;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit)
        return std::nullopt;
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return parseTrashInfo(bytes, base);
}

} // namespace

std::optional<TrashInfo> LinuxTrash::trashInfo(const QByteArray& path) const
{
    if (!isInTrash(path))
        return std::nullopt;
    const QByteArray item = absoluteClean(path);
    const QByteArray can = parentOf(parentOf(item));
    const std::optional<QByteArray> base = infoBase(can);
    if (!base)
        return std::nullopt;
    return readInfo(AT_FDCWD, can + "/info/" + nameOf(item) + infoSuffix, *base);
}

namespace {

// Removes the entry `name` of an opened trash folder for good, then its .trashinfo. With
// `expected`, only while the name holds that entry; `changed` then tells when it did not.
TrashOutcome eraseEntry(const OpenTrashFolder& open, const QByteArray& name,
                        const FileId* expected = nullptr, bool* changed = nullptr)
{
    struct statx sx;
    if (::statx(open.folder.get(), name.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_INO, &sx) != 0)
        return TrashOutcome::failed(describe(errno));
    struct stat folderStat;
    if (S_ISDIR(sx.stx_mode) && ::fstat(open.folder.get(), &folderStat) == 0 &&
        (makedev(sx.stx_dev_major, sx.stx_dev_minor) != folderStat.st_dev ||
         ((sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
          (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT))))
        return TrashOutcome::failed(QStringLiteral("It is a mount point"));

    Eraser eraser;
    if (!eraser.run(open.folder.get(), name, expected)) {
        if (eraser.changed()) {
            if (changed)
                *changed = true;
            return TrashOutcome::failed(QStringLiteral("It is no longer the entry checked"));
        }
        if (!eraser.mounts().isEmpty())
            return TrashOutcome::failed(
                QStringLiteral("Erased around %1: another file system is mounted there, and its "
                               "files were left as they were")
                    .arg(shown(eraser.mounts().first())));
        const QString reason = describe(eraser.error() ? eraser.error() : EIO);
        if (eraser.errorAt().isEmpty() || eraser.errorAt() == name)
            return TrashOutcome::failed(reason);
        return TrashOutcome::failed(QStringLiteral("%1 (%2)").arg(reason, shown(eraser.errorAt())));
    }
    // The info goes last: if removal stops half-way, what is left still shows in the Trash.
    if (open.info.valid())
        ::unlinkat(open.info.get(), (name + infoSuffix).constData(), 0);
    return TrashOutcome::erased();
}

} // namespace

TrashOutcome LinuxTrash::eraseIn(const QByteArray& folderPath, const QByteArray& path)
{
    const QByteArray folder = absoluteClean(folderPath);
    const QByteArray item = absoluteClean(path);
    if (item == "/" || folder == "/" || parentOf(item) != folder)
        return TrashOutcome::failed(QStringLiteral("It is not in the Trash"));
    OpenTrashFolder open;
    if (QString reason = openTrashFolder(folder, open); !reason.isEmpty())
        return TrashOutcome::failed(reason);
    return eraseEntry(open, nameOf(item));
}

int LinuxTrash::removeOrphanedInfo(const QByteArray& filesFolder)
{
    const QByteArray folder = absoluteClean(filesFolder);
    OpenTrashFolder open;
    if (!openTrashFolder(folder, open).isEmpty() || !open.info.valid())
        return 0;
    const int infoFd = ::dup(open.info.get());
    DIR* dir = infoFd >= 0 ? ::fdopendir(infoFd) : nullptr;
    if (!dir) {
        if (infoFd >= 0)
            ::close(infoFd);
        return 0;
    }
    const std::time_t oldEnough = std::time(nullptr) - orphanAgeSeconds;
    QList<QByteArray> orphans;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.endsWith(infoSuffix) || name.size() == infoSuffixLength)
            continue;
        struct stat st;
        if (::fstatat(open.info.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_mtime > oldEnough)
            continue;
        const QByteArray entryName = name.chopped(infoSuffixLength);
        if (::fstatat(open.folder.get(), entryName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
            errno == ENOENT)
            orphans.append(name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const QByteArray& name : orphans) {
        if (::unlinkat(open.info.get(), name.constData(), 0) == 0)
            ++removed;
    }
    return removed;
}

PutBackOutcome LinuxTrash::putBack(const QByteArray& location, const TrashInfo& expected,
                                   const FileId& id, const QByteArray& home)
{
    using Kind = PutBackOutcome::Kind;
    const QByteArray item = absoluteClean(location);
    const QByteArray original = absoluteClean(expected.originalPath);
    if (original == "/" || !expected.originalPath.startsWith('/'))
        return {Kind::failed, QStringLiteral("its recorded place is not a path")};
    struct stat st;
    if (::lstat(item.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return goneFromTrash(original, id);
        return {Kind::failed, describe(errno)};
    }
    if (!isInTrash(item))
        return {Kind::failed, QStringLiteral("It is not in the Trash")};
    OpenTrashFolder open;
    if (QString reason = openTrashFolder(parentOf(item), open); !reason.isEmpty())
        return {Kind::failed, reason};
    if (!open.info.valid())
        return {Kind::changed, {}};
    const QByteArray name = nameOf(item);
    // The record first, then the entry: if another restore takes the entry meanwhile, its record
    // may be gone already, and the entry's absence then tells what happened.
    const std::optional<TrashInfo> info = trashInfo(item);
    if (::fstatat(open.folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return goneFromTrash(original, id);
        return {Kind::failed, describe(errno)};
    }
    if (!info || *info != expected || FileId{st.st_dev, st.st_ino} != id)
        return {Kind::changed, {}};

    QString reason;
    const Fd parent = openParentChain(original, absoluteClean(home), reason);
    if (!parent.valid())
        return {Kind::failed, reason};
    const QByteArray leaf = nameOf(original);
    int rc = ::renameat2(open.folder.get(), name.constData(), parent.get(), leaf.constData(),
                         RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL && !S_ISDIR(st.st_mode)) {
        // A file system without RENAME_NOREPLACE: a hard link never replaces either.
        rc = ::linkat(open.folder.get(), name.constData(), parent.get(), leaf.constData(), 0);
        if (rc == 0)
            ::unlinkat(open.folder.get(), name.constData(), 0);
    }
    if (rc != 0) {
        const int error = errno;
        if (error == EEXIST || error == ENOTEMPTY)
            return {Kind::placeTaken, {}};
        if (error == ENOENT)
            return goneFromTrash(original, id);
        if (error == EXDEV)
            return {Kind::failed, QStringLiteral("its folder is now on another file system")};
        return {Kind::failed, describe(error)};
    }
    ::unlinkat(open.info.get(), (name + infoSuffix).constData(), 0);
    return {Kind::putBack, {}};
}

EraseMovedOutcome LinuxTrash::eraseMoved(const QByteArray& location, const TrashInfo& expected,
                                         const FileId& id)
{
    using Kind = EraseMovedOutcome::Kind;
    const QByteArray item = absoluteClean(location);
    struct stat st;
    if (::lstat(item.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {Kind::notInTrash, {}};
        return {Kind::failed, describe(errno)};
    }
    if (!isInTrash(item))
        return {Kind::failed, QStringLiteral("It is not in the Trash")};
    OpenTrashFolder open;
    if (QString reason = openTrashFolder(parentOf(item), open); !reason.isEmpty())
        return {Kind::failed, reason};
    if (!open.info.valid())
        return {Kind::changed, {}};
    const QByteArray name = nameOf(item);
    const std::optional<QByteArray> base = infoBase(parentOf(parentOf(item)));
    if (!base)
        return {Kind::failed, QStringLiteral("Its trash can cannot be found")};
    // Both read through the folders just opened, so neither a link put in place of the can's
    // folders nor a rename of them meanwhile leads anywhere else.
    const std::optional<TrashInfo> info = readInfo(open.info.get(), name + infoSuffix, *base);
    if (::fstatat(open.folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return {Kind::notInTrash, {}};
        return {Kind::failed, describe(errno)};
    }
    if (!info || *info != expected || FileId{st.st_dev, st.st_ino} != id)
        return {Kind::changed, {}};
    bool changed = false;
    const TrashOutcome erased = eraseEntry(open, name, &id, &changed);
    if (changed)
        return {Kind::changed, {}};
    if (!erased.ok)
        return {Kind::failed, erased.reason};
    return {Kind::erased, {}};
}

QList<QByteArray> LinuxTrash::deviceCans(const QByteArray& topdir) const
{
    const QByteArray uid = QByteArray::number(::getuid());
    return {join(topdir, ".Trash/" + uid), join(topdir, ".Trash-" + uid)};
}

} // namespace host
