/*
 * Drives `DevToolsStore` with fake programs in a temporary home and checks the state it keeps for
 * each tool. Checks, cleanups and probes are asynchronous: they return a future, and the tests let
 * the event loop turn until it has finished before they read the result. State is read in two
 * forms, as a typed `ToolState` and as a name-keyed map with text for display, and the two must
 * agree. As a cross-check, the fakes log their arguments, which shows the commands the store
 * really ran. Further tests cover what a later command keeps or clears, and a store deleted while
 * work is pending.
 */
#include "DevToolsStore.h"
#include "TestSuite.h"
#include "ToolHome.h"
#include "ToolOutputs.h"

#include <QtTest>

// Lets these types be stored in a `QVariant`, which is how `QTest::addColumn` and `QFETCH` carry
// them. The declarations have to stand at global scope, before the first use.
Q_DECLARE_METATYPE(DeveloperTool)
Q_DECLARE_METATYPE(ToolStatus)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using toolOutput::brewDryRun;
using toolOutput::dockerDf;
using toolOutput::fakeFlatpak;

// A fake that logs its arguments to ~/calls, then prints `out` and `err` and exits.
QByteArray fake(const QByteArray& out, const QByteArray& err = {}, int status = 0)
{
    // The call is logged before anything else, so it is recorded even when the fake goes on to
    // fail.
    QByteArray script = "echo \"$*\" >> \"$HOME/calls\"\n";
    // The quoted `'EOF'` keeps the shell from expanding `$` or backquotes in the text. The text
    // must end in a newline, or the closing `EOF` would not stand on its own line.
    if (!out.isEmpty())
        script += "cat <<'EOF'\n" + out + "EOF\n";
    if (!err.isEmpty())
        script += "cat >&2 <<'EOF'\n" + err + "EOF\n";
    return script + "exit " + QByteArray::number(status);
}

