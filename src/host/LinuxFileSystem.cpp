#include "LinuxFileSystem.h"

#include <QFile>
#include <QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace host {

namespace {

LinuxFileSystem& hostFileSystem()
{
    static LinuxFileSystem instance;
    return instance;
}

FileSystem* installed = nullptr;

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::regular;
    if (S_ISDIR(mode))
        return FileKind::directory;
    if (S_ISLNK(mode))
        return FileKind::symlink;
    return FileKind::other;
}

} // namespace

FileSystem& fileSystem()
{
    return installed ? *installed : hostFileSystem();
}

void setFileSystem(FileSystem* replacement)
{
    installed = replacement;
}

QByteArray LinuxFileSystem::homeDirectory() const
{
    QByteArray home;
    if (const char* env = std::getenv("HOME"); env && *env)
        home = env;
    else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    else
        home = "/";
    return standardize(home);
}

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
    case UserDirectory::downloads: {
        // The desktop's user-dirs configuration; QStandardPaths falls back to ~/Downloads itself,
        // so only a location other than that counts as relocated.
        const QString location = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        const QByteArray path = standardize(QFile::encodeName(location));
        if (path.isEmpty() || path == homeDirectory() || path == homeDirectory() + "/Downloads")
            return {};
        return path;
    }
    }
    const char* value = variable ? std::getenv(variable) : nullptr;
    if (!value || value[0] != '/')
        return {};
    return standardize(QByteArray(value));
}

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

FileKind LinuxFileSystem::kind(const QByteArray& path, bool followLinks) const
{
    struct stat st;
    const int rc = followLinks ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st);
    return rc == 0 ? kindOf(st.st_mode) : FileKind::none;
}

bool LinuxFileSystem::list(const QByteArray& dir, std::vector<QByteArray>& children) const
{
    children.clear();
    DIR* d = ::opendir(dir.constData());
    if (!d)
        return false;
    QByteArray prefix = dir;
    if (!prefix.endsWith('/'))
        prefix += '/';
    while (dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        children.push_back(prefix + n);
    }
    ::closedir(d);
    return true;
}

std::int64_t LinuxFileSystem::treeSize(const QByteArray& path) const
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return 0;
    if (S_ISREG(st.st_mode))
        return st.st_size;
    if (!S_ISDIR(st.st_mode))
        return 0;
    std::int64_t total = 0;
    std::vector<QByteArray> children;
    if (!list(path, children))
        return 0;
    for (const QByteArray& child : children)
        total += treeSize(child);
    return total;
}

std::optional<std::int64_t> LinuxFileSystem::fileSize(const QByteArray& path) const
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return std::nullopt;
    return std::int64_t(st.st_size);
}

std::optional<std::int64_t> LinuxFileSystem::modificationTimeMs(const QByteArray& path) const
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return std::nullopt;
    return std::int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

bool LinuxFileSystem::canOpenForReading(const QByteArray& path) const
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}

} // namespace host
