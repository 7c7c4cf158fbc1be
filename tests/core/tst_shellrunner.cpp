/*
 * Runs real shell commands through ShellRunner and checks the text, exit status and timing that
 * come back. Apart from hostShell, the tests build a fresh ToolHome, start a command or a probe
 * through its shell() and wait on the returned future. Login shells that misbehave or belong to
 * another family are played by small /bin/sh scripts written to a temporary folder, and the
 * answers of these scripts decide which search path the commands get. Commands and scripts leave
 * files in the test home, such as "asked" or "child.pid", and the tests read these to learn what
 * ran and how often.
 */
#include "LinuxProcessGroups.h"
#include "ShellRunner.h"
#include "TestSuite.h"
#include "ToolHome.h"
#include "UserSession.h"

#include <QElapsedTimer>
#include <QtTest>

#include <csignal>

namespace {

ShellResult runNow(const ToolHome& home, const QString& command, double timeout = 30)
{
    // result() blocks until the run has finished, so a test that uses this helper has one command
    // in flight. Tests that need overlapping runs call run() and keep the future.
    return home.shell().run(command, timeout).result();
}

// True while `pid` names a live process (a zombie counts as gone).
bool alive(qint64 pid)
{
    // The kernel removes this entry once the process has been reaped, so a failed open means the
    // process is gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The program name stands in parentheses and may itself contain spaces or a closing
    // parenthesis, so the search goes from the end. In "123 (sleep) S 1" the last parenthesis is
    // at index 10 and the state letter at index 12, which is close + 2.
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line[close + 2] != 'Z';
}

// Writes an executable stand-in login shell into `dir`: /bin/sh running `script`.
QString standInShell(const QTemporaryDir& dir, const QString& name, const QByteArray& script)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write("#!/bin/sh\n" + script + '\n');
    f.close();
    // Without the execute bit the script could not be started as a login shell. The file is closed
    // before this, so its text has been written out by the time anything runs it.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// What a login profile of any family sets: a folder of its own first on the search path and a
// variable of its own.
const QByteArray profileEnvironment =
    "PATH=\"$HOME/loginbin:$PATH\" LOGIN_FAMILY=\"$(basename \"$0\")\"";

// Stand-ins that read their command line as their family would: fish and csh reject POSIX
// assignments and `export`, csh and tcsh take -l only as their sole argument. What they accept
// runs with the profile's environment.
const QByteArray fishLike =
    "[ \"$1\" = -l ] && [ \"$2\" = -c ] || { echo \"fish: unknown option\" >&2; exit 2; }\n"
    "case \"$3\" in *=*|*export*) echo \"fish: Unsupported use of '='\" >&2; exit 127;; esac\n" +
    profileEnvironment + " exec /bin/sh -c \"$3\"";
// Here -c has to come first, so the command is $2, where the fish script finds it in $3. `$(` is
// refused too, which means a question to this shell must do without assignments, export and
// command substitution. The csh and tcsh rows share this script: LOGIN_FAMILY differs because it
// is taken from the name of the script file.
const QByteArray cshLike =
    "[ \"$1\" = -c ] || { echo \"Unknown option: \\`$1'\" >&2; exit 1; }\n"
    "case \"$2\" in *=*|*export*|*'$('*) echo 'Variable syntax.' >&2; exit 1;; esac\n" +
    profileEnvironment + " exec /bin/sh -c \"$2\"";

// Dustoria's own search path behind the prefix: what commands get when the login shell cannot
// tell its environment.
QString ownSearchPath(const ToolHome& home)
{
    // The order is the home's fakebin folder, the package-manager folders, then PATH as this
    // process has it at the time of the call. The unhelpful-shell test compares the whole string,
    // so an extra or missing folder fails it.
    return QFile::decodeName(home.path("fakebin")) + QLatin1Char(':') +
           ShellRunner::searchPathPrefix().join(QLatin1Char(':')) + QLatin1Char(':') +
           QFile::decodeName(qgetenv("PATH"));
}

int linesIn(const ToolHome& home, const QByteArray& relative)
{
    QFile f(QFile::decodeName(home.path(relative)));
    // A file that does not exist yet counts as 0 lines, so a test can poll this before the script
    // has written anything.
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

// Lets hostShell choose the account's login shell. An empty value stands for an account that has
// none.
class FakeSession : public host::UserSession {
public:
    QByteArray shell;
    QByteArray loginShell() const override { return shell; }
    bool standardInputIsTerminal() const override { return false; }
};

} // namespace

class TestShellRunner : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a command with the exact output, error text and status expected of it. runs()
    // is called once per row with a new home, so rows cannot affect each other.
    void runs_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("status");
        QTest::newRow("one line, trailing line break kept") << "echo hello"
                                                            << "hello\n"
                                                            << "" << 0;
        QTest::newRow("standard error kept apart") << "echo oops >&2"
                                                   << ""
                                                   << "oops\n"
                                                   << 0;
        // The streams come back as two separate strings, so the order is checked within each of
        // them and not between them.
        QTest::newRow("both streams, in their own order") << "echo a; echo b >&2; echo c"
                                                          << "a\nc\n"
                                                          << "b\n"
                                                          << 0;
        QTest::newRow("non-zero exit keeps output") << "echo partial; exit 3"
                                                    << "partial\n"
                                                    << "" << 3;
        // The wording of the shell's own message differs between shells, so it is thrown away and
        // the status alone is compared.
        QTest::newRow("command not found") << "no-such-command-here 2>/dev/null"
                                           << ""
                                           << "" << 127;
        QTest::newRow("shell syntax is the shell's") << "a=1; [ \"$a\" = 1 ] && echo yes | tr y Y"
                                                     << "Yes\n"
                                                     << "" << 0;
        // The octal escapes keep the command itself plain ASCII: \303\257 are the two bytes of ï
        // and \342\234\223 the three bytes of ✓. The shell's printf produces them, so it is the
        // decoding of output that is tested.
        QTest::newRow("multi-byte UTF-8") << "printf 'na\\303\\257ve \\342\\234\\223\\n'"
                                          << QString::fromUtf8("na\u00efve \u2713\n") << "" << 0;
        // A byte that is not UTF-8 costs itself, not the rest of the text.
        QTest::newRow("invalid UTF-8 on stdout becomes U+FFFD")
            << "printf '\\377\\376x\\n'; echo fine >&2"
            << "\ufffd\ufffdx\n"
            << "fine\n"
            << 0;
        // \303 opens a two-byte character, but a line break follows instead of the second byte.
        // The lone byte becomes one U+FFFD and the line break must survive.
        QTest::newRow("a cut-off character on stderr becomes U+FFFD")
            << "echo fine; printf 'bad \\303\\n' >&2; exit 4"
            << "fine\n"
            << "bad \ufffd\n"
            << 4;
        // SIGKILL is 9, so the expected status is 137, the number a shell would report itself.
        QTest::newRow("killed by a signal: 128 + signal") << "echo before; kill -9 $$"
                                                          << "before\n"
                                                          << "" << 128 + SIGKILL;
        // At end of input `read` returns 1 and leaves the variable empty, hence "read:1:". If the
        // command inherited an open terminal, it would wait there until the time limit.
        QTest::newRow("input is empty, not the terminal") << "read answer; echo \"read:$?:$answer\""
                                                          << "read:1:\n"
                                                          << "" << 0;
    }
    void runs()
    {
        QFETCH(QString, command);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(int, status);
        ToolHome home;
        const ShellResult result = runNow(home, command);
        QCOMPARE(result.stdout, out);
        QCOMPARE(result.stderr, err);
        QCOMPARE(result.status, status);
    }

    // The login profile is read first, then the prefix puts the package-manager folders ahead.
    void searchPathPrefixAfterLoginProfile()
    {
        ToolHome home;
        // Sets the package-manager folders alone as the prefix. Elsewhere in these tests fakebin
        // is expected ahead of them; here it has to follow them, directly after /usr/local/bin.
        home.shell().setSearchPathPrefix(ShellRunner::searchPathPrefix());
        const ShellResult result = runNow(home, QStringLiteral("echo \"$PATH\""));
        QCOMPARE(result.status, 0);
        QVERIFY2(result.stdout.startsWith(
                     QStringLiteral("/home/linuxbrew/.linuxbrew/bin:/home/linuxbrew/.linuxbrew/"
                                    "sbin:/opt/homebrew/bin:/opt/homebrew/sbin:/usr/local/bin:") +
                     QFile::decodeName(home.path("fakebin:"))),
                 qPrintable(result.stdout));
    }

    // Whatever the login shell's family, commands get its search path (behind the prefix) and
    // its variables, and probes find what only its profile puts on the path.
    void loginShellFamilies_data()
    {
        QTest::addColumn<QString>("shell");      // a real shell, or the name of a stand-in
        QTest::addColumn<QByteArray>("standIn"); // the stand-in's script; empty for a real shell
        QTest::addColumn<QByteArray>("profile"); // lines for .profile
        QTest::addColumn<QString>("family");
        const QByteArray posixProfile = "PATH=\"$HOME/loginbin:$PATH\"; export PATH\n"
                                        "LOGIN_FAMILY=posix; export LOGIN_FAMILY\n";
        QTest::newRow("sh") << "/bin/sh" << QByteArray() << posixProfile << "posix";
        QTest::newRow("bash") << "/bin/bash" << QByteArray() << posixProfile << "posix";
        // The second printf leaves its line open, so whatever the login shell prints next is glued
        // to "no line end". The runner has to find the answer in the middle of a line as well as
        // after unrelated text.
        QTest::newRow("sh, a profile that greets")
            << "/bin/sh" << QByteArray()
            << "echo Welcome back\nprintf 'no line end'\n" + posixProfile << "posix";
        QTest::newRow("fish") << "fish" << fishLike << QByteArray() << "fish";
        QTest::newRow("csh") << "csh" << cshLike << QByteArray() << "csh";
        QTest::newRow("tcsh") << "tcsh" << cshLike << QByteArray() << "tcsh";
    }
    void loginShellFamilies()
    {
        QFETCH(QString, shell);
        QFETCH(QByteArray, standIn);
        QFETCH(QByteArray, profile);
        QFETCH(QString, family);
        // Declared before the home so that it is destroyed after it: the login shell script stays
        // on disk for as long as the home and its runner exist.
        QTemporaryDir shells;
        ToolHome home(standIn.isEmpty() ? shell : standInShell(shells, shell, standIn));
        home.profileLines(profile);
        home.folder("loginbin");
        home.file("loginbin/logintool");
        // A file that cannot be executed would not count as an installed program, and the
        // isInstalled check below would fail for the wrong reason.
        QFile::setPermissions(QFile::decodeName(home.path("loginbin/logintool")),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);

        const ShellResult result =
            runNow(home, QStringLiteral("echo \"$LOGIN_FAMILY\"; echo \"$PATH\"; echo \"$HOME\""));
        QCOMPARE(result.stderr, QString());
        QCOMPARE(result.status, 0);
        // value() gives an empty string for an index past the end, so output that is too short
        // fails a comparison and does not crash the test.
        const QStringList lines = result.stdout.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), family);
        QVERIFY2(
            lines.value(1).startsWith(QFile::decodeName(home.path("fakebin")) + QLatin1Char(':') +
                                      ShellRunner::searchPathPrefix().join(QLatin1Char(':')) +
                                      QLatin1Char(':') + QFile::decodeName(home.path("loginbin:"))),
            qPrintable(lines.value(1)));
        // path("") ends in a slash and $HOME does not, so the last character is dropped.
        QCOMPARE(lines.value(2), QFile::decodeName(home.path("")).chopped(1));
        // logintool lies in loginbin, which is on no path but the one set by the login profile.
        // Finding it shows that probes use the login environment just as commands do.
        QVERIFY(home.shell().isInstalled(QStringLiteral("logintool")).result());
        QVERIFY(!home.shell().isInstalled(QStringLiteral("no-such-tool-anywhere")).result());
    }

    // A login shell that cannot tell its environment costs nothing but that environment: the
    // commands run with Dustoria's own search path behind the prefix.
    void unhelpfulLoginShell_data()
    {
        // The rows with a script fail in different ways: no end, a bad exit, or unusable text. All
        // of them expect the same result, so a row needs nothing but its script.
        QTest::addColumn<QByteArray>("standIn"); // empty: a login shell that does not exist
        QTest::newRow("does not exist") << QByteArray();
        QTest::newRow("hangs") << QByteArray("exec sleep 60");
        // The loop matters as well as the trap: even if one sleep is ended, the shell starts
        // another, so SIGTERM cannot finish this script.
        QTest::newRow("hangs, ignoring SIGTERM")
            << QByteArray("trap '' TERM; while :; do sleep 1; done");
        // The answer itself is complete and would put loginbin on the path. The status of 3 alone
        // must be enough to discard it.
        QTest::newRow("exits non-zero after a good answer")
            << QByteArray(profileEnvironment + " /bin/sh -c \"$3\"; exit 3");
        QTest::newRow("killed by a signal") << QByteArray("kill -9 $$");
        QTest::newRow("garbage, no mark")
            << QByteArray("printf '\\377\\376PATH=/nowhere\\000junk\\n'");
        // The mark is right but the text stops inside the first record. Taking it anyway would
        // make /nowhere the search path, and fakebrew would not be found.
        QTest::newRow("mark, then a record cut short")
            << QByteArray("echo dustoria-login-environment; printf 'PATH=/nowhere'");
        QTest::newRow("mark, then nothing") << QByteArray("echo dustoria-login-environment");
        // `yes` repeats the mark without end, so this script does not stop by itself and its
        // output keeps growing until it is stopped.
        QTest::newRow("floods its output") << QByteArray("exec yes dustoria-login-environment");
        QTest::newRow("rejects every argument") << QByteArray("echo 'Unknown option' >&2; exit 1");
    }
    void unhelpfulLoginShell()
    {
        QFETCH(QByteArray, standIn);
        QTemporaryDir shells;
        ToolHome home(standIn.isEmpty()
                          ? QStringLiteral("/nonexistent/bin/zsh")
                          : standInShell(shells, QStringLiteral("unhelpful"), standIn));
        // Keeps the hanging rows short: the login shell gets half a second, while the scripts
        // would run for a minute or for good and the command itself has 30 seconds.
        home.shell().setLoginEnvironmentTimeout(0.5);
        home.tool("fakebrew", "echo brewed");

        // Prints the search path and then uses it, as fakebrew is a tool set up in the test home.
        const ShellResult result = runNow(home, QStringLiteral("echo \"$PATH\"; fakebrew"));
        QCOMPARE(result.stderr, QString());
        QCOMPARE(result.status, 0);
        QCOMPARE(result.stdout, ownSearchPath(home) + QStringLiteral("\nbrewed\n"));
        QVERIFY(home.shell().isInstalled(QStringLiteral("sh")).result());
    }

    // The login shell is asked once, however many runs start together, and again only when
    // Dustoria's own environment changed (a test home that moves, say).
    void loginShellAskedOncePerEnvironment()
    {
        QTemporaryDir shells;
        // Each start of this login shell adds a line to "asked" before a real sh answers the
        // question, so the number of lines is the number of times it was asked.
        ToolHome home(standInShell(shells, QStringLiteral("counting"),
                                   "echo asked >> \"$HOME/asked\"; exec /bin/sh -l -c \"$3\""));
        QList<QFuture<ShellResult>> runs;
        // None of the four futures is waited for here, so the runs and the probe after them can
        // all need the login environment before the first answer is in.
        for (int i = 0; i < 4; ++i)
            runs.append(home.shell().run(QStringLiteral("echo ran"), 30));
        QVERIFY(home.shell().isInstalled(QStringLiteral("sh")).result());
        for (QFuture<ShellResult>& run : runs)
            QCOMPARE(run.result().stdout, QStringLiteral("ran\n"));
        QCOMPARE(linesIn(home, "asked"), 1);

        // A change to this process's environment makes the earlier answer stale. The command must
        // see the new variable, and "asked" must grow from 1 line to 2.
        qputenv("DUSTORIA_TEST_CHANGED", "yes");
        const ShellResult changed = runNow(home, QStringLiteral("echo \"$DUSTORIA_TEST_CHANGED\""));
        // Removed before the comparisons, because a failing QCOMPARE returns from the function at
        // once and would leave the variable set for later tests.
        qunsetenv("DUSTORIA_TEST_CHANGED");
        QCOMPARE(changed.stdout, QStringLiteral("yes\n"));
        QCOMPARE(linesIn(home, "asked"), 2);
    }

    // Ctrl-C while the login shell is still being asked: the command never starts, and the
    // question is not answered for good with Dustoria's own environment.
    void terminateAllWhileAskingTheLoginShell()
    {
        QTemporaryDir shells;
        // The first time, "asked-before" does not exist and the script sleeps. Once the test has
        // created that file, the same script answers straight away.
        ToolHome home(standInShell(
            shells, QStringLiteral("slow"),
            "echo asked >> \"$HOME/asked\"; [ -e \"$HOME/asked-before\" ] || exec sleep 60\n" +
                profileEnvironment + " exec /bin/sh -c \"$3\""));
        QFuture<ShellResult> run = home.shell().run(QStringLiteral("touch \"$HOME/ran\""), 30);
        // The script writes its line just before it goes to sleep, so from here on the login shell
        // is known to be running. Calling terminateAll() sooner could stop the run before the
        // question was asked, which is a different case.
        QTRY_COMPARE_WITH_TIMEOUT(linesIn(home, "asked"), 1, 10000);
        home.shell().terminateAll();
        const ShellResult result = run.result();
        // SIGTERM is 15, so this is 143, although the command itself was not started; the missing
        // file "ran" shows that.
        QCOMPARE(result.status, 128 + SIGTERM);
        QVERIFY(!QFile::exists(QFile::decodeName(home.path("ran"))));

        home.file("asked-before");
        const ShellResult next = runNow(home, QStringLiteral("echo \"$LOGIN_FAMILY\""));
        // "slow" is the name of the script file and can come from nowhere but its answer. Together
        // with the second line in "asked", it shows that the interrupted question was put again.
        QCOMPARE(next.stdout, QStringLiteral("slow\n"));
        QCOMPARE(linesIn(home, "asked"), 2);
    }

    // Several hundred kilobytes on both pipes at once: neither pipe may fill up and stall.
    void longOutputOnBothStreams()
    {
        // Both writers run at the same time and each sends far more than the 64 KiB a Linux pipe
        // holds by default. If one stream were read to its end before the other, the second writer
        // would block and `wait` would not return.
        ToolHome home;
        const ShellResult result = runNow(
            home,
            QStringLiteral(
                "yes stdout-line | head -c 700000 & yes stderr-line | head -c 600000 >&2; wait"));
        QCOMPARE(result.status, 0);
        QCOMPARE(result.stdout.size(), 700000);
        QCOMPARE(result.stderr.size(), 600000);
        QVERIFY(result.stdout.startsWith(QStringLiteral("stdout-line\nstdout-line\n")));
        QVERIFY(result.stderr.startsWith(QStringLiteral("stderr-line\nstderr-line\n")));
        QVERIFY(!result.stdout.contains(QStringLiteral("stderr")));
    }

    // A flood keeps its first and last 8 MiB, each from a line break, joined by a line that says
    // how much was left out: the end, where tools print their summary, survives.
    void floodKeepsHeadAndTail()
    {
        ToolHome home;
        // The repeated line is é and a line break, 3 bytes. 20 000 000 is 3 × 6 666 666 + 2, so
        // head stops right after an é with no line break, and "end" lands on the same line. That
        // is why the text must finish with "éend".
        const ShellResult result = runNow(
            home,
            QStringLiteral(
                "yes \"$(printf '\\303\\251')\" | head -c 20000000; echo end; echo done >&2"));
        QCOMPARE(result.status, 0);
        QCOMPARE(result.stderr, QStringLiteral("done\n"));
        QVERIFY(result.stdout.startsWith(QString::fromUtf8("\u00e9\n\u00e9\n")));
        QVERIFY(result.stdout.endsWith(QString::fromUtf8("\u00e9\n\u00e9end\n")));
        const QStringList lines = result.stdout.split('\n');
        const QStringList cut = lines.filter(QStringLiteral("of output left out"));
        // Exactly one joining line is allowed. At least 20 000 004 − 16 777 216 = 3 222 788 bytes
        // are missing, a figure that begins with "3." in decimal and in binary megabytes.
        QCOMPARE(cut.size(), 1);
        // 20 000 004 bytes, of which at most 16 MiB are kept; the left-out line gives the rest.
        QVERIFY2(cut.first().startsWith(QStringLiteral("[\u2026 3.")), qPrintable(cut.first()));
        // é takes two bytes, so a cut between them would show up as U+FFFD.
        QVERIFY(!result.stdout.contains(QChar(0xfffd)));
        // Goes back to bytes, since the limit is counted in bytes and size() of the text is not.
        // The joining line and its line break are taken off because they did not come from the
        // command.
        const qsizetype kept = result.stdout.toUtf8().size() - cut.first().toUtf8().size() - 1;
        QVERIFY(kept <= ShellRunner::outputLimitBytes);
        // Moving a cut to a line break costs little with 3-byte lines: 8 388 608 is 3 × 2 796 202
        // + 2, so the head gives up 2 bytes. The 8 leaves room for both ends and still catches a
        // runner that drops more.
        QVERIFY(kept > ShellRunner::outputLimitBytes - 8);
    }

    void timeLimit_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("minimumMs");
        // 'warn' has no line break of its own, and the expected text has one before the time-out
        // message, so the runner must add it. The minimum of 400 ms is a little under the limit of
        // 0.5 s.
        QTest::newRow("stops on SIGTERM")
            << "echo started; printf 'warn' >&2; sleep 30" << 0.5 << "started\n"
            << "warn\nTimed out after 0.5 s\n"
            << 400;
        // SIGTERM has no effect here, so the run cannot end before the grace period is over, and
        // that period is the minimum time.
        QTest::newRow("ignores SIGTERM: SIGKILL after the grace")
            << "trap '' TERM; echo stubborn; while :; do sleep 1; done" << 0.3 << "stubborn\n"
            << "Timed out after 0.3 s\n"
            << ShellRunner::terminationGraceSeconds * 1000;
    }
    void timeLimit()
    {
        QFETCH(QString, command);
        QFETCH(double, limit);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(int, minimumMs);
        ToolHome home;
        QElapsedTimer clock;
        clock.start();
        const ShellResult result = runNow(home, command, limit);
        QVERIFY(clock.elapsed() >= minimumMs);
        // Both rows expect this one status, whichever signal ended the command.
        QCOMPARE(result.status, ShellRunner::timedOutStatus);
        QCOMPARE(result.stdout, out);
        QCOMPARE(result.stderr, err);
    }

    // The whole process group goes, not just the shell: nothing is left running.
    void timeLimitStopsTheWholeGroup()
    {
        ToolHome home;
        // $! is the process id of the background sleep. The shell stays in `wait`, so both
        // processes are alive when the limit of 0.5 s is reached.
        const ShellResult result =
            runNow(home, QStringLiteral("sleep 60 & echo $! > \"$HOME/child.pid\"; wait"), 0.5);
        QCOMPARE(result.status, ShellRunner::timedOutStatus);
        QFile pidFile(QFile::decodeName(home.path("child.pid")));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const qint64 child = pidFile.readAll().trimmed().toLongLong();
        // Text that is not a number turns into 0, and alive(0) is false, so without this check an
        // empty pid file would let the test pass.
        QVERIFY(child > 1);
        // A signalled process needs a moment to disappear, hence the polling. Three seconds is far
        // less than the 60 the sleep would last by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!alive(child), 3000);
    }

    // A shell that cannot be started still yields a finished result: status -1, no output, and a
    // message in place of the error text. Callers can recognise it by launchFailurePrefix.
    void commandShellThatCannotStart()
    {
        ToolHome home;
        home.shell().setCommandShell(QStringLiteral("/nonexistent/bin/sh"));
        const ShellResult result = runNow(home, QStringLiteral("echo never"));
        QCOMPARE(result.status, -1);
        QCOMPARE(result.stdout, QString());
        QVERIFY2(result.stderr.startsWith(QLatin1String(ShellRunner::launchFailurePrefix)),
                 qPrintable(result.stderr));
        // The message must be longer than the prefix, so that it also says something about the
        // cause.
        QVERIFY(result.stderr.size() > int(qstrlen(ShellRunner::launchFailurePrefix)));
    }

    // A run waiting for another one to act can only finish when both are in flight together.
    void runsInFlightTogether()
    {
        ToolHome home;
        // The waiter is started first and ends when the flag appears. Were runs handled one after
        // the other, the setter would not get its turn, and the waiter would hit its limit of 20 s
        // without printing "seen".
        QFuture<ShellResult> waiter = home.shell().run(
            QStringLiteral("while [ ! -e \"$HOME/flag\" ]; do sleep 0.05; done; echo seen"), 20);
        QFuture<ShellResult> setter =
            home.shell().run(QStringLiteral("sleep 0.2; touch \"$HOME/flag\"; echo set"), 20);
        QCOMPARE(waiter.result().stdout, QStringLiteral("seen\n"));
        QCOMPARE(setter.result().stdout, QStringLiteral("set\n"));
    }

    void isInstalled_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("installed");
        QTest::newRow("fake tool from the login profile") << "fakebrew" << true;
        QTest::newRow("program on the search path") << "sh" << true;
        // A builtin counts as installed because the shell can run it, so looking for a file on the
        // search path is not the whole answer.
        QTest::newRow("shell builtin") << "cd" << true;
        QTest::newRow("unknown name") << "no-such-tool-anywhere" << false;
        QTest::newRow("empty name") << "" << false;
        // The complete text has to be treated as one name. If it were pasted into a command,
        // `true` would succeed and the touch would leave "pwned" behind.
        QTest::newRow("shell syntax is never run")
            << "true; touch \"$HOME/pwned\"; echo x" << false;
        QTest::newRow("command substitution is never run") << "$(touch ~/pwned)" << false;
    }
    void isInstalled()
    {
        QFETCH(QString, name);
        QFETCH(bool, installed);
        ToolHome home;
        home.tool("fakebrew", "exit 0");
        QCOMPARE(home.shell().isInstalled(name).result(), installed);
        // Checked in each row, not just the two that try to create the file. A false answer alone
        // would not prove that nothing was run.
        QVERIFY(!QFile::exists(QFile::decodeName(home.path("pwned"))));
    }

    void hostShell_data()
    {
        QTest::addColumn<QByteArray>("loginShell");
        QTest::addColumn<QString>("used");
        QTest::newRow("account's login shell") << QByteArray("/bin/bash") << "/bin/bash";
        QTest::newRow("none set: /bin/sh") << QByteArray() << "/bin/sh";
    }
    void hostShell()
    {
        QFETCH(QByteArray, loginShell);
        QFETCH(QString, used);
        FakeSession session;
        session.shell = loginShell;
        const auto groups = std::make_shared<host::LinuxProcessGroups>();
        QCOMPARE(ShellRunner(session, groups).shellPath(), used);
        // A path given to the constructor wins over both the account's login shell and /bin/sh,
        // whatever the row says.
        QCOMPARE(ShellRunner(session, groups, QStringLiteral("/bin/dash")).shellPath(),
                 QStringLiteral("/bin/dash"));
    }
};

// A class with Q_OBJECT that is defined in a .cpp file needs its moc output included there, after
// the class.
DUSTORIA_GUILESS_TEST(TestShellRunner)
#include "tst_shellrunner.moc"
