#include "ShellRunner.h"

#include "OutputCapture.h"
#include "ProcessGroups.h"
#include "UserSession.h"

#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <climits>
#include <cmath>

// What runs in flight share with the runner: the process-group leaders, for terminateAll().
struct ShellRunner::Runs {
    std::shared_ptr<const host::ProcessGroups> groups;
    QMutex mutex;
    QSet<qint64> leaders;
};

Q_LOGGING_CATEGORY(lcTools, "dustoria.tools", QtWarningMsg)

namespace {

using Runs = ShellRunner::Runs;
using Signal = host::ProcessGroups::Signal;
constexpr int terminationGraceSeconds = ShellRunner::terminationGraceSeconds;
constexpr int timedOutStatus = ShellRunner::timedOutStatus;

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

ShellResult runHere(Runs& runs, const QString& shell, const QString& command, double timeoutSeconds)
{
    QEventLoop loop;
    QProcess process;
    process.setProgram(shell);
    process.setArguments(
        {QStringLiteral("-l"), QStringLiteral("-c"), ShellRunner::commandPrefix() + command});
    // Nobody answers a prompt during an unattended run: reading input ends at once.
    process.setStandardInputFile(QProcess::nullDevice());
    runs.groups->startInNewSession(process);

    OutputCapture out(ShellRunner::outputLimitBytes);
    OutputCapture err(ShellRunner::outputLimitBytes);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop,
                     [&] { out.append(process.readAllStandardOutput()); });
    QObject::connect(&process, &QProcess::readyReadStandardError, &loop,
                     [&] { err.append(process.readAllStandardError()); });
    bool finished = false;
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });

    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QTimer grace;
    grace.setSingleShot(true);
    // Signals go to the group only while the shell is still unreaped: its id is then ours.
    QObject::connect(&grace, &QTimer::timeout, &loop, [&] {
        if (process.state() == QProcess::Running)
            runs.groups->signalGroup(process.processId(), Signal::kill);
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        if (process.state() != QProcess::Running)
            return;
        timedOut = true;
        runs.groups->signalGroup(process.processId(), Signal::terminate);
        grace.start(terminationGraceSeconds * 1000);
    });

    process.start();
    if (!process.waitForStarted(-1)) {
        ShellResult failed;
        failed.stderr = QLatin1String(ShellRunner::launchFailurePrefix) + process.errorString();
        failed.status = -1;
        qCInfo(lcTools) << "the shell did not start:" << process.errorString();
        return failed;
    }
    if (std::isfinite(timeoutSeconds) && timeoutSeconds > 0)
        limit.start(int(std::min(timeoutSeconds * 1000.0, double(INT_MAX))));
    const qint64 leader = process.processId();
    {
        QMutexLocker lock(&runs.mutex);
        runs.leaders.insert(leader);
    }
    if (!finished && process.state() != QProcess::NotRunning)
        loop.exec();
    {
        QMutexLocker lock(&runs.mutex);
        runs.leaders.remove(leader);
    }
    out.append(process.readAllStandardOutput());
    err.append(process.readAllStandardError());

    ShellResult result;
    result.stdout = out.text();
    result.stderr = err.text();
    if (timedOut) {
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

QString ShellRunner::commandPrefix()
{
#ifdef Q_OS_MACOS
    return QStringLiteral(
        "export PATH=\"/opt/homebrew/bin:/opt/homebrew/sbin:/usr/local/bin:$PATH\"; ");
#else
    // Homebrew on Linux lives under /home/linuxbrew.
    return QStringLiteral(
        "export PATH=\"/home/linuxbrew/.linuxbrew/bin:/home/linuxbrew/.linuxbrew/sbin:"
        "/opt/homebrew/bin:/opt/homebrew/sbin:/usr/local/bin:$PATH\"; ");
#endif
}

void ShellRunner::terminateAll() const
{
    QMutexLocker lock(&m_runs->mutex);
    for (qint64 leader : std::as_const(m_runs->leaders))
        m_runs->groups->signalGroup(leader, Signal::terminate);
}

QString ShellRunner::installationProbe(const QString& name)
{
    return QStringLiteral("command -v ") + name;
}

QFuture<ShellResult> ShellRunner::run(const QString& command, double timeoutSeconds) const
{
    const QString shell = shellPath();
    return QtConcurrent::run(&runnerPool(), [runs = m_runs, shell, command, timeoutSeconds] {
        return runHere(*runs, shell, command, timeoutSeconds);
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
