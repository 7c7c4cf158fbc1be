#include "ShellRunner.h"

#include "OutputCapture.h"
#include "ProcessGroups.h"
#include "UserSession.h"

#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <climits>
#include <cmath>
#include <csignal>
#include <optional>

// What runs in flight share with the runner: the process-group leaders, for terminateAll(), the
// settings they start with, and the login shell's environment once asked.
struct ShellRunner::Runs {
    std::shared_ptr<const host::ProcessGroups> groups;
    QMutex mutex;
    QSet<qint64> leaders;
    quint64 terminations = 0; // terminateAll() calls so far
    QStringList searchPathPrefix = ShellRunner::searchPathPrefix();
    QString commandShell = QStringLiteral("/bin/sh");
    double environmentTimeout = ShellRunner::loginEnvironmentTimeoutSeconds;

    // Held while the login shell is asked, so that runs starting meanwhile wait for its answer
    // instead of asking again.
    QMutex environmentMutex;
    bool asked = false;
    QString askedShell;
    QProcessEnvironment askedWith; // Dustoria's own environment when asked
    QProcessEnvironment environment;
};

Q_LOGGING_CATEGORY(lcTools, "dustoria.tools", QtWarningMsg)

namespace {

using Runs = ShellRunner::Runs;
using Signal = host::ProcessGroups::Signal;
constexpr int terminationGraceSeconds = ShellRunner::terminationGraceSeconds;
constexpr int timedOutStatus = ShellRunner::timedOutStatus;
constexpr int terminatedStatus = 128 + SIGTERM;

// Starts the line the environment follows; anything a profile prints comes before it.
constexpr char environmentMark[] = "dustoria-login-environment";
// An environment larger than this is not one (execve takes far less): the shell printed junk.
constexpr qsizetype environmentLimitBytes = 4 * 1024 * 1024;
// The search path when neither the login shell nor Dustoria has one.
constexpr char fallbackSearchPath[] = "/usr/local/bin:/usr/bin:/bin";

// Runs outlive any caller's wait (a cleanup may take half an hour), so they get threads of
// their own rather than the shared pool. Never destroyed: a cleanup still running at quit must
// not hold the exit up.
QThreadPool& runnerPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(64);
        return p;
    }();
    return *pool;
}

QString limitText(double seconds)
{
    return QString::number(seconds, 'g', 10);
}

quint64 terminationsSoFar(Runs& runs)
{
    QMutexLocker lock(&runs.mutex);
    return runs.terminations;
}

struct Waited {
    bool started = false;
    bool timedOut = false;
    bool terminated = false; // terminateAll() was called after `since`
};

// Starts `process` as the leader of a new session and process group and waits in `loop` until
// it ends; the caller has connected its output handlers. When the limit runs out the group gets
// SIGTERM, then SIGKILL after the grace period. A terminateAll() since `since` that came too
// early to find the leader is passed on as soon as the leader is known.
Waited startAndWait(Runs& runs, QProcess& process, QEventLoop& loop, double timeoutSeconds,
                    quint64 since)
{
    runs.groups->startInNewSession(process);
    Waited waited;
    bool finished = false;
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QTimer grace;
    grace.setSingleShot(true);
    // Signals go to the group only while the leader is still unreaped: its id is then ours.
    QObject::connect(&grace, &QTimer::timeout, &loop, [&] {
        if (process.state() == QProcess::Running)
            runs.groups->signalGroup(process.processId(), Signal::kill);
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        if (process.state() != QProcess::Running)
            return;
        waited.timedOut = true;
        runs.groups->signalGroup(process.processId(), Signal::terminate);
        grace.start(terminationGraceSeconds * 1000);
    });

    process.start();
    if (!process.waitForStarted(-1))
        return waited;
    waited.started = true;
    if (std::isfinite(timeoutSeconds) && timeoutSeconds > 0)
        limit.start(int(std::min(timeoutSeconds * 1000.0, double(INT_MAX))));
    const qint64 leader = process.processId();
    {
        QMutexLocker lock(&runs.mutex);
        runs.leaders.insert(leader);
        if (runs.terminations != since && process.state() == QProcess::Running)
            runs.groups->signalGroup(leader, Signal::terminate);
    }
    if (!finished && process.state() != QProcess::NotRunning)
        loop.exec();
    {
        QMutexLocker lock(&runs.mutex);
        runs.leaders.remove(leader);
        waited.terminated = runs.terminations != since;
    }
    return waited;
}

