/*
 * Keeps a record per developer tool for the interface and runs the probes, checks and cleanups
 * that change it. A request copies the tool's record, alters it and puts it back through store(),
 * which signals the change; when the shell answers, a continuation on this object's thread does
 * the same again. The pending continuation holds the promise behind the caller's future, so
 * destroying the store drops both and cancels that future. Without a runner, requests finish at
 * once and nothing is run.
 */
#include "DevToolsStore.h"

#include "Futures.h"
#include "ShellRunner.h"

using namespace DeveloperTools;

DevToolsStore::DevToolsStore(QObject* parent) : QObject(parent) {}

// m_shell stays null on this path, so shell() gives null although commands can run.
DevToolsStore::DevToolsStore(const ShellRunner& runner, QObject* parent)
    : QObject(parent), m_runner(&runner)
{
}

void DevToolsStore::setShell(ToolShell* shell)
{
    if (shell == m_shell)
        return;
    m_shell = shell;
    // Both pointers are plain, so the shell and its runner must outlive their use here. Passing
    // null takes the runner away too: later requests then do nothing, while a command already
    // started goes on.
    m_runner = shell ? &shell->runner() : nullptr;
    emit shellChanged();
}

ToolState DevToolsStore::state(DeveloperTool tool) const
{
    // find() rather than [], so that looking up a tool leaves no entry behind in states().
    const auto it = m_states.find(tool);
    return it == m_states.end() ? ToolState() : it->second;
}

QVariantList DevToolsStore::tools() const
{
    QVariantList list;
    for (DeveloperTool tool : allCases()) {
        const AccentColor accent = DeveloperTools::accent(tool);
        // Built from the catalogue alone, without m_states or the shell, which is what lets the
        // property be CONSTANT. Whether a tool is installed has to be read from its state instead.
        list.append(QVariantMap{
            {QStringLiteral("rawValue"), rawValue(tool)},
            {QStringLiteral("title"), title(tool)},
            {QStringLiteral("icon"), icon(tool)},
            {QStringLiteral("accent"), QVariantList{accent.red, accent.green, accent.blue}},
            {QStringLiteral("isAutomated"), isAutomated(tool)},
            {QStringLiteral("summary"), summary(tool)},
            {QStringLiteral("caution"), caution(tool)},
            {QStringLiteral("checkCommand"), checkCommand(tool)},
            {QStringLiteral("cleanCommand"), cleanCommand(tool)},
            {QStringLiteral("manualCommand"), manualCommand(tool)},
            {QStringLiteral("manualNote"), manualNote(tool)},
            {QStringLiteral("onlyWhereInstalled"), !requiredProgram(tool).isEmpty()},
            {QStringLiteral("asksFirst"), asksBeforeCleaning(tool, CleanupFront::window)},
        });
    }
    return list;
}

namespace {

// A future that is finished by hand; dropping the last holder unfinished cancels it.
std::shared_ptr<QPromise<void>> startedPromise()
{
    // A QPromise cannot be copied; the shared pointer lets a copyable lambda carry it.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    return promise;
}

} // namespace

QFuture<void> DevToolsStore::refreshInstallStatusAsync()
{
    auto done = startedPromise();
    // Taken before the promise is moved away. With no runner probeFrom() finishes the promise
    // straight away, and the caller gets a future that is already finished.
    QFuture<void> future = done->future();
    probeFrom(0, std::move(done));
    return future;
}

// Each answer starts the next probe. With three probed tools, indexes 0, 1 and 2 each run one and
// index 3 finishes the promise. The continuation is called from the event loop, so the steps do
// not pile up on the stack.
void DevToolsStore::probeFrom(size_t index, std::shared_ptr<QPromise<void>> done)
{
    // Without a shell (the interface has not given one yet) nothing runs.
    if (index >= probed().size() || !m_runner) {
        done->finish();
        return;
    }
    const DeveloperTool tool = probed()[index];
    // Just the status is replaced; the transcript and estimate of an earlier run stay.
    ToolState checking = state(tool);
    checking.status = ToolStatus::checking;
    store(tool, checking);
    futures::then(this, m_runner->isInstalled(probedProgram(tool)),
                  [this, tool, index, done = std::move(done)](bool installed) mutable {
                      // Read afresh, because the record may have changed while the probe ran;
                      // storing the `checking` copy again would undo that.
                      ToolState probed = state(tool);
                      probed.status = installed ? ToolStatus::installed : ToolStatus::notInstalled;
                      store(tool, probed);
                      probeFrom(index + 1, std::move(done));
                  });
}

