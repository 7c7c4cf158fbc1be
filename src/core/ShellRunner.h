#pragma once

#include <QFuture>
#include <QString>

#include <memory>

// What one shell run printed and how it ended.
struct ShellResult {
    QString stdout; // standard output as UTF-8 (an invalid byte becomes U+FFFD)
    QString stderr; // standard error, likewise; never mixed with stdout
    int status = 0; // exit status; 128 + n after signal n; 124 on timeout; -1 when no shell ran
    friend bool operator==(const ShellResult&, const ShellResult&) = default;
};

namespace host {
class ProcessGroups;
class UserSession;
} // namespace host

// Runs one command line through the user's login shell ("<shell> -l -c <prefix><command>") on a
// worker thread of its own, with the package-manager folders first on the search path. Several
// runs may be in flight; none ever blocks the caller's thread. A run in flight keeps what it
// needs alive, so the runner may go before its runs end.
class ShellRunner {
public:
    static constexpr char launchFailurePrefix[] = "Failed to launch shell: ";

    // Time limits, in seconds.
    static constexpr double probeTimeoutSeconds = 20;
    static constexpr double inspectionTimeoutSeconds = 120;
    static constexpr double cleanupTimeoutSeconds = 30 * 60;
    // Between SIGTERM to the command's process group and SIGKILL.
    static constexpr int terminationGraceSeconds = 5;
    // Exit status reported when the time limit ran out (as timeout(1) does).
    static constexpr int timedOutStatus = 124;
    // Each stream is kept whole up to this much; past it, its first and last halves
    // (OutputCapture). The rest is read and dropped so the child never stalls.
    static constexpr qsizetype outputLimitBytes = 16 * 1024 * 1024;

    // `session` names the login shell (it must outlive the runner); `shell`, when not empty,
    // is used instead (tests).
    ShellRunner(const host::UserSession& session, std::shared_ptr<const host::ProcessGroups> groups,
                const QString& shell = {});
    ~ShellRunner();
    ShellRunner(const ShellRunner&) = delete;
    ShellRunner& operator=(const ShellRunner&) = delete;

    // The shell used: the one given, else the host's ("/bin/zsh" on macOS; on Linux the login
    // shell from the password database, "/bin/sh" when the account names none).
    QString shellPath() const;

    // The text put before every command: exports PATH with the package-manager folders first.
    static QString commandPrefix();

    // Runs `command` unchanged through the shell. A limit of zero, less, or not finite means
    // none. On timeout the whole process group gets SIGTERM, then SIGKILL after the grace
    // period; the result keeps what was printed, stderr ends with "Timed out after N s" and
    // status is 124. Never fails: a shell that cannot start gives status -1 and the launch
    // failure in stderr.
    QFuture<ShellResult> run(const QString& command, double timeoutSeconds) const;

    // Whether the login shell resolves `name` ("command -v <name>" exits 0 and prints
    // something). A name that is not a plain command name is never passed to the shell and
    // gives false.
    QFuture<bool> isInstalled(const QString& name) const;

    // Sends SIGTERM to the process group of every run in flight (the command line does this
    // when the user presses Ctrl-C). Each run then ends as its command does on SIGTERM.
    void terminateAll() const;

    // The installation probe for a command name: "command -v " + name.
    static QString installationProbe(const QString& name);

    struct Runs;

private:
    const host::UserSession& m_session;
    QString m_shell;
    std::shared_ptr<Runs> m_runs;
};
