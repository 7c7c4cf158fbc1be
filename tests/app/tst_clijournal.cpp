/*
 * Runs the built program as a child process and checks what its clean, history and restore
 * commands print, return and leave on disk. Tests that clean start from a throw-away home with two
 * cache files: the clean removes them from their places and records a journal, which later history
 * and restore runs read back. Separate runs share nothing but the files on disk, so the order of
 * commands within a test decides the outcome. JSON reports are parsed and compared field by field,
 * text reports by their key phrases.
 */
#include "PathExists.h"
#include "TempHome.h"
#include "TestSuite.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The status stays -1 for a child that crashed, a value no normal exit gives, so a crash cannot
// pass for one of the expected codes 0, 1 or 2.
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `dustoria ARGS` without a terminal.
Run dustoria(const QStringList& args)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/dustoria"),
                  args);
    // Ends the child's standard input at once: if it did ask a question, it would read end of file
    // instead of waiting until the timeout.
    process.closeWriteChannel();
    // The wait is also false when the program could not be started at all. qFatal then aborts the
    // whole test program, because no later result would mean anything.
    if (!process.waitForFinished(60'000))
        qFatal("dustoria did not finish");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Output that does not parse gives an empty object, not an error here. The caller then sees
// missing values and fails on its first comparison.
QJsonObject json(const Run& run)
{
    return QJsonDocument::fromJson(run.out).object();
}

// User Caches: two items, cleaned from the terminal.
struct Fixture {
    TempHome home;
    // Paths are kept as raw bytes because the second name holds 0xff, which is not valid UTF-8 and
    // would not survive a plain conversion to text.
    QByteArray big, odd;
    Fixture()
    {
        // The sizes differ so that a byte total tells which items it covers: 3020 is both, 20 is
        // the odd name alone.
        big = home.file(".cache/big.bin", 3000);
        odd = home.file(".cache/odd \xff name", 20);
    }
    Run clean()
    {
        return dustoria({QStringLiteral("clean"), QStringLiteral("--yes"),
                         QStringLiteral("--category"), QStringLiteral("User Caches")});
    }
    // Computed from the home rather than asked of the program, so the damaged journal test can put
    // a file there itself.
    QByteArray journalFolder() const { return home.path(".local/state/Dustoria/journal"); }
};

} // namespace

class TestCliJournal : public QObject {
    Q_OBJECT

private slots:
    void badInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("restore of nothing named") << QStringList{"restore"} << "name one cleanup";
        QTest::newRow("both --last and an id")
            << QStringList{"restore", "--last", "20260101-000000-abcde"} << "name one cleanup";
        QTest::newRow("two ids") << QStringList{"restore", "20260101-000000-abcde",
                                                "20260101-000000-abcdf"}
                                 << "name one cleanup";
        // Refused for its shape, with a message of its own. The next row has the right shape and
        // fails only because no such cleanup was recorded.
        QTest::newRow("not an id") << QStringList{"restore", "../../x"} << "is not a cleanup id";
        QTest::newRow("an id of no cleanup")
            << QStringList{"restore", "20260101-000000-abcde"} << "no cleanup recorded";
        QTest::newRow("restore: unknown option")
            << QStringList{"restore", "--all"} << "unknown option '--all'";
        QTest::newRow("history: a word") << QStringList{"history", "all"} << "unexpected argument";
    }
    void badInputIsRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // Nothing is cleaned here, so the history is empty and even a well-formed id finds no
        // cleanup.
        Fixture f;
        const Run run = dustoria(args);
        // Status 2 means the command itself was refused, apart from status 1, which a partly done
        // restore returns.
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
        QVERIFY(run.out.isEmpty());
    }

    // Clean, look at the history, put back, look again.
    void cleanHistoryRestore()
    {
        Fixture f;
        // An empty history is an ordinary answer: status 0 and a sentence, not an error.
        Run run = dustoria({QStringLiteral("history")});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains("No cleanup"));

        QCOMPARE(f.clean().status, 0);
        QVERIFY(!exists(f.big) && !exists(f.odd));

        run = dustoria({QStringLiteral("history"), QStringLiteral("--json")});
        QCOMPARE(run.status, 0);
        QJsonArray cleanups = json(run).value("cleanups").toArray();
        QCOMPARE(cleanups.size(), 1);
        QJsonObject cleanup = cleanups[0].toObject();
        const QString id = cleanup.value("id").toString();
        QCOMPARE(cleanup.value("origin").toString(), QStringLiteral("terminal"));
        QCOMPARE(cleanup.value("state").toString(), QStringLiteral("finished"));
        QCOMPARE(cleanup.value("categories").toArray(), QJsonArray{"User Caches"});
        QCOMPARE(cleanup.value("movedCount").toInt(), 2);
        // 3000 + 20 bytes, the two files of the fixture.
        QCOMPARE(cleanup.value("movedBytes").toInteger(), 3020);
        QCOMPARE(cleanup.value("erasedCount").toInt(), 0);
        QCOMPARE(cleanup.value("leftInPlaceCount").toInt(), 0);
        QCOMPARE(cleanup.value("canPutBack").toBool(), true);

        run = dustoria({QStringLiteral("history")});
        QCOMPARE(run.status, 0);
        // The text form prints the full command to type for this cleanup, so its id must be the
        // one the JSON form gave.
        QVERIFY2(run.out.contains("dustoria restore " + id.toUtf8()), run.out.constData());

        // With a single cleanup recorded, --last must pick the same id that the history showed.
        run = dustoria(
            {QStringLiteral("restore"), QStringLiteral("--last"), QStringLiteral("--json")});
        QCOMPARE(run.status, 0);
        QJsonObject restored = json(run);
        QCOMPARE(restored.value("id").toString(), id);
        QCOMPARE(restored.value("putBackCount").toInt(), 2);
        QCOMPARE(restored.value("putBackBytes").toInteger(), 3020);
        QCOMPARE(restored.value("leftInTrashCount").toInt(), 0);
        QStringList paths;
        for (const QJsonValue& item : restored.value("items").toArray()) {
            QCOMPARE(item.toObject().value("outcome").toString(), QStringLiteral("putBack"));
            paths.append(item.toObject().value("path").toString());
        }
        // The raw byte comes back as the escape the other JSON outputs use.
        QVERIFY(paths.contains(QString::fromUtf8(f.home.path(".cache/odd ")) + QChar(0xdcff) +
                               QStringLiteral(" name")));
        QVERIFY(exists(f.big) && exists(f.odd));

        // By id, once more: nothing left to do, and it says so.
        run = dustoria({QStringLiteral("restore"), id});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains("Nothing put back • 2 already back"), run.out.constData());
        // The cleanup stays listed after its restore, but canPutBack has turned from true to
        // false.
        run = dustoria({QStringLiteral("history"), QStringLiteral("--json")});
        QCOMPARE(json(run).value("cleanups").toArray()[0].toObject().value("canPutBack").toBool(),
                 false);
    }

    // An item whose place is taken stays in the Trash: partial, exit 1, with its line.
    void placeTakenIsPartial()
    {
        Fixture f;
        QCOMPARE(f.clean().status, 0);
        // Takes the place of the cleaned file with a new one of 5 bytes before the restore runs.
        f.home.file(".cache/big.bin", 5);
        const Run run = dustoria({QStringLiteral("restore"), QStringLiteral("--last")});
        QCOMPARE(run.status, 1);
        // Only the 20 byte item went back; the 3000 byte one is counted as left and adds nothing
        // to the total.
        QVERIFY2(run.out.startsWith("Put back 1 item (20 bytes) • 1 left in the Trash\n"),
                 run.out.constData());
        QVERIFY2(run.out.contains("~/.cache/big.bin: its place is taken"), run.out.constData());
        // Still 5 bytes, so the restore did not write the old 3000 byte file over the new one.
        QCOMPARE(QFileInfo(QFile::decodeName(f.big)).size(), 5);
    }

    // A damaged journal is set aside with a message; the rest of the history is shown.
    void damagedJournalIsSetAside()
    {
        Fixture f;
        // A real cleanup comes first, so that a good journal lies beside the damaged one and must
        // still be listed.
        QCOMPARE(f.clean().status, 0);
        const QByteArray torn = f.journalFolder() + "/20200101-000000-abcde.json";
        QFile file(QFile::decodeName(torn));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text stops after the "id" key, as a write cut short would leave it, and so is not
        // valid JSON.
        file.write("{\"version\": 1, \"id\": ");
        file.close();
        const Run run = dustoria({QStringLiteral("history"), QStringLiteral("--json")});
        QCOMPARE(run.status, 0);
        QCOMPARE(json(run).value("cleanups").toArray().size(), 1);
        QCOMPARE(json(run).value("notes").toArray().size(), 1);
        // The file is renamed, not deleted: its content is still there under the added suffix.
        QVERIFY(!exists(torn) && exists(torn + ".damaged"));
    }
};

DUSTORIA_GUILESS_TEST(TestCliJournal)
#include "tst_clijournal.moc"