// csh and tcsh take -l only as their sole argument; they read ~/.cshrc (or ~/.tcshrc), where
// their users set the path, for every shell, so -c alone gets it.
QStringList loginArguments(const QString& shell)
{
    const QString name = shell.section(QLatin1Char('/'), -1);
    const QString command = ShellRunner::loginEnvironmentCommand();
    if (name == QLatin1String("csh") || name == QLatin1String("tcsh") ||
        name == QLatin1String("bsd-csh"))
        return {QStringLiteral("-c"), command};
    return {QStringLiteral("-l"), QStringLiteral("-c"), command};
}

bool isVariableName(QByteArrayView name)
{
    if (name.isEmpty() || (name.front() >= '0' && name.front() <= '9'))
        return false;
    for (char c : name) {
        if (!(c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
              (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// The environment after the mark line: NUL-terminated NAME=value records. Nothing when the mark
// or a complete record is missing. What only describes the asking shell itself is left out.
std::optional<QProcessEnvironment> parseEnvironment(const QByteArray& output)
{
    const QByteArray mark = QByteArray(environmentMark) + '\n';
    const qsizetype at = output.indexOf(mark);
    if (at < 0)
        return std::nullopt;
    const QByteArray records = output.mid(at + mark.size());
    const qsizetype end = records.lastIndexOf('\0');
    if (end < 0)
        return std::nullopt;
    static const QSet<QByteArray> shellOwn = {"_", "SHLVL", "PWD", "OLDPWD"};
    QProcessEnvironment environment;
    for (const QByteArray& record : records.left(end).split('\0')) {
        const qsizetype equals = record.indexOf('=');
        const QByteArray name = record.left(equals);
        if (equals <= 0 || !isVariableName(name) || shellOwn.contains(name))
            continue;
        environment.insert(QString::fromLocal8Bit(name),
                           QString::fromLocal8Bit(record.mid(equals + 1)));
    }
    if (environment.isEmpty())
        return std::nullopt;
    return environment;
}

enum class Answer { told, failed, interrupted };

// Asks the login shell for its environment.
Answer askLoginShell(Runs& runs, const QString& shell, const QProcessEnvironment& own,
                     double timeoutSeconds, quint64 since, QProcessEnvironment& environment)
{
    QEventLoop loop;
    QProcess process;
    process.setProgram(shell);
    process.setArguments(loginArguments(shell));
    process.setProcessEnvironment(own);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QByteArray output;
    bool overflow = false;
    auto read = [&] {
        const QByteArray chunk = process.readAllStandardOutput();
        if (overflow)
            return;
        if (output.size() + chunk.size() <= environmentLimitBytes) {
            output += chunk;
            return;
        }
        // No environment is that large: stop the flood instead of waiting out the limit.
        overflow = true;
        if (process.state() == QProcess::Running)
            runs.groups->signalGroup(process.processId(), Signal::kill);
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, read);
    const Waited waited = startAndWait(runs, process, loop, timeoutSeconds, since);
    if (waited.terminated)
        return Answer::interrupted;
    if (!waited.started) {
        qCInfo(lcTools) << "the login shell did not start:" << process.errorString();
        return Answer::failed;
    }
    read();
    if (waited.timedOut || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0 || overflow) {
        qCInfo(lcTools) << "the login shell did not tell its environment:"
                        << (waited.timedOut ? "timed out" : "failed") << process.exitCode();
        return Answer::failed;
    }
    std::optional<QProcessEnvironment> told = parseEnvironment(output);
    if (!told) {
        qCInfo(lcTools) << "the login shell printed no environment";
        return Answer::failed;
    }
    environment = *told;
    return Answer::told;
}

// The login shell's environment, asked once per login shell and own environment; Dustoria's own
// when the login shell cannot tell it.
QProcessEnvironment loginEnvironment(Runs& runs, const QString& shell,
                                     const QProcessEnvironment& own, double timeoutSeconds,
                                     quint64 since)
{
    QMutexLocker lock(&runs.environmentMutex);
    if (runs.asked && runs.askedShell == shell && runs.askedWith == own)
        return runs.environment;
    // Terminated while waiting for another run's question: the run ends without asking.
    if (terminationsSoFar(runs) != since)
        return own;
    QProcessEnvironment told;
    const Answer answer = askLoginShell(runs, shell, own, timeoutSeconds, since, told);
    // An interrupted question is asked again by the next run.
    if (answer == Answer::interrupted)
        return own;
    runs.asked = true;
    runs.askedShell = shell;
    runs.askedWith = own;
    runs.environment = answer == Answer::told ? told : own;
    return runs.environment;
}

// The folders first, in their order, then the environment's own search path (else Dustoria's).
void putFirstOnSearchPath(QProcessEnvironment& environment, const QStringList& folders,
                          const QProcessEnvironment& own)
{
    const QString name = QStringLiteral("PATH");
    QString rest = environment.value(name);
    if (rest.isEmpty())
        rest = own.value(name);
    if (rest.isEmpty())
        rest = QLatin1String(fallbackSearchPath);
    environment.insert(name, (folders + QStringList{rest}).join(QLatin1Char(':')));
}

struct Launch {
    // Read on the caller's thread: the environment may only change there.
    QProcessEnvironment own;
    QString loginShell;
    QString commandShell;
    QStringList searchPathPrefix;
    double environmentTimeout = 0;
};

ShellResult runHere(Runs& runs, const Launch& launch, const QString& command, double timeoutSeconds)
{
    const quint64 since = terminationsSoFar(runs);
    QProcessEnvironment environment =
        loginEnvironment(runs, launch.loginShell, launch.own, launch.environmentTimeout, since);
    if (terminationsSoFar(runs) != since) {
        qCInfo(lcTools) << "terminated before it started:" << command;
        ShellResult terminated;
        terminated.status = terminatedStatus;
        return terminated;
    }
    putFirstOnSearchPath(environment, launch.searchPathPrefix, launch.own);

    QEventLoop loop;
    QProcess process;
    process.setProgram(launch.commandShell);
    process.setArguments({QStringLiteral("-c"), command});
    process.setProcessEnvironment(environment);
    // Nobody answers a prompt during an unattended run: reading input ends at once.
    process.setStandardInputFile(QProcess::nullDevice());

    OutputCapture out(ShellRunner::outputLimitBytes);
    OutputCapture err(ShellRunner::outputLimitBytes);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop,
                     [&] { out.append(process.readAllStandardOutput()); });
    QObject::connect(&process, &QProcess::readyReadStandardError, &loop,
                     [&] { err.append(process.readAllStandardError()); });

    const Waited waited = startAndWait(runs, process, loop, timeoutSeconds, since);
    if (!waited.started) {
        ShellResult failed;
        failed.stderr = QLatin1String(ShellRunner::launchFailurePrefix) + process.errorString();
        failed.status = -1;
        qCInfo(lcTools) << "the shell did not start:" << process.errorString();
        return failed;
    }
    out.append(process.readAllStandardOutput());
    err.append(process.readAllStandardError());

    ShellResult result;
    result.stdout = out.text();
    result.stderr = err.text();
    if (waited.timedOut) {
        qCInfo(lcTools) << "timed out:" << command;
        result.status = timedOutStatus;
        if (!result.stderr.isEmpty() && !result.stderr.endsWith(QLatin1Char('\n')))
            result.stderr += QLatin1Char('\n');
        result.stderr += QStringLiteral("Timed out after %1 s\n").arg(limitText(timeoutSeconds));
    } else if (process.exitStatus() == QProcess::CrashExit) {
        // Qt reports the signal number as the exit code; shells say 128 + signal.
        result.status = 128 + process.exitCode();
    } else {
        result.status = process.exitCode();
    }
    return result;
}

} // namespace

ShellRunner::ShellRunner(const host::UserSession& session,
                         std::shared_ptr<const host::ProcessGroups> groups, const QString& shell)
    : m_session(session), m_shell(shell), m_runs(std::make_shared<Runs>())
{
    m_runs->groups = std::move(groups);
}

ShellRunner::~ShellRunner() = default;

QString ShellRunner::shellPath() const
{
    if (!m_shell.isEmpty())
        return m_shell;
#ifdef Q_OS_MACOS
    return QStringLiteral("/bin/zsh");
#else
    const QByteArray shell = m_session.loginShell();
    return shell.isEmpty() ? QStringLiteral("/bin/sh") : QFile::decodeName(shell);
#endif
}

QStringList ShellRunner::searchPathPrefix()
{
#ifdef Q_OS_MACOS
    return {QStringLiteral("/opt/homebrew/bin"), QStringLiteral("/opt/homebrew/sbin"),
            QStringLiteral("/usr/local/bin")};
#else
    // Homebrew on Linux lives under /home/linuxbrew.
    return {QStringLiteral("/home/linuxbrew/.linuxbrew/bin"),
            QStringLiteral("/home/linuxbrew/.linuxbrew/sbin"), QStringLiteral("/opt/homebrew/bin"),
            QStringLiteral("/opt/homebrew/sbin"), QStringLiteral("/usr/local/bin")};
#endif
}

QString ShellRunner::loginEnvironmentCommand()
{
    // echo is a builtin everywhere and env an outside program; neither needs quoting, an
    // assignment or a substitution, which is where the shell families part ways.
    return QStringLiteral("echo ") + QLatin1String(environmentMark) +
           QStringLiteral("; /usr/bin/env -0");
}

void ShellRunner::setSearchPathPrefix(const QStringList& folders)
{
    QMutexLocker lock(&m_runs->mutex);
    m_runs->searchPathPrefix = folders;
}

void ShellRunner::setCommandShell(const QString& path)
{
    QMutexLocker lock(&m_runs->mutex);
    m_runs->commandShell = path;
}

void ShellRunner::setLoginEnvironmentTimeout(double seconds)
{
    QMutexLocker lock(&m_runs->mutex);
    m_runs->environmentTimeout = seconds;
}

void ShellRunner::terminateAll() const
{
    QMutexLocker lock(&m_runs->mutex);
    ++m_runs->terminations;
    for (qint64 leader : std::as_const(m_runs->leaders))
        m_runs->groups->signalGroup(leader, Signal::terminate);
}

QString ShellRunner::installationProbe(const QString& name)
{
    return QStringLiteral("command -v ") + name;
}

QFuture<ShellResult> ShellRunner::run(const QString& command, double timeoutSeconds) const
{
    Launch launch;
    launch.own = QProcessEnvironment::systemEnvironment();
    launch.loginShell = shellPath();
    {
        QMutexLocker lock(&m_runs->mutex);
        launch.commandShell = m_runs->commandShell;
        launch.searchPathPrefix = m_runs->searchPathPrefix;
        launch.environmentTimeout = m_runs->environmentTimeout;
    }
    return QtConcurrent::run(&runnerPool(), [runs = m_runs, launch, command, timeoutSeconds] {
        return runHere(*runs, launch, command, timeoutSeconds);
    });
}

QFuture<bool> ShellRunner::isInstalled(const QString& name) const
{
    // The probe splices the name into a command line: only plain command names may pass.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.+-]*$"));
    if (!plainName.match(name).hasMatch())
        return QtFuture::makeReadyFuture(false);
    return run(installationProbe(name), probeTimeoutSeconds).then([](const ShellResult& result) {
        return result.status == 0 && !result.stdout.trimmed().isEmpty();
    });
}
