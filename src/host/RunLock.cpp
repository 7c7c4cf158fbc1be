#include "RunLock.h"

#include "XdgFolders.h"

#include <QDir>
#include <QFile>

#include <utility>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// An environment variable that names an absolute path, else nothing.
QByteArray absoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? QByteArray(value) : QByteArray();
}

bool isDirectory(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A runtime folder as the base-directory specification has it: the user's own, open to
// nobody else. Anyone else could hold a lock file there and keep runs from ever starting.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 0077) == 0;
}

} // namespace

RunLock::RunLock(const QByteArray& path)
{
    // No link is followed to the file itself: a link planted there could point anywhere.
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        m_error = QFile::decodeName(path) + QStringLiteral(": ") +
                  QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    int rc;
    do {
        rc = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_state = State::acquired;
        return;
    }
    const int error = errno;
    ::close(m_fd);
    m_fd = -1;
    if (error == EWOULDBLOCK) {
        m_state = State::held;
        return;
    }
    m_error = QFile::decodeName(path) + QStringLiteral(": ") +
              QString::fromLocal8Bit(std::strerror(error));
}

RunLock::~RunLock()
{
    // Closing the only descriptor of the open file releases the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

// The runtime folder when it is private to the user, else the state folder (made when
// missing), and whether it is the runtime folder.
std::pair<QByteArray, bool> lockFolder()
{
    const QByteArray runtime = absoluteVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return {runtime, true};
    const QByteArray folder = xdg::stateHome() + "/Dustoria";
    if (!isDirectory(folder)) {
        QDir().mkpath(QFile::decodeName(folder));
        ::chmod(folder.constData(), 0700);
    }
    return {folder, false};
}

} // namespace

QByteArray RunLock::scheduledRunPath()
{
    const auto [folder, runtime] = lockFolder();
    return folder + (runtime ? "/dustoria-schedule.lock" : "/schedule.lock");
}

QByteArray RunLock::instancePath()
{
    const auto [folder, runtime] = lockFolder();
    return folder + (runtime ? "/dustoria-instance.lock" : "/instance.lock");
}

} // namespace host
