#include "Cli.h"
#include "CliInProcess.h"
#include "HeldTrash.h"
#include "LinuxHost.h"
#include "LinuxProcessGroups.h"
#include "LinuxUserSession.h"
#include "PathExists.h"
#include "ProbeFileSystem.h"
#include "ShellRunner.h"
#include "TempHome.h"
#include "TestSuite.h"
#include "ToolHome.h"
#include "Unreadable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

QString binary()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/dustoria");
}

// Runs `dustoria clean` without a terminal (stdin is not a TTY), as the user `lock` keeps out
// when given.
Run clean(const QStringList& args, const Unreadable* lock = nullptr)
{
    QProcess process;
    QStringList command = QStringList{binary(), QStringLiteral("clean")} + args;
    if (lock)
        command = lock->asUser(command.first(), command.mid(1));
    process.start(command.takeFirst(), command);
    process.closeWriteChannel();
    if (!process.waitForFinished(60'000))
        qFatal("dustoria did not finish");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Runs `dustoria clean` on a pseudo-terminal and answers its question with `answer`, after
// `beforeAnswer` (the scan is over by then).
Run cleanOnTerminal(const QStringList& args, const QByteArray& answer,
                    const std::function<void()>& beforeAnswer = {})
{
    QByteArray path = QFile::encodeName(binary());
    QList<QByteArray> argv = {path, "clean"};
    for (const QString& a : args)
        argv << a.toUtf8();
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        std::vector<char*> raw;
        for (QByteArray& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    Run run;
    bool answered = false;
    char buffer[1024];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 60'000) <= 0)
            break;
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break; // EIO once the child has closed the terminal
        run.out.append(buffer, n);
        if (!answered && run.out.contains("[y/N] ")) {
            answered = true;
            if (beforeAnswer)
                beforeAnswer();
            [[maybe_unused]] const ssize_t w = ::write(master, answer.constData(), answer.size());
        }
    }
    ::close(master);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// User Caches: two items (3000 and 20 bytes); the Trash: one old item; pip: one item.
struct Fixture {
    TempHome home;
    QByteArray big, small, trashed, wheel;
    Fixture()
    {
        big = home.file(".cache/big.bin", 3000);
        small = home.file(".cache/odd name\n%.txt", 20);
        trashed = home.file(".local/share/Trash/files/old/x.bin", 400);
        home.file(".local/share/Trash/info/old.trashinfo", 10);
        wheel = home.file(".cache/pip/w.whl", 900);
    }
    QStringList trashFiles() const
    {
        return QDir(QFile::decodeName(home.path(".local/share/Trash/files")))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

} // namespace

class TestCliClean : public QObject {
    Q_OBJECT

private slots:
    void badInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{"--force"} << "unknown option '--force'";
        QTest::newRow("unknown category") << QStringList{"--yes", "--category", "user caches"}
                                          << "unknown category 'user caches'";
        QTest::newRow("title missing")
            << QStringList{"--category"} << "--category needs a category title";
        QTest::newRow("a category this system does not have")
            << QStringList{"--yes", "--category", "iOS Simulator Caches"}
            << "'iOS Simulator Caches' is not available on this system";
    }
    void badInputIsRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        Fixture f;
        const Run run = clean(args);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
        QVERIFY(run.err.contains("\"User Caches\""));
        QVERIFY(run.out.isEmpty());
        QVERIFY(exists(f.big) && exists(f.trashed));
    }

    // Without a terminal to ask on and without --yes nothing is touched.
    void refusesWithoutConfirmation()
    {
        Fixture f;
        const Run run = clean({QStringLiteral("--json")});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains("--yes"), run.err.constData());
        QVERIFY(run.out.isEmpty());
        QVERIFY(exists(f.big) && exists(f.small) && exists(f.trashed) && exists(f.wheel));
    }

    void dryRunListsAndTouchesNothing()
    {
        Fixture f;
        Run run = clean({QStringLiteral("--dry-run"), QStringLiteral("--category"),
                         QStringLiteral("User Caches")});
        QCOMPARE(run.status, 0);
        QList<QByteArray> lines = run.out.split('\n');
        QVERIFY2(lines.size() == 5 && lines[4].isEmpty(), run.out.constData());
        QVERIFY(lines[0].endsWith(f.big));
        QVERIFY(lines[1].endsWith(".cache/odd name\\n%.txt")); // one item, one line
        QCOMPARE(lines[2], QByteArray("Would move 3.02 kB to the Trash \xe2\x80\xa2 2 items"));
        QCOMPARE(lines[3], QByteArray("(dry run: nothing was moved or deleted)"));

        // Items of the Trash would be deleted for good, and the report says so apart.
        run = clean({QStringLiteral("--dry-run"), QStringLiteral("--category"),
                     QStringLiteral("User Caches"), QStringLiteral("--category=Trash")});
        QCOMPARE(run.status, 0);
        lines = run.out.split('\n');
        QVERIFY2(lines.size() == 7, run.out.constData());
        QCOMPARE(lines[3], QByteArray("Would move 3.02 kB to the Trash \xe2\x80\xa2 2 items"));
        QCOMPARE(lines[4], QByteArray("Would delete 400 bytes for good \xe2\x80\xa2 1 item"));

        run = clean({QStringLiteral("--dry-run"), QStringLiteral("--json")});
        QCOMPARE(run.status, 0);
        const QJsonObject doc = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(doc.value("count").toInt(), 4);
        QCOMPARE(doc.value("totalBytes").toInteger(), 3000 + 20 + 400 + 900);
        QStringList categories;
        for (const QJsonValue& item : doc.value("items").toArray())
            categories << item.toObject().value("category").toString();
        QCOMPARE(categories, (QStringList{"User Caches", "User Caches", "Trash", "pip Cache"}));
        QVERIFY(exists(f.big) && exists(f.small) && exists(f.trashed) && exists(f.wheel));
    }

    // With --yes the named categories are cleaned, others stay; Trash items are emptied for
    // good instead of being moved into the Trash again.
    void yesCleansTheNamedCategories()
    {
        Fixture f;
        const Run run = clean({QStringLiteral("--yes"), QStringLiteral("--json"),
                               QStringLiteral("--category=Trash"), QStringLiteral("--category"),
                               QStringLiteral("User Caches")});
        QCOMPARE(run.status, 0);
        const QJsonObject doc = QJsonDocument::fromJson(run.out).object();
        // Everything that left its place, then moved and erased told apart.
        QCOMPARE(doc.value("deletedCount").toInt(), 3);
        QCOMPARE(doc.value("freedBytes").toInteger(), 3000 + 20 + 400);
        QCOMPARE(doc.value("movedCount").toInt(), 2);
        QCOMPARE(doc.value("movedBytes").toInteger(), 3000 + 20);
        QCOMPARE(doc.value("erasedCount").toInt(), 1);
        QCOMPARE(doc.value("erasedBytes").toInteger(), 400);
        QCOMPARE(doc.value("errors").toArray().size(), 0);
        QVERIFY(doc.value("alreadyGone").isArray());
        // The host's disk: both figures known.
        QVERIFY(doc.value("diskFreeBefore").toInteger() > 0);
        QVERIFY(doc.value("diskFreeAfter").toInteger() > 0);
        QVERIFY(!exists(f.big) && !exists(f.small) && !exists(f.trashed));
        QVERIFY(exists(f.wheel));
        QStringList expected = {"big.bin", "odd name\n%.txt"};
        QStringList actual = f.trashFiles();
        actual.sort();
        QCOMPARE(actual, expected);
        QVERIFY(!exists(f.home.path(".local/share/Trash/info/old.trashinfo")));
    }

    // The home's free space, as the disk answered before and after, in the text and the JSON;
    // the text says that the Trash still holds what moved.
    void freeSpaceBeforeAndAfter()
    {
        Fixture f;
        ProbeFileSystem files;
        LinuxHost machine;
        const host::LinuxUserSession session;
        const ShellRunner shell(session, std::make_shared<host::LinuxProcessGroups>());
        const auto run = [&](const QStringList& args) {
            const CliRun r = runCliInProcess(QStringList{"clean", "--yes"} + args,
                                             HostAccess{files, machine.trash}, shell);
            return std::pair(r.status, r.out);
        };

        files.setSpaces({{50'000'000'000, 21'000'000'000, 20'000'000'000},
                         {50'000'000'000, 20'990'000'000, 19'990'000'000}});
        auto [status, out] = run({"--json", "--category", "pip Cache"});
        QCOMPARE(status, 0);
        const QJsonObject doc = QJsonDocument::fromJson(out.toUtf8()).object();
        QCOMPARE(doc.value("diskFreeBefore").toInteger(), 20'000'000'000);
        QCOMPARE(doc.value("diskFreeAfter").toInteger(), 19'990'000'000);

        files.setSpaces({{100, 60, 50}, {100, 70, 60}});
        std::tie(status, out) = run({"--category", "User Caches"});
        QCOMPARE(status, 0);
        QVERIFY2(out.endsWith("Free space on the home: 50 bytes \u2192 60 bytes\n"
                              "What moved to the Trash still takes its space until the Trash is "
                              "emptied.\n"),
                 qPrintable(out));
        QVERIFY(!exists(f.wheel) && !exists(f.big));
    }

    // Items left in place are listed one per line after the summary, and the status says so.
    void itemsLeftInPlaceGiveStatusOne()
    {
        TempHome home;
        home.file(".local/share/Trash", 1); // a file where the Trash folder should be
        const QByteArray a = home.file(".cache/a.bin", 100);
        const Run run = clean({QStringLiteral("--yes")});
        QCOMPARE(run.status, 1);
        const QList<QByteArray> lines = run.out.split('\n');
        QCOMPARE(lines.value(0), QByteArray("Moved 0 bytes to the Trash \xe2\x80\xa2 0 items"));
        QVERIFY2(lines.value(1).startsWith("a.bin: The Trash folder ") &&
                     lines.value(1).endsWith("is not a folder"),
                 run.out.constData());
        QVERIFY(exists(a));
    }

    // A folder inside an item that the user cannot enter (left by a command run with sudo) goes
    // to the Trash whole with the item, but its size was never counted: the command says so, as
    // the scan does, next to totals that leave it out.
    void unreadableFoldersInsideItemsAreSaid_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("text") << QStringList{"--yes"};
        QTest::newRow("json") << QStringList{"--yes", "--json"};
        QTest::newRow("dry run") << QStringList{"--dry-run"};
    }
    void unreadableFoldersInsideItemsAreSaid()
    {
        QFETCH(QStringList, args);
        TempHome home;
        const QByteArray readable = home.file(".cache/app/open/f", 3);
        home.file(".cache/app/rootonly/big", 5000);
        const QByteArray locked = home.path(".cache/app/rootonly");
        const Unreadable lock(home.root, locked, Unreadable::Who::programs);
        const Run run = clean(args, &lock);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, "Could not read " + locked + " (User Caches): not counted\n");
        if (args.contains("--dry-run")) {
            QVERIFY2(run.out.startsWith("   3 bytes  " + home.path(".cache/app") + '\n'),
                     run.out.constData());
            QVERIFY(exists(readable));
            return;
        }
        if (args.contains("--json"))
            QCOMPARE(QJsonDocument::fromJson(run.out).object().value("movedBytes").toInteger(), 3);
        else
            QVERIFY2(run.out.startsWith("Moved 3 bytes to the Trash \xe2\x80\xa2 1 item\n"),
                     run.out.constData());
        QVERIFY(!exists(readable));
        const QByteArray moved = home.path(".local/share/Trash/files/app/rootonly");
        QVERIFY(exists(moved));
        // Kept out as the test too when it is not root: let the home be removed.
        ::chmod(moved.constData(), 0755);
    }

    void asksOnATerminal_data()
    {
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("question");
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<int>("status");
        const QByteArray move = "Move 1 item (900 bytes) to the Trash? [y/N] ";
        const QByteArray moved = "Moved 900 bytes to the Trash \xe2\x80\xa2 1 item";
        const QByteArray nothing = "Nothing was moved or deleted.";
        const QStringList pip{"pip Cache"};
        QTest::newRow("yes") << pip << QByteArray("y\n") << move << moved << 0;
        QTest::newRow("no") << pip << QByteArray("n\n") << move << nothing << 1;
        QTest::newRow("just enter") << pip << QByteArray("\n") << move << nothing << 1;
        // Deleting for good is named in the question itself.
        const QByteArray both = "1 item (900 bytes) will be moved to the Trash and 1 item in the "
                                "Trash (400 bytes) will be deleted for good. Go ahead? [y/N] ";
        const QStringList withTrash{"Trash", "pip Cache"};
        QTest::newRow("with the Trash, yes")
            << withTrash << QByteArray("y\n") << both
            << moved + "\r\nDeleted 400 bytes for good \xe2\x80\xa2 1 item" << 0;
        QTest::newRow("with the Trash, no")
            << withTrash << QByteArray("\n") << both << nothing << 1;
        QTest::newRow("only the Trash")
            << QStringList{"Trash"} << QByteArray("y\n")
            << QByteArray("1 item in the Trash (400 bytes) will be deleted for good. Go ahead? "
                          "[y/N] ")
            << QByteArray("Deleted 400 bytes for good \xe2\x80\xa2 1 item") << 0;
    }
    void asksOnATerminal()
    {
        QFETCH(QStringList, categories);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, question);
        QFETCH(QByteArray, report);
        QFETCH(int, status);
        Fixture f;
        QStringList args;
        for (const QString& c : categories)
            args << QStringLiteral("--category") << c;
        const Run run = cleanOnTerminal(args, answer);
        QCOMPARE(run.status, status);
        QVERIFY2(run.out.contains(question), run.out.constData());
        QVERIFY2(run.out.contains(report), run.out.constData());
        QCOMPARE(exists(f.wheel), status != 0 || !categories.contains("pip Cache"));
        QCOMPARE(exists(f.trashed), status != 0 || !categories.contains("Trash"));
        QVERIFY(exists(f.big));
    }

    // Without a terminal the refusal names what would be deleted for good.
    void refusalNamesDeletingForGood()
    {
        Fixture f;
        const Run run = clean({QStringLiteral("--category=Trash")});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains("1 item in the Trash (400 bytes) will be deleted for good"),
                 run.err.constData());
        QVERIFY(exists(f.trashed));
    }

    // An item that vanished between the scan and the cleaning is already gone: not a failure,
    // so the status stays 0; the rest is cleaned.
    void vanishedItemDoesNotFailTheRun()
    {
        Fixture f;
        const Run run =
            cleanOnTerminal({QStringLiteral("--category"), QStringLiteral("User Caches")}, "y\n",
                            [&] { QCOMPARE(::unlink(f.small.constData()), 0); });
        QCOMPARE(run.status, 0);
        QVERIFY(!exists(f.big) && !exists(f.small));
        QCOMPARE(f.trashFiles(), (QStringList{"big.bin", "old"}));
    }

    // Ctrl-C during the scan cleans nothing; during the cleanup it finishes the item at hand,
    // reports what was done as stopped and leaves the rest. Either way the status is 130.
    void interruptStopsWithAnHonestResult_data()
    {
        QTest::addColumn<bool>("duringScan");
        QTest::addColumn<bool>("json");
        QTest::newRow("during the scan") << true << false;
        QTest::newRow("during the cleanup") << false << false;
        QTest::newRow("during the cleanup, as JSON") << false << true;
    }
    void interruptStopsWithAnHonestResult()
    {
        QFETCH(bool, duringScan);
        QFETCH(bool, json);
        ToolHome home;
        const QList<QByteArray> caches{home.file(".cache/a.bin", 3000),
                                       home.file(".cache/b.bin", 2000),
                                       home.file(".cache/c.bin", 1000)};
        ProbeFileSystem files;
        if (duringScan)
            files.holdWalk(home.path(".cache"));
        HeldTrash trash;
        std::thread release;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &poll, [&] {
            if (!(duringScan ? files.walkHeld.load() : trash.entered.load()))
                return;
            poll.stop();
            ::raise(SIGINT);
            // Let the move go on only once the interrupt has been taken: a pause long enough
            // for that, not a limit on anything measured.
            release = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                trash.released = true;
            });
        });
        poll.start(10);
        QStringList args{QStringLiteral("clean"), QStringLiteral("--yes"),
                         QStringLiteral("--category"), QStringLiteral("User Caches")};
        if (json)
            args << QStringLiteral("--json");
        const CliRun run = runCliInProcess(
            args, HostAccess{files, trash, CatalogueProfile::linuxDesktop}, home.shell());
        release.join();
        QCOMPARE(run.status, 130);
        if (duringScan) {
            QCOMPARE(run.out, QString());
            QCOMPARE(run.err, QStringLiteral("dustoria clean: interrupted during the scan; "
                                             "nothing was moved or deleted.\n"));
            for (const QByteArray& path : caches)
                QVERIFY(exists(path));
            return;
        }
        QVERIFY(!exists(caches[0]) && exists(caches[1]) && exists(caches[2]));
        if (json) {
            const QJsonObject doc = QJsonDocument::fromJson(run.out.toUtf8()).object();
            QCOMPARE(doc.value("movedCount").toInt(), 1);
            QCOMPARE(doc.value("stopped"), QJsonValue(true));
            QCOMPARE(doc.value("requestedCount").toInt(), 3);
        } else {
            // The free-space lines follow; they have their own test.
            QVERIFY2(run.out.startsWith(QStringLiteral("Moved 3 kB to the Trash \u2022 1 item\n"
                                                       "Stopped after 1 of 3 items\nFree space")),
                     qPrintable(run.out));
        }
    }
};

DUSTORIA_GUILESS_TEST(TestCliClean)
#include "tst_cliclean.moc"
