/*
 * Handles the `tools` command line: lists the developer tools, or checks or cleans one of them in
 * a shell. runTools sorts out the words first and turns bad ones away before a command is started;
 * what passes goes to list or runCommand, a cleanup possibly by way of a question. Transcripts and
 * reports go to the console's `out`, interruptions and nonzero statuses to `err`, and the returned
 * int is the exit status. Buffered text is flushed by hand before a question, before the wait for
 * a command and at the end.
 */
#include "Cli.h"

#include "DeveloperTool.h"
#include "Futures.h"
#include "Interrupts.h"
#include "ShellRunner.h"

#include <QFuture>

#include <map>
#include <optional>

namespace cli {

namespace {

using namespace DeveloperTools;

constexpr int declined = 1;
// What a shell says when a program cannot be found; the shell itself could not start.
constexpr int shellDidNotStart = 127;
// 128 + SIGINT, as shells report a command stopped by Ctrl-C.
constexpr int interruptedStatus = 130;

int usageError(Console& console, const QString& message)
{
    // Both values go in through one arg() call, which fills the places in a single pass. A typed
    // word such as "%2" inside the message therefore stays as typed instead of being replaced by
    // the usage text.
    return console.badInput(QStringLiteral("dustoria: %1\n\n%2").arg(message, toolsUsage()));
}

int list(Console& console, const ShellRunner& shell)
{
    // All probes at once: each may take as long as the login shell needs to start.
    std::map<DeveloperTool, QFuture<bool>> probes;
    for (DeveloperTool tool : probed())
        probes.emplace(tool, shell.isInstalled(probedProgram(tool)));

    bool first = true;
    for (DeveloperTool tool : allCases()) {
        // A tool that was not probed counts as not installed. For the others result() blocks until
        // the answer is in, so the entries keep the catalogue's order whatever order the probes
        // finish in.
        const auto probe = probes.find(tool);
        const bool installed = probe != probes.end() && probe->second.result();
        // A tool of the system's own (Flatpak, apt-get, journalctl) is named only where it is.
        if (!requiredProgram(tool).isEmpty() && !installed)
            continue;
        // The blank line goes before an entry, and `first` falls only after a tool has got past
        // the skip above, so skipped tools leave no gap: one skipped and two shown gives a single
        // blank line.
        if (!first)
            console.out << '\n';
        first = false;
        if (isAutomated(tool)) {
            const QString name = rawValue(tool);
            console.out << title(tool) << " \u2014 "
                        << displayName(installed ? ToolStatus::installed : ToolStatus::notInstalled)
                        << '\n'
                        << "  " << summary(tool) << '\n';
            if (installed) {
                console.out << "  Check:   dustoria tools check " << name << "   (runs "
                            << checkCommand(tool) << ")\n"
                            << "  Cleanup: dustoria tools clean " << name << "   (runs "
                            << cleanCommand(tool) << ")\n"
                            << "  " << caution(tool) << '\n';
            } else {
                console.out << "  Not installed \u2014 nothing to clean.\n";
            }
        } else {
            console.out << title(tool) << " \u2014 Recommended\n"
                        << "  " << summary(tool) << '\n'
                        << "  Run it yourself: " << manualCommand(tool) << '\n';
        }
    }
    console.out.flush();
    return 0;
}

bool confirmed(Console& console, DeveloperTool tool)
{
    console.out << caution(tool) << '\n'
                << "Run \u201c" << cleanCommand(tool) << "\u201d now? [y/N] ";
    // The prompt has no line end and could otherwise sit in the buffer while readLine() waits.
    console.out.flush();
    // End of input or a bare Enter gives an empty answer, which counts as no; " YES " becomes
    // "yes" and counts as consent.
    const QString answer = console.in.readLine().trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

int runCommand(Console& console, const ShellRunner& shell, host::Interrupts& interrupts,
               DeveloperTool tool, bool cleanup)
{
    const QString command = cleanup ? cleanCommand(tool) : checkCommand(tool);
    const QString started = runningTranscript(command);
    // The command line first: a cleanup may run for a long while.
    console.out << started;
    console.out.flush();
    // The command runs in a session of its own, out of the terminal's reach: Ctrl-C is passed
    // on to it, and the transcript so far is still printed.
    bool interrupted = false;
    // Declared after `interrupted`, so the watch is destroyed first, while the flag its callback
    // refers to still exists.
    const std::unique_ptr<host::Interrupts::Watch> watch = interrupts.watch([&interrupted, &shell] {
        interrupted = true;
        shell.terminateAll();
    });
    const QFuture<ShellResult> run =
        shell.run(command, cleanup ? ShellRunner::cleanupTimeoutSeconds
                                   : ShellRunner::inspectionTimeoutSeconds);
    futures::await(run);
    const ShellResult result = run.result();
    // The full transcript must begin with the text already printed, because that part is cut off
    // by length: with an opening of 12 characters and a whole of 40, the last 28 are printed.
    QString rest = transcript(command, result).mid(started.size());
    if (!rest.isEmpty() && !rest.endsWith(QLatin1Char('\n')))
        rest += QLatin1Char('\n');
    console.out << rest;
    // The report is read whatever the status, so a failed or interrupted check still shows what
    // was found before its error line.
    if (!cleanup) {
        const ToolReport report = readReport(tool, result);
        if (!report.removable.isEmpty()) {
            console.out << "\nWould remove:\n";
            for (const QString& line : report.removable)
                console.out << "  " << line << '\n';
        }
        if (report.reclaimable)
            console.out << "\nEstimate: " << estimateText(*report.reclaimable) << '\n';
        else
            console.out << "\nNo estimate in the report.\n";
    }
    console.out.flush();
    // Tested ahead of the status, so Ctrl-C gives 130 even when the command itself still ended
    // with 0.
    if (interrupted) {
        console.err << "dustoria: " << title(tool) << ": interrupted\n";
        console.err.flush();
        return interruptedStatus;
    }
    if (result.status != 0) {
        console.err << "dustoria: " << title(tool) << ": exit " << result.status << '\n';
        console.err.flush();
    }
    // 0 and 5 are passed on as they are; -1 is not a status a process can report, so it becomes
    // 127.
    return result.status == -1 ? shellDidNotStart : result.status;
}

} // namespace

int runTools(const Invocation& invocation, Console& console, const Services& services)
{
    QStringList words = invocation.words;
    const bool yes = invocation.isSet(QStringLiteral("yes"));
    // Also keeps takeFirst() below from meeting an empty list. `--yes` has no effect on the
    // listing.
    if (words.isEmpty())
        return list(console, services.shell);

    const QString action = words.takeFirst();
    const bool cleanup = action == QLatin1String("clean");
    if (!cleanup && action != QLatin1String("check"))
        return usageError(console, QStringLiteral("unknown tools command '%1'").arg(action));
    if (words.size() != 1)
        return usageError(
            console,
            QStringLiteral("'tools %1' takes one tool: docker, homebrew or flatpak").arg(action));
    const std::optional<DeveloperTool> tool = fromRawValue(words.first());
    if (!tool)
        return usageError(console, QStringLiteral("unknown tool '%1'").arg(words.first()));
    if (!isAutomated(*tool)) {
        return console.badInput(
            QStringLiteral("dustoria: %1 is not run by Dustoria; run it yourself: %2\n")
                .arg(title(*tool), manualCommand(*tool)));
    }

    // A check skips this, and so does `--yes`. Without a terminal the cleanup is refused before
    // confirmed() reads, since a line piped in for another purpose could otherwise be taken as the
    // answer.
    if (cleanup && !yes && asksBeforeCleaning(*tool, CleanupFront::commandLine)) {
        if (!console.interactive) {
            return console.badInput(QStringLiteral("dustoria: not running \u201c%1\u201d without "
                                                   "confirmation; pass --yes to run it from a "
                                                   "script\n")
                                        .arg(cleanCommand(*tool)));
        }
        if (!confirmed(console, *tool)) {
            console.out << "Nothing was run.\n";
            console.out.flush();
            return declined;
        }
    }
    return runCommand(console, services.shell, services.interrupts, *tool, cleanup);
}

} // namespace cli
