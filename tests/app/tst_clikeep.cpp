/*
 * Checks the keep command and its effect on scan by running the built program against a home that
 * init makes anew for each test, or each data row, and cleanup removes. Calls go through run,
 * which sets the child's environment and working folder, since relative paths are resolved against
 * that folder. The keep list lives on between the runs of one test, so a path added by one command
 * is seen, skipped by scan or removed by the next.
 */
#include "TempHome.h"
#include "TestSuite.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>
#include <QtTest>

namespace {

// The output is decoded as UTF-8, which replaces bytes that do not fit. Names that are not UTF-8
// are therefore looked for by their JSON escapes, which are plain ASCII.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

} // namespace

// `dustoria keep`, run as a user runs it: from a working folder, against a throw-away home.
class TestCliKeep : public QObject {
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;

    // An empty working folder means the home itself; run fills it in.
    Run dustoria(const QStringList& args, const QByteArray& workingFolder = {})
    {
        return run(dustoriaPath(), args, workingFolder);
    }

    // The same with arguments as raw bytes, as a shell passes a name in another encoding.
    Run dustoriaBytes(const QList<QByteArray>& args)
    {
        // QProcess takes its arguments as text, so the bytes go into a file and xargs passes them
        // on untouched. NUL separates them because no argument can contain it.
        QTemporaryFile list;
        // The flush is needed because xargs opens the file by name while it is still open here,
        // with data possibly in the buffer.
        if (!list.open() || list.write(args.join('\0')) < 0 || !list.flush())
            qFatal("cannot write the argument list");
        // The status is that of xargs: 0 if the program returned 0, but 123 for failures from 1 to
        // 125. Compare it only with 0.
        return run(QStringLiteral("xargs"), {"-0", "-a", list.fileName(), dustoriaPath()});
    }

