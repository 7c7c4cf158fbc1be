#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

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

// Runs one command line with "/bin/sh -c <command>" in the environment of the user's login shell,
// with the package-manager folders first on the search path, on a worker thread of its own.
// The login shell may be of any family (sh, bash, zsh, fish, csh, tcsh...): it is only asked,
// once, for its environment, with a command line every family reads the same way; its syntax
// never meets the commands. When it cannot answer (missing, hangs, fails, prints something
// else), the commands run in Dustoria's own environment. Several runs may be in flight; none
// ever blocks the caller's thread. A run in flight keeps what it needs alive, so the runner may
// go before its runs end.
class ShellRunner {
public:
    static constexpr char launchFailurePrefix[] = "Failed to launch shell: ";

    // Time limits, in seconds.
    static constexpr double probeTimeoutSeconds = 20;
    // For the login shell to tell its environment (profiles that start agents can be slow).
    static constexpr double loginEnvironmentTimeoutSeconds = 10;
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

    // The login shell asked for the environment: the one given, else the host's ("/bin/zsh" on
    // macOS; on Linux the login shell from the password database, "/bin/sh" when the account
    // names none).
    QString shellPath() const;

    // The package-manager folders put first, in this order, on every command's search path,
    // ahead of the login shell's own.
    static QStringList searchPathPrefix();

    // The command line the login shell runs to tell its environment: the same words in every
    // shell family, the environment printed by an outside program, not the shell.
    static QString loginEnvironmentCommand();

    // For tests, before the first run: the folders put first on the search path (instead of
    // searchPathPrefix()), the shell that runs the commands (instead of /bin/sh) and the time
    // the login shell has to answer.
    void setSearchPathPrefix(const QStringList& folders);
    void setCommandShell(const QString& path);
    void setLoginEnvironmentTimeout(double seconds);

    // Runs `command` unchanged through /bin/sh, first asking the login shell for its
    // environment when it has not been asked yet (or Dustoria's own environment changed since).
    // A limit of zero, less, or not finite means none. On timeout the whole process group gets
    // SIGTERM, then SIGKILL after the grace period; the result keeps what was printed, stderr ends
    // with "Timed out after N s" and status is 124. Never fails: a shell that cannot start gives
    // status -1 and the launch failure in stderr.
    QFuture<ShellResult> run(const QString& command, double timeoutSeconds) const;

    // Whether a command finds `name` ("command -v <name>" exits 0 and prints something). A
    // name that is not a plain command name is never passed to the shell and gives false.
    QFuture<bool> isInstalled(const QString& name) const;

    // Sends SIGTERM to the process group of every run in flight (the command line does this
    // when the user presses Ctrl-C). Each run then ends as its command does on SIGTERM; a run
    // still waiting for the login shell's environment ends with 128 + SIGTERM, its command
    // never started.
    void terminateAll() const;

    // The installation probe for a command name: "command -v " + name.
    static QString installationProbe(const QString& name);

    struct Runs;

private:
    const host::UserSession& m_session;
    QString m_shell;
    std::shared_ptr<Runs> m_runs;
};
