/*
 * Runs the `tools` command in-process against fake programs and checks what a user would see: exit
 * status, standard output and standard error. The fakes that matter here append their arguments to
 * a log in a temporary home, so a test can also tell which commands were really run, or that none
 * were. Input travels from a data row through `runTools` into the CLI, and the log is read back
 * with `calls` once the run has returned. Tables of rows cover checking, cleaning, confirmation
 * and refusals, while single tests cover the listing, an interrupt and a shell that does not
 * start.
 */
#include "Cli.h"
#include "CliInProcess.h"
#include "LinuxHost.h"
#include "TestSuite.h"
#include "ToolHome.h"
#include "ToolOutputs.h"

#include <QtTest>

#include <csignal>

namespace {

// Used both as the fake's printed table and as the expected transcript, so the two cannot drift
// apart. It has to end in a newline: the fake places it right before the here-document's closing
// `EOF`, which must stand on a line of its own.
const char* const dockerDf = toolOutput::dockerDfImagesAndContainers;

// Fakes log each call's arguments to ~/calls.
const QByteArray fakeDocker = QByteArray("echo \"$*\" >> \"$HOME/calls\"\n"
                                         "case \"$*\" in\n"
                                         "'system df') cat <<'EOF'\n") +
                              dockerDf +
                              "EOF\n;;\n"
                              "*) echo 'Total reclaimed space: 9.3GB' ;;\n"
                              "esac";
// Writes to both streams and exits with 3, a status the tests expect from no refusal (2) or
// declined prompt (1), so a 3 from the CLI can only have been passed on from the tool.
const char fakeBrew[] = "echo \"$*\" >> \"$HOME/calls\"\n"
                        "echo 'Would remove: old.tar.gz (1MB)'\n"
                        "echo 'Error: Permission denied @ rb_sysopen' >&2\n"
                        "exit 3";

using Run = CliRun;

// Puts `tools` in front of the arguments, so an empty list means the plain listing. `interactive`
// says whether the CLI should take itself to be on a terminal, and `input` is what it can read
// there; the two are independent, which lets a row offer a "y" that must not be accepted.
Run runTools(const ToolHome& home, const QStringList& args, bool interactive,
             const QString& input = {})
{
    LinuxHost machine;
    return runCliInProcess(QStringList{QStringLiteral("tools")} + args, machine.access,
                           home.shell(), {input, interactive});
}

// Returns one line per call, with the arguments joined by spaces. A log that does not exist reads
// as empty, because the fakes create it on their first call; comparing with an empty `QByteArray`
// therefore means that no logging fake was run.
QByteArray calls(const ToolHome& home)
{
    QFile f(QFile::decodeName(home.path("calls")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows for a slot from the one with the same
// name plus `_data`. Every test body makes its own `ToolHome`, and a body runs once per row, so
// logged calls do not carry over from one row to the next.
class TestCliTools : public QObject {
    Q_OBJECT

private slots:
    void listing()
    {
        ToolHome home;
        home.tool("docker", fakeDocker);
        const Run run = runTools(home, {}, false);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QVERIFY2(run.out.contains(QString::fromUtf8("Docker \u2014 Installed\n")),
                 qPrintable(run.out));
        QVERIFY(run.out.contains(QString::fromUtf8("Homebrew \u2014 Not installed\n")));
        QVERIFY(run.out.contains(QStringLiteral("Run it yourself: npx npkill\n")));
        QVERIFY(run.out.contains(QStringLiteral(
            "Run it yourself: cargo install cargo-sweep && cargo sweep -r -t 30 ~\n")));
        // The comparison is meaningful because both names were found above: `indexOf` gives -1 for
        // missing text, which would count as coming first.
        QVERIFY(run.out.indexOf(QStringLiteral("Docker")) <
                run.out.indexOf(QStringLiteral("Homebrew")));
        // Listing only probes; it never runs a tool.
        QCOMPARE(calls(home), QByteArray());
    }

    // `called` is the complete expected log, so an extra command fails a row just as a missing one
    // does. `out` is compared in full except in rows with status 1, where `commands` looks at the
    // end of the output instead.
    void commands_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("called");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        QTest::newRow("check: transcript and estimate")
            << QStringList{"check", "docker"} << false << "" << 0 << QByteArray("system df\n")
            << QString("$ docker system df\n\n") + dockerDf + "\nEstimate: 9.324GB\n"
            << "";
        // The tool's stderr becomes part of the transcript on standard output, under `[stderr]`,
        // while the CLI's own stderr carries one summary line. The "1MB" in the `Would remove`
        // line is not taken for an estimate.
        QTest::newRow("check: tool's exit status and stderr")
            << QStringList{"check", "homebrew"} << false << "" << 3 << QByteArray("cleanup -n\n")
            << "$ brew cleanup -n\n\nWould remove: old.tar.gz (1MB)\n\n[stderr]\nError: "
               "Permission denied @ rb_sysopen\n\nNo estimate in the report.\n"
            << "dustoria: Homebrew: exit 3\n";
        // The waiting "y" must not count as consent, since there is no terminal. Standard output
        // stays empty because the refusal comes before the transcript begins.
        QTest::newRow("clean without a terminal and without --yes: refused, nothing run")
            << QStringList{"clean", "docker"} << false << "y\n"
            << 2 << QByteArray() << ""
            << QString::fromUtf8("dustoria: not running \u201cdocker system prune -a --volumes "
                                 "-f\u201d without confirmation; pass --yes to run it from a "
                                 "script\n");
        // With `--yes` neither the warning nor the question is printed; the output starts at the
        // command line.
        QTest::newRow("clean --yes without a terminal")
            << QStringList{"clean", "docker", "--yes"} << false << "" << 0
            << QByteArray("system prune -a --volumes -f\n")
            << "$ docker system prune -a --volumes -f\n\nTotal reclaimed space: 9.3GB\n"
            << "";
        // The typed answer is not part of the captured output, so the transcript follows the
        // prompt on the same line. "yes" is accepted here, and plain "y" in the Flatpak rows.
        QTest::newRow("clean on a terminal, confirmed")
            << QStringList{"clean", "docker"} << true << "yes\n"
            << 0 << QByteArray("system prune -a --volumes -f\n")
            << QString::fromUtf8(
                   "Stops nothing, but removes ALL data not attached to a running container. "
                   "Make sure your stack is running before cleanup if you depend on a volume.\n"
                   "Run \u201cdocker system prune -a --volumes -f\u201d now? [y/N] "
                   "$ docker system prune -a --volumes -f\n\nTotal reclaimed space: 9.3GB\n")
            << "";
        // An empty line takes the default shown in `[y/N]`, which is no.
        QTest::newRow("clean on a terminal, declined")
            << QStringList{"clean", "homebrew"} << true << "\n"
            << 1 << QByteArray() << ""
            << "";
        // End of input without any line is treated like a refusal, so a closed terminal cannot
        // start a cleanup.
        QTest::newRow("clean on a terminal, input ends")
            << QStringList{"clean", "homebrew"} << true << "" << 1 << QByteArray() << ""
            << "";
        // `--yes` answers the question but does not turn a recommended tool into one that is run;
        // the user gets the command to type instead, with status 2.
        QTest::newRow("recommended tools are never run")
            << QStringList{"clean", "npkill", "--yes"} << false << "" << 2 << QByteArray() << ""
            << "dustoria: node_modules cleanup is not run by Dustoria; run it yourself: npx "
               "npkill\n";
    }
    void commands()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, interactive);
        QFETCH(QString, input);
        QFETCH(int, status);
        QFETCH(QByteArray, called);
        QFETCH(QString, out);
        QFETCH(QString, err);
        ToolHome home;
        home.tool("docker", fakeDocker);
        home.tool("brew", fakeBrew);
        const Run run = runTools(home, args, interactive, input);
        QCOMPARE(run.status, status);
        QCOMPARE(calls(home), called);
        // Status 1 stands for a declined prompt in these rows. Matching the end is enough to show
        // that the question was asked and that nothing followed it but the notice.
        if (status == 1) {
            QVERIFY(run.out.endsWith(QStringLiteral("[y/N] Nothing was run.\n")));
        } else {
            QCOMPARE(run.out, out);
        }
        QCOMPARE(run.err, err);
    }

    // Flatpak, apt-get and journalctl are named only where the search path holds them: the
    // login shell's search path here is ~/fakebin and a folder with `env` alone, so the
    // machine's own programs stay out of reach.
    void systemToolsListedWhereTheyAre_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::newRow("none") << QStringList();
        QTest::newRow("flatpak") << QStringList{"flatpak"};
        QTest::newRow("apt-get and journalctl") << QStringList{"apt-get", "journalctl"};
    }
    void systemToolsListedWhereTheyAre()
    {
        QFETCH(QStringList, present);
        ToolHome home;
        home.folder("sysbin");
        QVERIFY(QFile::link(QStringLiteral("/usr/bin/env"),
                            QFile::decodeName(home.path("sysbin/env"))));
        // The new `PATH` does not include the old one, so inherited folders drop out and a real
        // flatpak or apt-get on the machine cannot change the result.
        home.profileLines("PATH=\"$HOME/fakebin:$HOME/sysbin\"; export PATH\n");
        home.shell().setSearchPathPrefix({QFile::decodeName(home.path("fakebin"))});
        for (const QString& program : present)
            home.tool(program.toUtf8(), "echo \"$*\" >> \"$HOME/calls\"");
        const Run run = runTools(home, {}, false);
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains(QString::fromUtf8("Docker \u2014 Not installed\n")));
        // Comparing two booleans checks both directions at once: the text must be there when the
        // program is, and must be missing when it is not.
        QCOMPARE(run.out.contains(QString::fromUtf8("Flatpak \u2014 Installed\n")),
                 present.contains("flatpak"));
        QCOMPARE(run.out.contains(QStringLiteral("Cleanup: dustoria tools clean flatpak   (runs "
                                                 "flatpak uninstall --user --unused -y)\n")),
                 present.contains("flatpak"));
        // Unlike Docker, which is listed as not installed, an absent Flatpak is left out
        // altogether.
        QVERIFY(!run.out.contains(QString::fromUtf8("Flatpak \u2014 Not installed")));
        QCOMPARE(run.out.contains(QStringLiteral("Run it yourself: sudo apt-get clean\n")),
                 present.contains("apt-get"));
        QCOMPARE(run.out.contains(
                     QStringLiteral("Run it yourself: sudo journalctl --vacuum-size=500M\n")),
                 present.contains("journalctl"));
        // Three newlines in a row would mean two blank lines, the trace an omitted entry could
        // leave behind.
        QVERIFY(!run.out.contains(QStringLiteral("\n\n\n")));
        QCOMPARE(calls(home), QByteArray());
    }

    // `tail` is the expected end of the output. An empty `tail` is stricter: it means no output at
    // all.
    void flatpak_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("called");
        QTest::addColumn<QString>("tail");
        // The estimate adds up the three sizes: 204 MB + 373 MB + 17.1 kB is 577.0171 MB, shown as
        // 577 MB. One check makes three listing calls, and none of them removes anything.
        QTest::newRow("check lists what would go, then the estimate")
            << QStringList{"check", "flatpak"} << false << "" << 0
            << QByteArray("list --user --runtime --all --columns=ref,runtime,size\n"
                          "list --app --columns=application,runtime\npin --user\n")
            << "\nWould remove:\n  org.freedesktop.Platform/x86_64/22.08 (204 MB)\n"
               "  org.gnome.Platform.Locale/x86_64/44 (17.1 kB)\n"
               "  org.gnome.Platform/x86_64/44 (373 MB)\n\nEstimate: about 577 MB (3 unused)\n";
        QTest::newRow("clean without a terminal and without --yes: refused, nothing run")
            << QStringList{"clean", "flatpak"} << false << "y\n"
            << 2 << QByteArray() << "";
        QTest::newRow("clean on a terminal, declined")
            << QStringList{"clean", "flatpak"} << true << "n\n"
            << 1 << QByteArray() << "[y/N] Nothing was run.\n";
        QTest::newRow("clean on a terminal, confirmed")
            << QStringList{"clean", "flatpak"} << true << "y\n"
            << 0 << QByteArray("uninstall --user --unused -y\n")
            << QString::fromUtf8("now? [y/N] $ flatpak uninstall --user --unused -y\n\n"
                                 "Uninstalling\u2026\nDone.\n");
        QTest::newRow("clean --yes") << QStringList{"clean", "flatpak", "--yes"} << false << "" << 0
                                     << QByteArray("uninstall --user --unused -y\n")
                                     << QString::fromUtf8("$ flatpak uninstall --user --unused "
                                                          "-y\n\nUninstalling\u2026\nDone.\n");
        // The CLI's name for the tool is `aptCache`, not the program name `apt-get`.
        QTest::newRow("the recommended system tools are never run")
            << QStringList{"clean", "aptCache", "--yes"} << false << "" << 2 << QByteArray() << "";
    }
    void flatpak()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, interactive);
        QFETCH(QString, input);
        QFETCH(int, status);
        QFETCH(QByteArray, called);
        QFETCH(QString, tail);
        ToolHome home;
        home.tool("flatpak", toolOutput::fakeFlatpak());
        const Run run = runTools(home, args, interactive, input);
        QCOMPARE(run.status, status);
        QCOMPARE(calls(home), called);
        // Any string ends with the empty string, so an empty `tail` needs a comparison of its own.
        if (tail.isEmpty())
            QCOMPARE(run.out, QString());
        else
            QVERIFY2(run.out.endsWith(tail), qPrintable(run.out));
        if (args.first() == QLatin1String("check"))
            QVERIFY(run.out.startsWith(QStringLiteral("$ export LC_ALL=C; flatpak list ")));
        // Of these rows only the refusals write to stderr; a declined prompt, status 1, leaves it
        // empty.
        if (status == 2)
            QVERIFY(run.err.startsWith(QStringLiteral("dustoria: ")));
        else
            QCOMPARE(run.err, QString());
    }

    // Nothing from the command line reaches the shell: anything but the exact tool names is
    // refused before a command runs.
    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown action") << QStringList{"prune", "docker"};
        QTest::newRow("no tool") << QStringList{"check"};
        QTest::newRow("two tools") << QStringList{"check", "docker", "homebrew"};
        // `--yes` is given so that a missing confirmation cannot be the reason for the refusal.
        QTest::newRow("unknown tool") << QStringList{"clean", "podman", "--yes"};
        QTest::newRow("the probe name is not the tool name") << QStringList{"check", "brew"};
        QTest::newRow("shell syntax") << QStringList{"clean", "docker; touch ~/pwned", "--yes"};
        QTest::newRow("unknown option") << QStringList{"clean", "docker", "--force"};
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        ToolHome home;
        home.tool("docker", fakeDocker);
        home.tool("brew", fakeBrew);
        // A terminal with "y" ready would let a prompt through, so the refusal has to come from
        // the arguments themselves.
        const Run run = runTools(home, args, true, QStringLiteral("y\n"));
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.startsWith(QStringLiteral("dustoria: ")));
        QVERIFY(run.err.contains(QStringLiteral("Usage: dustoria tools")));
        QCOMPARE(calls(home), QByteArray());
        // The call log would not show a stray `touch`, which is not a fake, so the file it would
        // create is looked for directly.
        QVERIFY(!QFile::exists(QFile::decodeName(home.path("pwned"))));
    }

    // Ctrl-C reaches the command even though it runs in a session of its own; what it printed
    // is still shown.
    void interruptStopsTheCommand()
    {
        ToolHome home;
        // `started` is created after "working" is printed, so the signal cannot come before there
        // is output to keep. The long sleep makes sure the command is still running when it
        // arrives.
        home.tool("docker", "echo working; touch \"$HOME/started\"; sleep 60; echo never");
        const QString started = QFile::decodeName(home.path("started"));
        QTimer poll;
        // The CLI runs in this process, so the signal is raised here and reaches its handler. The
        // timer fires from the event loop that turns while `runTools` waits, and it is stopped
        // first so that the signal is sent once.
        connect(&poll, &QTimer::timeout, &poll, [&] {
            if (QFile::exists(started)) {
                poll.stop();
                ::raise(SIGINT);
            }
        });
        poll.start(20);
        QElapsedTimer clock;
        clock.start();
        const Run run = runTools(home, {QStringLiteral("check"), QStringLiteral("docker")}, false);
        // Half of the fake's 60-second sleep, so finishing in time shows that the command was
        // stopped and not waited for.
        QVERIFY(clock.elapsed() < 30000);
        // 128 plus 2, the number of SIGINT, as shells report it.
        QCOMPARE(run.status, 130);
        QVERIFY2(run.out.startsWith(QStringLiteral("$ docker system df\n\nworking\n")),
                 qPrintable(run.out));
        QVERIFY(!run.out.contains(QStringLiteral("never")));
        QCOMPARE(run.err, QStringLiteral("dustoria: Docker: interrupted\n"));
    }

    // The CLI exits with 127, the status shells use for a command that cannot be found, while its
    // message keeps the runner's own -1. With no output from the tool, the blank line after the
    // command is followed directly by the `[stderr]` part.
    void shellThatCannotStart()
    {
        ToolHome home;
        home.shell().setCommandShell(QStringLiteral("/nonexistent/bin/sh"));
        const Run run = runTools(home, {QStringLiteral("check"), QStringLiteral("docker")}, false);
        QCOMPARE(run.status, 127);
        QVERIFY2(run.out.startsWith(
                     QStringLiteral("$ docker system df\n\n\n[stderr]\nFailed to launch shell: ")),
                 qPrintable(run.out));
        QCOMPARE(run.err, QStringLiteral("dustoria: Docker: exit -1\n"));
    }
};

// The class with `Q_OBJECT` is defined in a source file, so its generated `.moc` has to be
// included after the definition.
DUSTORIA_GUILESS_TEST(TestCliTools)
#include "tst_clitools.moc"