    static QString dustoriaPath()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/dustoria");
    }

    Run run(const QString& program, const QStringList& args, const QByteArray& workingFolder = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), QFile::decodeName(m_home->root));
        // These variables would take precedence over the default folders below HOME and lead the
        // child out of the throw-away home.
        for (const char* v : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            env.remove(QString::fromLatin1(v));
        const QByteArray folder = workingFolder.isEmpty() ? m_home->root : workingFolder;
        // Setting the working directory does not change PWD, so without this the child would
        // inherit the folder name of the test's own shell.
        env.insert(QStringLiteral("PWD"), QFile::decodeName(folder));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QFile::decodeName(folder));
        process.start(program, args);
        if (!process.waitForFinished(60'000))
            qFatal("dustoria did not finish");
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QJsonArray keptJson()
    {
        const Run r = dustoria({"keep", "--list", "--json"});
        // QCOMPARE leaves the function with a bare return on failure, which does not compile in
        // one that returns a value. The lambda gives it a void function; a failure is still
        // recorded, but keptJson carries on and returns what it parsed.
        [&] { QCOMPARE(r.status, 0); }();
        return QJsonDocument::fromJson(r.out.toUtf8()).object().value("kept").toArray();
    }

private slots:
    void init() { m_home = std::make_unique<TempHome>(); }
    void cleanup() { m_home.reset(); }

    void badInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no path") << QStringList{"keep"};
        QTest::newRow("two paths") << QStringList{"keep", "a", "b"};
        QTest::newRow("empty path") << QStringList{"keep", ""};
        QTest::newRow("list and remove") << QStringList{"keep", "--list", "--remove", "a"};
        QTest::newRow("list with a path") << QStringList{"keep", "--list", "a"};
        QTest::newRow("remove without a path") << QStringList{"keep", "--remove"};
        QTest::newRow("remove and a second path") << QStringList{"keep", "--remove", "a", "b"};
        QTest::newRow("json without list") << QStringList{"keep", "--json", "a"};
        QTest::newRow("unknown option") << QStringList{"keep", "--all"};
    }
    void badInputIsRefused()
    {
        QFETCH(QStringList, args);
        const Run r = dustoria(args);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("Usage:"), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // A refused command must not have changed the list either, such as by keeping "a" before
        // it noticed "b".
        QVERIFY(keptJson().isEmpty());
    }

    // A relative path from the working folder is kept whole; the scan stops offering it; it
    // can be taken off again, once.
    void keepListAndRemove()
    {
        m_home->file(".cache/app/data", 50);
        m_home->file(".cache/other/data", 50);
        const QString app = QFile::decodeName(m_home->path(".cache/app"));
        const QByteArray caches = m_home->path(".cache");

        // Both "./" and the closing slash must go: from the .cache folder this is kept as the
        // absolute path ending in .cache/app.
        Run r = dustoria({"keep", "./app/"}, caches);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, "Kept: " + app + "\n");
        // The absolute spelling names the same folder, so it is found as a duplicate and is no
        // error.
        r = dustoria({"keep", app});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, "Already kept: " + app + "\n");
        // Resolves to "gone" directly below the home. A path that does not exist is accepted, with
        // a remark.
        r = dustoria({"keep", "../gone"}, caches);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("Nothing is there now"), qPrintable(r.out));

        const QJsonArray kept = keptJson();
        // Two entries after three commands, in the order they were added; the repeat added none.
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept[0].toObject().value("path").toString(), app);
        QCOMPARE(kept[0].toObject().value("exists").toBool(), true);
        QCOMPARE(kept[1].toObject().value("path").toString(),
                 QFile::decodeName(m_home->path("gone")));
        QCOMPARE(kept[1].toObject().value("exists").toBool(), false);
        r = dustoria({"keep", "--list"});
        QCOMPARE(r.out,
                 app + "\n" + QFile::decodeName(m_home->path("gone")) + "  (not there now)\n");

        r = dustoria({"scan", "--json", "--category", "User Caches"});
        QCOMPARE(r.status, 0);
        // The quote after the path ties the match to the end of a JSON string, so a longer name
        // that merely begins the same would not count.
        QVERIFY2(!r.out.contains(app + "\"") && r.out.contains("/.cache/other\""),
                 qPrintable(r.out));

        QCOMPARE(dustoria({"keep", "--remove", "app"}, caches).status, 0);
        // The line before took it off by its relative name, so the same path is now unknown:
        // status 1, not the 2 of bad usage.
        r = dustoria({"keep", "--remove", app});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("is not on the keep list"), qPrintable(r.err));
        // No folder is given, so "gone" is resolved against the home. An entry can be removed
        // though nothing exists at its path.
        QCOMPARE(dustoria({"keep", "--remove", "gone"}).status, 0);
        r = dustoria({"keep", "--list"});
        QCOMPARE(r.out, "Nothing is kept.\n");
    }

    // A name that is not UTF-8 (Latin-1 "caf\xe9" beside UTF-8 "café") is kept as the very
    // bytes typed: the scan stops offering that folder and still offers the other, and the same
    // bytes take it off the list again.
    void undecodableNamesAreKeptByteForByte()
    {
        // Both names read as "café" in their own encoding, but one ends in the single byte e9 and
        // the other in c3 a9, so they are two folders.
        m_home->file(".cache/caf\xe9/data", 50);
        m_home->file(".cache/caf\xc3\xa9/data", 50);
        const QByteArray latin = m_home->path(".cache/caf\xe9");

        Run r = dustoriaBytes({"keep", latin});
        QCOMPARE(r.status, 0);
        // Had the byte been replaced on the way, the path would name no folder and the remark
        // would appear.
        QVERIFY2(r.out.startsWith("Kept: ") && !r.out.contains("Nothing is there now"),
                 qPrintable(r.out));
        const QJsonArray kept = keptJson();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].toObject().value("exists").toBool(), true);

        r = dustoria({"scan", "--json", "--category", "User Caches"});
        QCOMPARE(r.status, 0);
        // Byte e9 is written as dc00 + e9 = dce9 in the JSON, while the valid UTF-8 name passes as
        // it is.
        QVERIFY2(!r.out.contains("/.cache/caf\\udce9\"") && r.out.contains("/.cache/café\""),
                 qPrintable(r.out));

        QCOMPARE(dustoriaBytes({"keep", "--remove", latin}).status, 0);
        QVERIFY(keptJson().isEmpty());
        // Offered again after the removal, which shows that the keep list alone had hidden it.
        r = dustoria({"scan", "--json", "--category", "User Caches"});
        QVERIFY2(r.out.contains("/.cache/caf\\udce9\""), qPrintable(r.out));
    }
};

DUSTORIA_GUILESS_TEST(TestCliKeep)
#include "tst_clikeep.moc"