QFuture<void> DevToolsStore::check(DeveloperTool tool)
{
    return runCommand(tool, Action::check);
}

QFuture<void> DevToolsStore::clean(DeveloperTool tool)
{
    return runCommand(tool, Action::clean);
}

QFuture<void> DevToolsStore::runCommand(DeveloperTool tool, Action action)
{
    if (!isAutomated(tool) || !m_runner)
        return QtFuture::makeReadyFuture();
    const QString command = action == Action::check ? checkCommand(tool) : cleanCommand(tool);
    const double limit = action == Action::check ? ShellRunner::inspectionTimeoutSeconds
                                                 : ShellRunner::cleanupTimeoutSeconds;

    // The last estimate and removable list stay in place until the result arrives, while the old
    // error goes now.
    ToolState running = state(tool);
    running.status = ToolStatus::running;
    running.output = runningTranscript(command);
    running.error.reset();
    running.errorLine.clear();
    store(tool, running);

    auto done = startedPromise();
    QFuture<void> future = done->future();
    futures::then(this, m_runner->run(command, limit),
                  [this, tool, action, command, done](const ShellResult& result) {
                      ToolState finished = state(tool);
                      finished.output = transcript(command, result);
                      ToolReport report;
                      if (action == Action::check)
                          report = readReport(tool, result);
                      // After a cleanup the report is still the empty one, so the former estimate
                      // and list are cleared, even when the cleanup failed.
                      finished.lastReclaimable = report.reclaimable;
                      finished.removable = report.removable;
                      // A status of 3 gives "Exit 3" and puts the tool back to `installed`. On
                      // success the error needs no clearing, as it was reset when the run began.
                      if (result.status != 0) {
                          finished.status = ToolStatus::installed;
                          finished.error = QStringLiteral("Exit %1").arg(result.status);
                          finished.errorLine = failureLine(result);
                      } else {
                          finished.status = ToolStatus::idle;
                      }
                      store(tool, finished);
                      // Comes after store(), so whoever waits on the future finds the new record
                      // in place.
                      done->finish();
                  });
    return future;
}

void DevToolsStore::store(DeveloperTool tool, const ToolState& state)
{
    // The record is written before the signal, since directly connected slots read it back at
    // once.
    m_states[tool] = state;
    emit statesChanged();
}

QVariantMap DevToolsStore::state(const QString& tool) const
{
    const std::optional<DeveloperTool> known = fromRawValue(tool);
    const ToolState s = known ? state(*known) : ToolState();
    // An absent text becomes an invalid QVariant, which keeps "no value" apart from an empty
    // string.
    auto optional = [](const std::optional<QString>& text) {
        return text ? QVariant(*text) : QVariant();
    };
    return {
        {QStringLiteral("status"), statusKey(s.status)},
        {QStringLiteral("statusText"), displayName(s.status)},
        {QStringLiteral("output"), s.output},
        {QStringLiteral("lastReclaimable"), optional(s.lastReclaimable)},
        {QStringLiteral("estimate"),
         s.lastReclaimable ? estimateText(*s.lastReclaimable) : QString()},
        {QStringLiteral("error"), optional(s.error)},
        {QStringLiteral("errorLine"), s.errorLine},
        {QStringLiteral("removable"), s.removable},
    };
}

QVariantMap DevToolsStore::toolStates() const
{
    QVariantMap all;
    for (DeveloperTool tool : allCases())
        all.insert(rawValue(tool), state(rawValue(tool)));
    return all;
}

void DevToolsStore::refreshInstallStatus()
{
    // Dropping the returned future does not stop the probes, as the continuation holds the
    // promise.
    refreshInstallStatusAsync();
}

void DevToolsStore::check(const QString& tool)
{
    // `*known` is a DeveloperTool, so this calls the other overload and not itself.
    if (const std::optional<DeveloperTool> known = fromRawValue(tool))
        check(*known);
}

void DevToolsStore::clean(const QString& tool)
{
    if (const std::optional<DeveloperTool> known = fromRawValue(tool))
        clean(*known);
}
