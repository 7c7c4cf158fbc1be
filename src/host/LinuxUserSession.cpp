/*
 * Reads the user's login shell from the passwd database and asks whether descriptor 0 is a
 * terminal, keeping no state between calls.
 */
#include "LinuxUserSession.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace host {

QByteArray LinuxUserSession::loginShell() const
{
    // The reentrant form: shell runs start on worker threads.
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? size_t(hint) : 4096);
    passwd entry{};
    passwd* found = nullptr;
    for (;;) {
        const int rc = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the entry did not fit: from 4096 bytes the buffer doubles up to 1 MiB, then
        // the lookup gives up with an empty result.
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        break;
    }
    if (!found || !found->pw_shell)
        return {};
    return QByteArray(found->pw_shell);
}

bool LinuxUserSession::standardInputIsTerminal() const
{
    return ::isatty(STDIN_FILENO) == 1;
}

} // namespace host
