#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// A throw-away home directory: HOME and the XDG variables point into it for the lifetime of the
// fixture and are restored afterwards.
class TempHome {
public:
    TempHome()
    {
        root = QFile::encodeName(dir.path());
        for (const char* name : saved)
            previous.append(qgetenv(name));
        qputenv("HOME", root);
        for (int i = 1; i < int(std::size(saved)); ++i)
            qunsetenv(saved[i]);
    }
    ~TempHome()
    {
        removeContents(root);
        for (int i = 0; i < int(std::size(saved)); ++i) {
            if (previous[i].isNull())
                qunsetenv(saved[i]);
            else
                qputenv(saved[i], previous[i]);
        }
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    // Absolute path of a home-relative path.
    QByteArray path(const QByteArray& relative) const { return root + '/' + relative; }

    // Creates a file (and its folders) with `size` bytes of content.
    QByteArray file(const QByteArray& relative, qint64 size = 1)
    {
        const QByteArray p = path(relative);
        mkdirs(p.left(p.lastIndexOf('/')));
        const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            qFatal("cannot create %s", p.constData());
        const QByteArray chunk(4096, 'x');
        for (qint64 left = size; left > 0;) {
            const qint64 n = qMin<qint64>(left, chunk.size());
            if (::write(fd, chunk.constData(), size_t(n)) != n)
                qFatal("cannot write %s", p.constData());
            left -= n;
        }
        ::close(fd);
        return p;
    }

    // Sets the modification time of `relative` back a day (a log no longer being written).
    void age(const QByteArray& relative)
    {
        setModified(path(relative), (std::int64_t(::time(nullptr)) - 86'400) * 1000);
    }

    // Sets the access and modification times of the entry at the absolute `path` (a link
    // itself, not its target) to `ms` since the epoch.
    static void setModified(const QByteArray& path, std::int64_t ms)
    {
        timespec times[2];
        times[0].tv_sec = times[1].tv_sec = time_t(ms / 1000);
        times[0].tv_nsec = times[1].tv_nsec = long(ms % 1000) * 1'000'000;
        if (::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
            qFatal("cannot set the date of %s", path.constData());
    }

    // Creates a folder (and its parents).
    QByteArray folder(const QByteArray& relative)
    {
        const QByteArray p = path(relative);
        mkdirs(p);
        return p;
    }

    static void mkdirs(const QByteArray& p)
    {
        for (qsizetype i = 1; i <= p.size(); ++i) {
            if (i == p.size() || p[i] == '/')
                ::mkdir(p.left(i).constData(), 0755);
        }
    }

    // Removes everything below `path` through directory descriptors, so names that are not
    // valid UTF-8, modes without write permission and trees deeper than PATH_MAX all go
    // (QTemporaryDir works with decoded path strings and gives up on those).
    static void removeContents(const QByteArray& path)
    {
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            removeContentsAt(fd);
    }

    QTemporaryDir dir;
    QByteArray root;

private:
    // Takes ownership of `fd`.
    static void removeContentsAt(int fd)
    {
        ::fchmod(fd, 0700);
        DIR* d = ::fdopendir(fd);
        if (!d) {
            ::close(fd);
            return;
        }
        QList<QByteArray> names;
        while (dirent* e = ::readdir(d)) {
            const QByteArray name(e->d_name);
            if (name != "." && name != "..")
                names.append(name);
        }
        for (const QByteArray& name : names) {
            if (::unlinkat(fd, name.constData(), 0) == 0)
                continue;
            const int child =
                ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) {
                ::fchmodat(fd, name.constData(), 0700, 0);
                const int retry =
                    ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (retry < 0)
                    continue;
                removeContentsAt(retry);
            } else {
                removeContentsAt(child);
            }
            if (::unlinkat(fd, name.constData(), AT_REMOVEDIR) != 0 && errno == EBUSY) {
                // A file system a test mounted here in its private mount view: detached, its
                // folder goes too (the home would otherwise outlive the test in /tmp).
                const QByteArray at = "/proc/self/fd/" + QByteArray::number(fd) + '/' + name;
                if (::umount2(at.constData(), MNT_DETACH) == 0)
                    ::unlinkat(fd, name.constData(), AT_REMOVEDIR);
            }
        }
        ::closedir(d);
    }

    // The runtime and state folders too: the scheduled run's lock file then lies in this home,
    // so tests running at the same time never share it.
    // HOME first; the rest are cleared: the XDG folders and the tools' own folder settings.
    static constexpr const char* saved[] = {"HOME",
                                            "XDG_CACHE_HOME",
                                            "XDG_CONFIG_HOME",
                                            "XDG_DATA_HOME",
                                            "XDG_STATE_HOME",
                                            "XDG_RUNTIME_DIR",
                                            "CP_CACHE_DIR",
                                            "PIP_CACHE_DIR",
                                            "npm_config_cache",
                                            "NPM_CONFIG_CACHE",
                                            "HF_HOME",
                                            "HF_HUB_CACHE",
                                            "OLLAMA_MODELS"};
    QList<QByteArray> previous;
};