// A missing log reads as empty, so an empty result means that no logging fake was called.
QByteArray calls(const ToolHome& home)
{
    QFile f(QFile::decodeName(home.path("calls")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test makes its own store, so no state passes between tests or rows. Where a test has both,
// the home is declared before the store; locals are destroyed in reverse order, so the home and
// its shell are still there when the store goes.
class TestDevToolsStore : public QObject {
    Q_OBJECT

private slots:
    // Nothing is probed or run here: this is what the window can show before the first refresh.
    void freshStore()
    {
        DevToolsStore store;
        for (DeveloperTool tool : DeveloperTools::allCases())
            QCOMPARE(store.state(tool), ToolState());
        const QVariantMap docker = store.state(QStringLiteral("docker"));
        QCOMPARE(docker.value("status").toString(), QStringLiteral("unknown"));
        QCOMPARE(docker.value("statusText").toString(), QStringLiteral("Unknown"));
        QCOMPARE(docker.value("output").toString(), QString());
        // `value` returns a null variant for a missing key too, so `contains` is needed to show
        // that the key is there and holds null.
        QVERIFY(docker.contains("lastReclaimable") && docker.value("lastReclaimable").isNull());
        QVERIFY(docker.contains("error") && docker.value("error").isNull());

        const QVariantList tools = store.tools();
        QStringList order;
        for (const QVariant& t : tools)
            order << t.toMap().value("rawValue").toString();
        QCOMPARE(order, (QStringList{"docker", "homebrew", "npkill", "cargoSweep", "flatpak",
                                     "aptCache", "journal"}));
        // The indexes used from here on rely on the order compared just above.
        const QVariantMap npkill = tools[2].toMap();
        QCOMPARE(npkill.value("isAutomated").toBool(), false);
        QCOMPARE(npkill.value("manualCommand").toString(), QStringLiteral("npx npkill"));
        QCOMPARE(tools[0].toMap().value("accent").toList().size(), 3);
        // In the window only docker's cleanup is confirmed first.
        QCOMPARE(tools[0].toMap().value("asksFirst").toBool(), true);
        QCOMPARE(tools[1].toMap().value("asksFirst").toBool(), false);
    }

    // docker first, then Homebrew, then the system's tools; each shows "checking" only while its
    // own probe runs.
    void probesInOrder()
    {
        ToolHome home;
        home.tool("docker", "exit 0");
        DevToolsStore store(home.shell());
        // Holds the status of docker and Homebrew at each change. Reading them inside the signal
        // handler catches the short-lived "checking" states, which would be gone by the time the
        // future has finished.
        QList<QPair<ToolStatus, ToolStatus>> seen;
        QSignalSpy changes(&store, &DevToolsStore::statesChanged);
        connect(&store, &DevToolsStore::statesChanged, &store, [&] {
            seen.append({store.state(DeveloperTool::docker).status,
                         store.state(DeveloperTool::homebrew).status});
        });
        QFuture<void> done = store.refreshInstallStatusAsync();
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
        using S = ToolStatus;
        // Homebrew stays unknown until docker has its result, which shows that the probes run one
        // after another and not side by side.
        QList<QPair<S, S>> expected = {{S::checking, S::unknown},
                                       {S::installed, S::unknown},
                                       {S::installed, S::checking},
                                       {S::installed, S::notInstalled}};
        // Then Flatpak, apt-get and journalctl, each checking, then found or not.
        for (int change = 0; change < 6; ++change)
            expected.append({S::installed, S::notInstalled});
        QCOMPARE(seen, expected);
        // Five tools are probed with two changes each: four changes for docker and Homebrew, then
        // six for the other three. The search path is not restricted in this test, so whether
        // those three are found is left open.
        QCOMPARE(changes.count(), 10);
    }

    void commands_data()
    {
        // `status`, `estimate` and `error` are what must remain once the command has ended;
        // `arguments` is the complete log of the fake.
        QTest::addColumn<DeveloperTool>("tool");
        QTest::addColumn<bool>("cleanup");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<ToolStatus>("status");
        QTest::addColumn<QString>("output");
        QTest::addColumn<std::optional<QString>>("estimate");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<QString>("errorLine");
        // `none` is an absent value, which is different from an empty string: the map shows it as
        // null.
        const std::optional<QString> none;
        auto some = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };

        QTest::newRow("docker check: estimate from the df table")
            << DeveloperTool::docker << false << fake(dockerDf) << QByteArray("system df\n")
            << ToolStatus::idle << QString("$ docker system df\n\n") + dockerDf
            << some("Total reclaimable space: 13.44GB") << none << QString();
        // The whole line from the report is kept as the estimate, not just the "52.2MB" in it.
        QTest::newRow("homebrew check: the would-free line")
            << DeveloperTool::homebrew << false << fake(brewDryRun) << QByteArray("cleanup -n\n")
            << ToolStatus::idle << QString("$ brew cleanup -n\n\n") + brewDryRun
            << some("==> This operation would free approximately 52.2MB of disk space.") << none
            << QString();
        // Three things come from one failure: the exit code gives "Exit 1", stderr gives the line
        // that explains it, and stdout still gives the estimate. A failed check ends as installed,
        // a successful one as idle.
        QTest::newRow("failing check: status back to installed, estimate from stdout")
            << DeveloperTool::homebrew << false
            << fake("Would free 3MB\n", "Error: permission denied\n", 1)
            << QByteArray("cleanup -n\n") << ToolStatus::installed
            << QString("$ brew cleanup -n\n\nWould free 3MB\n\n[stderr]\nError: permission "
                       "denied\n")
            << some("Would free 3MB") << some("Exit 1") << QString("Error: permission denied");
        // With nothing on stdout, the blank line after the command is followed directly by the
        // newline that starts the `[stderr]` part, hence three newlines in a row.
        QTest::newRow("stderr only")
            << DeveloperTool::docker << false
            << fake({}, "Cannot connect to the Docker daemon at unix:///var/run/docker.sock.\n", 1)
            << QByteArray("system df\n") << ToolStatus::installed
            << QString("$ docker system df\n\n\n[stderr]\nCannot connect to the Docker daemon "
                       "at unix:///var/run/docker.sock.\n")
            << none << some("Exit 1")
            << QString("Cannot connect to the Docker daemon at unix:///var/run/docker.sock.");
        // The report deliberately contains the wording that a check stores as docker's estimate.
        // After a cleanup it must be ignored, since that space is no longer there to reclaim.
        QTest::newRow("docker cleanup: report never read as an estimate")
            << DeveloperTool::docker << true
            << fake("Deleted Images:\ndeleted: sha256:4f1c\n\nTotal reclaimable space: 2GB\n")
            << QByteArray("system prune -a --volumes -f\n") << ToolStatus::idle
            << QString("$ docker system prune -a --volumes -f\n\nDeleted Images:\ndeleted: "
                       "sha256:4f1c\n\nTotal reclaimable space: 2GB\n")
            << none << none << QString();
        QTest::newRow("homebrew cleanup")
            << DeveloperTool::homebrew << true << fake("Removed 2 old versions (31.5MB)\n")
            << QByteArray("cleanup -s\n") << ToolStatus::idle
            << QString("$ brew cleanup -s\n\nRemoved 2 old "
                       "versions (31.5MB)\n")
            << none << none << QString();
        // Bytes that are not UTF-8 cost only themselves: the report is still read.
        QTest::newRow("bytes that are not UTF-8")
            << DeveloperTool::homebrew << false
            << QByteArray("printf 'Would free \\377\\376 MB\\n'") << QByteArray()
            << ToolStatus::idle << QString("$ brew cleanup -n\n\nWould free \ufffd\ufffd MB\n")
            << std::optional<QString>("Would free \ufffd\ufffd MB") << none << QString();
    }
    void commands()
    {
        QFETCH(DeveloperTool, tool);
        QFETCH(bool, cleanup);
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, arguments);
        QFETCH(ToolStatus, status);
        QFETCH(QString, output);
        QFETCH(std::optional<QString>, estimate);
        QFETCH(std::optional<QString>, error);
        QFETCH(QString, errorLine);
        ToolHome home;
        // The fake has to carry the name of the program, which can differ from the tool's own
        // name: Homebrew is probed as `brew`.
        home.tool(DeveloperTools::probeName(tool).toUtf8(), script);
        DevToolsStore store(home.shell());
        QFuture<void> done = cleanup ? store.clean(tool) : store.check(tool);
        // The status changes before `check` or `clean` returns, so the window can show the command
        // as running at once. No event loop has turned yet, so the result cannot have come in
        // before this line.
        QCOMPARE(store.state(tool).status, ToolStatus::running);
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
        const ToolState state = store.state(tool);
        QCOMPARE(state.status, status);
        QCOMPARE(state.output, output);
        QCOMPARE(state.lastReclaimable, estimate);
        QCOMPARE(state.error, error);
        // The script in the row with bytes that are not UTF-8 writes no log, so that row expects
        // an empty one.
        QCOMPARE(calls(home), arguments);

        // The same state again, now looked up by name and in the form meant for display.
        const QVariantMap shown = store.state(DeveloperTools::rawValue(tool));
        QCOMPARE(shown.value("status").toString(), DeveloperTools::statusKey(status));
        // An absent optional must become null in the map, not an empty string.
        QCOMPARE(shown.value("lastReclaimable").isNull(), !estimate.has_value());
        // The estimate as shown: the report line without docker's label.
        QCOMPARE(shown.value("estimate").toString(),
                 estimate ? QString(*estimate).remove(QStringLiteral("Total reclaimable space: "))
                          : QString());
        QCOMPARE(shown.value("error").isNull(), !error.has_value());
        QCOMPARE(state.errorLine, errorLine);
        QCOMPARE(shown.value("errorLine").toString(), errorLine);
    }

    // A report longer than the output bound, with bytes that are not UTF-8 in it: the estimate
    // Homebrew prints last is still found, and the transcript is not emptied.
    void floodedReportKeepsItsEstimate()
    {
        ToolHome home;
        // `\351` is the single byte E9, which is not valid UTF-8 where it stands and is read as
        // U+FFFD. `head -c` stops at a byte count, probably inside a line, so the bare `echo`
        // starts a new one; otherwise the estimate would be glued to a cut-off path.
        home.tool("brew", "line=$(printf 'Would remove: /home/linuxbrew/.cache/Homebrew/caf\\351 "
                          "(1MB)')\n"
                          "yes \"$line\" | head -c 20000000\n"
                          "echo\n"
                          "echo '==> This operation would free approximately 19.1GB of disk "
                          "space.'");
        DevToolsStore store(home.shell());
        QFuture<void> done = store.check(DeveloperTool::homebrew);
        // Twice the usual limit, because 20 million bytes have to be produced and read.
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 60000);
        const ToolState state = store.state(DeveloperTool::homebrew);
        QCOMPARE(state.status, ToolStatus::idle);
        QCOMPARE(
            state.lastReclaimable,
            QStringLiteral("==> This operation would free approximately 19.1GB of disk space."));
        // The start of the report is kept and a note marks the gap, while the estimate above came
        // from the very end; what is dropped lies in between.
        QVERIFY(state.output.startsWith(QStringLiteral("$ brew cleanup -n\n\nWould remove: ")));
        QVERIFY(state.output.contains(QStringLiteral("caf\ufffd (1MB)\n")));
        QVERIFY(state.output.contains(QStringLiteral("of output left out")));
        // At most one character per byte kept.
        QVERIFY(state.output.size() < ShellRunner::outputLimitBytes + 4096);
    }

    // While a command runs: the transcript holds the command line, the previous error is
    // cleared, the previous estimate stays. A cleanup then clears the estimate even when it
    // fails, and a later success clears the error.
    void estimateAndErrorAcrossCommands()
    {
        // Two files steer the fake while the test runs: `broken` makes the check exit with 2, and
        // the cleanup waits until `go` exists. When `broken` is missing, the test in brackets
        // fails without ending the script, which then goes on to print the table.
        ToolHome home;
        home.tool("docker", "case \"$*\" in\n"
                            "'system df') [ -e \"$HOME/broken\" ] && { echo down >&2; exit 2; }\n"
                            "  cat <<'EOF'\n" +
                                QByteArray(dockerDf) +
                                "EOF\n  ;;\n"
                                "*) while [ ! -e \"$HOME/go\" ]; do sleep 0.05; done\n"
                                "  echo pruning failed >&2; exit 1 ;;\nesac");
        DevToolsStore store(home.shell());
        QFuture<void> done = store.check(DeveloperTool::docker);
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
        // Kept as the reference for the rest of the test. It has to hold a value, or the later
        // comparisons would compare nothing with nothing.
        const std::optional<QString> estimate = store.state(DeveloperTool::docker).lastReclaimable;
        QVERIFY(estimate);

        // The cleanup cannot finish before `go` is created, so the running state can be examined
        // without a race.
        done = store.clean(DeveloperTool::docker);
        ToolState running = store.state(DeveloperTool::docker);
        QCOMPARE(running.status, ToolStatus::running);
        // The transcript of the earlier check is replaced at once; what the command prints is
        // added later.
        QCOMPARE(running.output, QStringLiteral("$ docker system prune -a --volumes -f\n"));
        QCOMPARE(running.lastReclaimable, estimate);
        // Releases the waiting cleanup, which then fails with status 1.
        home.file("go");
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
        ToolState failed = store.state(DeveloperTool::docker);
        QCOMPARE(failed.status, ToolStatus::installed);
        QCOMPARE(failed.error, QStringLiteral("Exit 1"));
        // The estimate goes even though the cleanup failed: some of the space may already have
        // been freed, so the old figure no longer holds.
        QCOMPARE(failed.lastReclaimable, std::nullopt);

        home.file("broken");
        done = store.check(DeveloperTool::docker);
        // Read before the event loop turns, so it shows that starting the command cleared "Exit
        // 1", not its result.
        QCOMPARE(store.state(DeveloperTool::docker).error, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
        QCOMPARE(store.state(DeveloperTool::docker).error, QStringLiteral("Exit 2"));
        // Without `broken` the fake prints the same table as at first, so the check succeeds and
        // must find the same estimate again.
        QFile::remove(QFile::decodeName(home.path("broken")));
        done = store.check(DeveloperTool::docker);
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
        QCOMPARE(store.state(DeveloperTool::docker).status, ToolStatus::idle);
        QCOMPARE(store.state(DeveloperTool::docker).error, std::nullopt);
        QCOMPARE(store.state(DeveloperTool::docker).lastReclaimable, estimate);
    }

    // The check only lists, with LC_ALL=C so that sizes come in the units it reads; what would
    // be removed and the estimate come from all three listings.
    void flatpakCheck()
    {
        ToolHome home;
        home.tool("flatpak", fakeFlatpak());
        DevToolsStore store(home.shell());
        QFuture<void> done = store.check(DeveloperTool::flatpak);
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
        // The three listings run in this order within one check, as one shell command, and none of
        // them changes the installation.
        QCOMPARE(calls(home), QByteArray("list --user --runtime --all --columns=ref,runtime,size\n"
                                         "list --app --columns=application,runtime\n"
                                         "pin --user\n"));
        QFile locales(QFile::decodeName(home.path("locales")));
        QVERIFY(locales.open(QIODevice::ReadOnly));
        // One line per call: the exported locale reached all three listings, not just the first.
        QCOMPARE(locales.readAll(), QByteArray("C\nC\nC\n"));

        const ToolState state = store.state(DeveloperTool::flatpak);
        QCOMPARE(state.status, ToolStatus::idle);
        QCOMPARE(state.error, std::nullopt);
        // 204 MB + 373 MB + 17.1 kB is 577.0171 MB, shown as 577 MB, and "3 unused" matches the
        // three entries below. The label in front is the same as docker's.
        QCOMPARE(state.lastReclaimable,
                 QStringLiteral("Total reclaimable space: about 577 MB (3 unused)"));
        QCOMPARE(state.removable, (QStringList{"org.freedesktop.Platform/x86_64/22.08 (204 MB)",
                                               "org.gnome.Platform.Locale/x86_64/44 (17.1 kB)",
                                               "org.gnome.Platform/x86_64/44 (373 MB)"}));
        QVERIFY(state.output.startsWith(QStringLiteral("$ export LC_ALL=C; flatpak list ")));
        const QVariantMap shown = store.state(QStringLiteral("flatpak"));
        // The label is removed for display, while the typed state keeps it.
        QCOMPARE(shown.value("estimate").toString(), QStringLiteral("about 577 MB (3 unused)"));
        QCOMPARE(shown.value("removable").toStringList(), state.removable);
    }

    // A listing that failed or cannot be read gives no estimate and nothing to remove: an
    // application list that is missing would make every runtime look unused.
    void flatpakCheckWithoutAnEstimate_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<ToolStatus>("status");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::newRow("the application listing fails")
            << fakeFlatpak(1) << ToolStatus::installed << std::optional<QString>("Exit 1");
        // The command exits with 0, so the check counts as successful and has no error, but
        // nothing in the text can be read as a listing.
        QTest::newRow("garbage") << QByteArray("echo 'flatpak: cannot open the repository'")
                                 << ToolStatus::idle << std::optional<QString>();
        QTest::newRow("an older flatpak without --columns")
            << QByteArray("echo 'error: Unknown option --columns' >&2; exit 1")
            << ToolStatus::installed << std::optional<QString>("Exit 1");
        // The fake stops after part of a row, with neither size nor newline, and kills itself. The
        // shell reports 137, which is 128 plus signal 9. The partial row must not turn up as
        // something to remove.
        QTest::newRow("killed half-way")
            << QByteArray("printf 'org.gnome.Platform/x86_64/44'; "
                          "kill -9 $$")
            << ToolStatus::installed << std::optional<QString>("Exit 137");
    }
    void flatpakCheckWithoutAnEstimate()
    {
        QFETCH(QByteArray, script);
        QFETCH(ToolStatus, status);
        QFETCH(std::optional<QString>, error);
        ToolHome home;
        home.tool("flatpak", script);
        DevToolsStore store(home.shell());
        QFuture<void> done = store.check(DeveloperTool::flatpak);
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
        const ToolState state = store.state(DeveloperTool::flatpak);
        QCOMPARE(state.status, status);
        QCOMPARE(state.error, error);
        // The estimate and the list go together: without a readable result both are empty, even
        // where some listings succeeded.
        QCOMPARE(state.lastReclaimable, std::nullopt);
        QCOMPARE(state.removable, QStringList());
        QCOMPARE(store.state(QStringLiteral("flatpak")).value("estimate").toString(), QString());
    }

    // The cleanup runs flatpak's own removal of unused refs in the user installation, and
    // clears what the check found.
    void flatpakCleanup()
    {
        ToolHome home;
        home.tool("flatpak", fakeFlatpak());
        DevToolsStore store(home.shell());
        QFuture<void> done = store.check(DeveloperTool::flatpak);
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
        // Makes sure there is something to clear; otherwise the empty list at the end would prove
        // nothing about the cleanup.
        QVERIFY(!store.state(DeveloperTool::flatpak).removable.isEmpty());
        // Drops the three listing calls of the check, so that the log then holds the cleanup's
        // call alone.
        QFile::remove(QFile::decodeName(home.path("calls")));
        done = store.clean(DeveloperTool::flatpak);
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
        QCOMPARE(calls(home), QByteArray("uninstall --user --unused -y\n"));
        const ToolState state = store.state(DeveloperTool::flatpak);
        QCOMPARE(state.status, ToolStatus::idle);
        QCOMPARE(state.output, QString::fromUtf8("$ flatpak uninstall --user --unused -y\n\n"
                                                 "Uninstalling\u2026\nDone.\n"));
        // A successful cleanup clears the figures as well, since they describe runtimes that have
        // just been removed.
        QCOMPARE(state.lastReclaimable, std::nullopt);
        QCOMPARE(state.removable, QStringList());
        // In the window too, it asks first: it uninstalls software.
        const QVariantList tools = store.tools();
        // Finds the entry by name, so this does not depend on the position of Flatpak in the list.
        for (const QVariant& t : tools) {
            const QVariantMap tool = t.toMap();
            if (tool.value("rawValue") == QStringLiteral("flatpak"))
                QCOMPARE(tool.value("asksFirst").toBool(), true);
        }
    }

    // Flatpak, apt-get and journalctl are looked for like docker; only what the search path
    // holds is found. The machine's own programs are kept out of reach: the login shell's
    // search path is ~/fakebin and a folder with `env` alone.
    void systemToolsFoundWhereTheyAre_data()
    {
        // The rows give program names, not the store's names for the tools; the test maps one to
        // the other.
        QTest::addColumn<QStringList>("present");
        QTest::newRow("none") << QStringList();
        QTest::newRow("flatpak only") << QStringList{"flatpak"};
        QTest::newRow("apt-get and journalctl") << QStringList{"apt-get", "journalctl"};
        QTest::newRow("all three") << QStringList{"flatpak", "apt-get", "journalctl"};
    }
    void systemToolsFoundWhereTheyAre()
    {
        QFETCH(QStringList, present);
        ToolHome home;
        home.folder("sysbin");
        QVERIFY(QFile::link(QStringLiteral("/usr/bin/env"),
                            QFile::decodeName(home.path("sysbin/env"))));
        // Replaces the inherited `PATH` instead of adding to it, so the result does not depend on
        // what the machine has installed.
        home.profileLines("PATH=\"$HOME/fakebin:$HOME/sysbin\"; export PATH\n");
        home.shell().setSearchPathPrefix({QFile::decodeName(home.path("fakebin"))});
        for (const QString& program : present)
            home.tool(program.toUtf8(), "exit 0");
        DevToolsStore store(home.shell());
        QFuture<void> done = store.refreshInstallStatusAsync();
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
        for (DeveloperTool tool :
             {DeveloperTool::flatpak, DeveloperTool::aptCache, DeveloperTool::journal}) {
            // Maps a tool to the program it needs, so that `aptCache` is looked up as `apt-get`
            // and `journal` as `journalctl`.
            const bool found = present.contains(DeveloperTools::requiredProgram(tool));
            QCOMPARE(store.state(tool).status,
                     found ? ToolStatus::installed : ToolStatus::notInstalled);
        }
        // Nothing but the probes ran: no stand-in was called.
        QCOMPARE(calls(home), QByteArray());
        // The expected list is the same in all rows: the flag belongs to the tool and does not
        // depend on what the probe found. Hiding a missing tool is left to whoever shows the list.
        QVariantList shownOnlyWhereInstalled;
        for (const QVariant& t : store.tools()) {
            if (t.toMap().value("onlyWhereInstalled").toBool())
                shownOnlyWhereInstalled << t.toMap().value("rawValue");
        }
        QCOMPARE(shownOnlyWhereInstalled, (QVariantList{"flatpak", "aptCache", "journal"}));
    }

    void recommendedToolsAndUnknownNamesChangeNothing()
    {
        ToolHome home;
        DevToolsStore store(home.shell());
        QSignalSpy changes(&store, &DevToolsStore::statesChanged);
        // No command is started for a recommended tool, so the returned future is already finished
        // and needs no waiting.
        QVERIFY(store.check(DeveloperTool::npkill).isFinished());
        QVERIFY(store.clean(DeveloperTool::cargoSweep).isFinished());
        store.check(QStringLiteral("npkill"));
        store.clean(QStringLiteral("cargoSweep"));
        // Names must match exactly: "Docker" with a capital is not "docker", and a name with shell
        // syntax added is simply unknown.
        store.check(QStringLiteral("Docker"));
        store.clean(QStringLiteral("docker; rm -rf ~"));
        // Not even a default entry may be created, and no change signal is sent, so the window has
        // no reason to update.
        QVERIFY(store.states().empty());
        QCOMPARE(changes.count(), 0);
        // Asking for an unknown name is allowed and gives the same status as a tool that was not
        // probed.
        QCOMPARE(store.state(QStringLiteral("nonsense")).value("status").toString(),
                 QStringLiteral("unknown"));
    }

    // The start failure is handled like a failed command, with -1 as the exit code. The check ends
    // as installed although nothing was probed; the refresh afterwards corrects that, because the
    // probes need the shell too and find nothing.
    void shellThatCannotStart()
    {
        ToolHome home;
        home.shell().setCommandShell(QStringLiteral("/nonexistent/bin/sh"));
        DevToolsStore store(home.shell());
        QFuture<void> done = store.check(DeveloperTool::docker);
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
        const ToolState state = store.state(DeveloperTool::docker);
        QCOMPARE(state.status, ToolStatus::installed);
        QCOMPARE(state.error, QStringLiteral("Exit -1"));
        QVERIFY2(state.output.startsWith(
                     QStringLiteral("$ docker system df\n\n\n[stderr]\nFailed to launch shell: ")),
                 qPrintable(state.output));

        done = store.refreshInstallStatusAsync();
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
        QCOMPARE(store.state(DeveloperTool::docker).status, ToolStatus::notInstalled);
        QCOMPARE(store.state(DeveloperTool::homebrew).status, ToolStatus::notInstalled);
        // Probing changes the status but leaves the transcript of the last command in place.
        QCOMPARE(store.state(DeveloperTool::docker).output, state.output);
    }

    // The screen may go away while a command runs: its result must not reach a dead store.
    void storeGoneBeforeTheResult()
    {
        ToolHome home;
        // The delay keeps the command running past the deletion of the store.
        home.tool("brew", "sleep 0.3; echo late");
        // Created with `new` so that it can be deleted in the middle of the test, before the event
        // loop has had a chance to deliver any result.
        auto* store = new DevToolsStore(home.shell());
        QFuture<void> done = store->check(DeveloperTool::homebrew);
        QFuture<void> probe = store->refreshInstallStatusAsync();
        delete store;
        // Both futures must still finish after the store is gone, or code waiting for them would
        // hang.
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(probe.isFinished(), 30000);
        // Cancelled, not merely finished, so a waiting caller can tell that there was no result.
        QVERIFY(done.isCanceled());
        // Lets the event loop turn a little longer, so that a late callback into the deleted store
        // would happen within this test.
        QTest::qWait(100);
    }
};

// As the test class is defined in this source file, its generated `.moc` is included below it.
DUSTORIA_GUILESS_TEST(TestDevToolsStore)
#include "tst_devtoolsstore.moc"
