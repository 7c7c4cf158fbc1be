/*
 * Keeps journals as files in one private folder, whose path is worked out anew for each call.
 * Writing makes the folder when needed and replaces a file in one step; reading, listing and
 * setting aside never create it. Methods given a name accept only a bare one. Those returning a
 * QString report success as an empty string and failure as a reason.
 */
#include "LinuxJournalFiles.h"

#include "XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// A bare file name: nothing that leads out of the folder.
bool isBareName(const QString& name)
{
    // A null character would end the name early once it reaches a system call.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QChar(0));
}

// Makes the folders of `path` that are missing, each private to the user.
QString makeFolder(const QByteArray& path)
{
    // Takes each prefix ending before a slash, then the whole path: "/a/b" makes "/a" at i = 2 and
    // "/a/b" at i = 4.
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const QByteArray part = path.left(i);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return QFile::decodeName(part) + QStringLiteral(": ") +
                   QString::fromLocal8Bit(std::strerror(errno));
    }
    // EEXIST above also covers a file or a link, so the last folder is checked; lstat() makes a
    // link fail.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QFile::decodeName(path) + QStringLiteral(": not a folder");
    return {};
}

} // namespace

QByteArray LinuxJournalFiles::folder() const
{
    return xdg::stateHome() + "/Dustoria/journal";
}

QString LinuxJournalFiles::write(const QString& name, const QByteArray& bytes)
{
    if (!isBareName(name))
        return QStringLiteral("%1: not a journal name").arg(name);
    const QByteArray dir = folder();
    if (QString reason = makeFolder(dir); !reason.isEmpty())
        return reason;
    QSaveFile file(QFile::decodeName(dir) + QLatin1Char('/') + name);
    // 0600 before a byte is written (the folder is private too).
    if (!file.open(QIODevice::WriteOnly) || ::fchmod(file.handle(), 0600) != 0 ||
        file.write(bytes) != bytes.size() || !file.commit())
        return file.fileName() + QStringLiteral(": ") + file.errorString();
    return {};
}

QStringList LinuxJournalFiles::names() const
{
    // A folder that does not exist yet gives an empty list.
    return QDir(QFile::decodeName(folder()))
        .entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden, QDir::NoSort);
}

std::optional<QByteArray> LinuxJournalFiles::read(const QString& name) const
{
    if (!isBareName(name))
        return std::nullopt;
    QFile file(QFile::decodeName(folder()) + QLatin1Char('/') + name);
    // A journal is a few megabytes at most; anything far larger is not one.
    constexpr qint64 limit = 256 * 1024 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return std::nullopt;
    return file.readAll();
}

QString LinuxJournalFiles::setAside(const QString& name)
{
    if (!isBareName(name))
        return QStringLiteral("%1: not a journal name").arg(name);
    const QByteArray path = folder() + '/' + QFile::encodeName(name);
    // The new ending hides the file from names(), which matches *.json. An earlier .damaged file
    // of the same name is replaced.
    const QByteArray target = path + ".damaged";
    if (::rename(path.constData(), target.constData()) != 0)
        return QFile::decodeName(path) + QStringLiteral(": ") +
               QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

} // namespace host
