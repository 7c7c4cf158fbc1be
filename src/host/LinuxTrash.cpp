#include "LinuxTrash.h"

#include "LinuxFileSystem.h"

#include <QFile>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

namespace host {

namespace {

LinuxTrash& hostTrash()
{
    static LinuxTrash instance;
    return instance;
}

Trash* installed = nullptr;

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
    if (const char* env = std::getenv("HOME"); env && *env)
        return absoluteClean(env);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return absoluteClean(pw->pw_dir);
    return "/";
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

// Checks one folder of a trash can, creating it when missing. Empty when it can be used.
QString checkFolder(int parentFd, const QByteArray& name, const QByteArray& shownPath)
{
    struct stat st;
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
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
    const std::time_t now = std::time(nullptr);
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

// Removes `name` in `parentFd` and everything below it without following links. Folders we own
// but may not write or list are opened up first (read-only trees such as module caches end up
// in the Trash too). Returns 0 or the first error.
int removeTree(int parentFd, const char* name, bool isDirectory)
{
    if (!isDirectory) {
        if (::unlinkat(parentFd, name, 0) == 0 || errno == ENOENT)
            return 0;
        return errno;
    }
    int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == EACCES && ::fchmodat(parentFd, name, S_IRWXU, 0) == 0)
        fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    int firstError = 0;
    bool openedUp = false;
    while (const dirent* entry = ::readdir(dir)) {
        const char* child = entry->d_name;
        if (child[0] == '.' && (child[1] == 0 || (child[1] == '.' && child[2] == 0)))
            continue;
        bool childIsDirectory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st;
            childIsDirectory =
                ::fstatat(fd, child, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        int error = removeTree(fd, child, childIsDirectory);
        if (error == EACCES && !openedUp) {
            openedUp = true;
            if (::fchmod(fd, S_IRWXU) == 0)
                error = removeTree(fd, child, childIsDirectory);
        }
        if (error && !firstError)
            firstError = error;
    }
    ::closedir(dir);
    if (firstError)
        return firstError;
    if (::unlinkat(parentFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

} // namespace

Trash& trash()
{
    return installed ? *installed : hostTrash();
}

void setTrash(Trash* replacement)
{
    installed = replacement;
}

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
    struct stat st;
    if (::lstat(item.constData(), &st) != 0)
        return TrashOutcome::failed(describe(errno));
    const QByteArray files = parentOf(item);
    Fd filesFd(::open(files.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!filesFd.valid())
        return TrashOutcome::failed(describe(errno));
    const QByteArray name = nameOf(item);
    if (const int error = removeTree(filesFd.get(), name.constData(), S_ISDIR(st.st_mode)))
        return TrashOutcome::failed(describe(error));
    // The info goes last: if removal stops half-way, what is left still shows in the Trash.
    const QByteArray info = parentOf(files) + "/info/" + name + infoSuffix;
    ::unlink(info.constData());
    return TrashOutcome::erased();
}

} // namespace host
