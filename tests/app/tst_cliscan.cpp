/*
 * Checks the scan command at three levels. The string helpers of cli are called directly with
 * awkward bytes, most reports come from running the built program as a child process, and the
 * interrupt test runs the command inside the test process, where the file system can be replaced
 * by one that holds a walk. Homes are filled with files of known names and sizes, so totals and
 * order can be worked out beforehand. Names in JSON reports go through restoreBytes and are
 * compared with the raw bytes on disk.
 */
#include "CleanupCategory.h"
#include "Cli.h"
#include "CliInProcess.h"
#include "LinuxTrash.h"
#include "OllamaModelsFixture.h"
#include "ProbeFileSystem.h"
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

namespace {

// Undoes the \udcXX convention the way Python's os.fsencode does: such a code point is the byte
// it names, everything else is UTF-8.
QByteArray restoreBytes(const QString& text)
{
    QByteArray out;
    // Collected as text and encoded in one go, because the two halves of a surrogate pair cannot
    // be turned into UTF-8 one by one.
    QString run; // decoded text between escapes (may hold surrogate pairs)
    for (QChar ch : text) {
        // A code unit from dc80 to dcff is an escaped byte unless it completes a pair. U+10080 is
        // d800 dc80: when dc80 comes up, run ends in the high half d800, so it stays text. After
        // an escape run is empty, so several escapes in a row are each taken as a byte.
        const bool escape = ch.isLowSurrogate() && ch.unicode() >= 0xdc80 &&
                            ch.unicode() <= 0xdcff && !(run.size() && run.back().isHighSurrogate());
        if (escape) {
            // The text before the escape has to be written first, or the byte would land ahead of
            // it.
            out += run.toUtf8();
            run.clear();
            // For example dce9 - dc00 = e9, the single byte the escape was made from.
            out += char(ch.unicode() - 0xdc00);
        } else {
            run += ch;
        }
    }
    return out + run.toUtf8();
}

// Output stays as bytes here, so the tests can check the exact escapes before anything is decoded.
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

class TestCliScan : public QObject {
    Q_OBJECT

    Run dustoria(const QStringList& args, const QByteArray& home, const Unreadable* lock = nullptr,
                 const QByteArray& cacheHome = {})
    {
        QProcess process;
        // Through this process's own environment, which keeps the bytes of a name that is
        // not UTF-8.
        if (!cacheHome.isEmpty())
            qputenv("XDG_CACHE_HOME", cacheHome);
        // The copy is taken while XDG_CACHE_HOME is set. It is unset again right after, so that
        // the next run does not inherit this cache folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        qunsetenv("XDG_CACHE_HOME");
        env.insert(QStringLiteral("HOME"), QFile::decodeName(home));
        // Leaves the child with the default folders below its HOME, except that a cache folder
        // given by the caller is kept.
        for (const char* v : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            if (cacheHome.isEmpty() || qstrcmp(v, "XDG_CACHE_HOME") != 0)
                env.remove(QString::fromLatin1(v));
        }
        process.setProcessEnvironment(env);
        const QString program =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/dustoria");
        QStringList command = QStringList{program, QStringLiteral("scan")} + args;
        // The locked run needs a command of its own, which asUser builds; its first entry is again
        // the program to start.
        if (lock)
            command = lock->asUser(program, QStringList{QStringLiteral("scan")} + args);
        // The second argument is bound by reference, so start sees the list after takeFirst has
        // removed the program from it, whichever of the two is evaluated first.
        process.start(command.takeFirst(), command);
        if (!process.waitForFinished(60'000))
            qFatal("dustoria did not finish");
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

private slots:
    void jsonStringsEscapeWhatDoesNotDecode_data()
    {
        QTest::addColumn<QByteArray>("raw");
        // The exact JSON text wanted, quotes included. Doubled backslashes here are single ones in
        // the output.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("plain") << QByteArray("/home/a/.cache") << QByteArray("\"/home/a/.cache\"");
        QTest::newRow("quote and backslash")
            << QByteArray("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
        QTest::newRow("newline and tab") << QByteArray("a\nb\tc") << QByteArray("\"a\\nb\\tc\"");
        // These control characters have no short form such as \n, so they take four hex digits.
        QTest::newRow("other control")
            << QByteArray("a\x01z\x1f") << QByteArray("\"a\\u0001z\\u001f\"");
        // Sequences of two, three and four bytes: valid text is passed on as it is, not escaped to
        // ASCII.
        QTest::newRow("valid UTF-8 passes")
            << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e")
            << QByteArray("\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e\"");
        QTest::newRow("latin-1 byte") << QByteArray("caf\xe9") << QByteArray("\"caf\\udce9\"");
        // Each byte gets an escape of its own: ff becomes dcff and 80 becomes dc80.
        QTest::newRow("lone bytes") << QByteArray("\xff\x80") << QByteArray("\"\\udcff\\udc80\"");
        // e2 announces three bytes, but "A" cannot be the third, so e2 and 82 are escaped and "A"
        // is kept as a letter. The literal is split because \x82A would be read as one hex number.
        QTest::newRow("truncated sequence") << QByteArray("\xe2\x82"
                                                          "A")
                                            << QByteArray("\"\\udce2\\udc82A\"");
        QTest::newRow("truncated at the end")
            << QByteArray("x\xf0\x9d") << QByteArray("\"x\\udcf0\\udc9d\"");
        // A two byte spelling of "/" that UTF-8 forbids. It must stay two escaped bytes and not
        // turn into a path separator.
        QTest::newRow("overlong slash")
            << QByteArray("\xc0\xaf") << QByteArray("\"\\udcc0\\udcaf\"");
        // These bytes would spell U+D800, half of a surrogate pair, which is not valid in UTF-8.
        QTest::newRow("encoded surrogate")
            << QByteArray("\xed\xa0\x80") << QByteArray("\"\\udced\\udca0\\udc80\"");
        // Would decode to 110000 hex, one past the last code point; the next row is that last one,
        // 10ffff, and passes.
        QTest::newRow("above U+10FFFF")
            << QByteArray("\xf4\x90\x80\x80") << QByteArray("\"\\udcf4\\udc90\\udc80\\udc80\"");
        QTest::newRow("highest code point")
            << QByteArray("\xf4\x8f\xbf\xbf") << QByteArray("\"\xf4\x8f\xbf\xbf\"");
        // U+10080 is the surrogate pair D800 DC80: its low half is not an escaped byte.
        QTest::newRow("beyond U+FFFF beside a lone byte")
            << QByteArray("\xf0\x90\x82\x80\xe9") << QByteArray("\"\xf0\x90\x82\x80\\udce9\"");
    }
    void jsonStringsEscapeWhatDoesNotDecode()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, json);
        QCOMPARE(cli::jsonString(raw), json);
        // Whatever a reader parses must give the exact bytes back.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + json + "]");
        // The string was wrapped in an array because the parser wants an array or object at the
        // top.
        QVERIFY(!doc.isNull());
        QCOMPARE(restoreBytes(doc.array().at(0).toString()), raw);
        // A command-line argument made of these bytes names the same path.
        QCOMPARE(cli::argumentBytes(cli::argumentText(raw)), raw);
    }

    void terminalPathsStayOnOneLine()
    {
        QCOMPARE(cli::terminalPath("/h/two\nlines\tx\x01"),
                 QStringLiteral("/h/two\\nlines\\tx\\x01"));
    }

    void badInputExitsWithStatusTwo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mentions");
        // Only part of the title "User Caches". A title has to match in full, and by the next row
        // in upper and lower case too.
        QTest::newRow("unknown title") << QStringList{"--category", "Caches"} << "Caches";
        QTest::newRow("title in the wrong case")
            << QStringList{"--category", "user caches"} << "user caches";
        QTest::newRow("unknown option") << QStringList{"--fast"} << "--fast";
        // --category comes last, so no title is left for it to take.
        QTest::newRow("missing title") << QStringList{"--json", "--category"} << "--category";
        // One bad title refuses the whole command, though the first one is good. These rows also
        // cover the form with an equals sign.
        QTest::newRow("bad title after a good one")
            << QStringList{"--category=Trash", "--category=Nope"} << "Nope";
        // A title the program knows but does not offer here gets a message of its own, unlike a
        // title it has never heard of.
        QTest::newRow("a category this system does not have")
            << QStringList{"--category", "Xcode DerivedData"}
            << "'Xcode DerivedData' is not available on this system";
    }
    void badInputExitsWithStatusTwo()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mentions);
        TempHome home;
        const Run run = dustoria(args, home.root);
        QCOMPARE(run.status, 2);
        // The arguments are checked before any report is written, so nothing reaches standard
        // output.
        QVERIFY(run.out.isEmpty());
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(mentions), qPrintable(err));
        // The valid titles follow: the ones this system has.
        const QString valid = err.mid(err.indexOf(QLatin1String("Valid category titles")));
        // Checks both ways: a shown category must be in the list and a hidden one must not.
        for (CleanupCategory c : Catalogue::allCases())
            QVERIFY2(valid.contains(Catalogue::title(c)) == Catalogue::isShown(c), qPrintable(err));
    }

    void jsonReportRestoresEveryName()
    {
        TempHome home;
        // One name with both difficulties, a byte that is not UTF-8 and a line break.
        const QByteArray odd = "caf\xe9\nlog";
        home.file(".cache/big/blob", 3000);
        home.file(".cache/" + odd, 200);
        home.file("Library/Caches/pip/wheel", 50); // pip's, not a user cache
        home.file(".local/share/Trash/files/old.txt", 70);
        const Run run = dustoria({QStringLiteral("--json")}, home.root);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData()); // progress only on a terminal
        QVERIFY(run.out.contains("caf\\udce9\\nlog"));
        QJsonParseError error;
        const QJsonObject doc = QJsonDocument::fromJson(run.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(restoreBytes(doc[QStringLiteral("home")].toString()), home.root);

        const QJsonArray categories = doc[QStringLiteral("categories")].toArray();
        // The categories this system has, in catalogue order.
        const QList<CleanupCategory> shown = Catalogue::shown();
        QCOMPARE(categories.size(), shown.size());
        for (int i = 0; i < categories.size(); ++i)
            QCOMPARE(categories[i][QStringLiteral("title")].toString(), Catalogue::title(shown[i]));

        // User Caches is first in the catalogue. Its size is 3000 + 200; the 50 bytes of pip are
        // counted in pip's own category further down.
        const QJsonObject caches = categories[0].toObject();
        QCOMPARE(caches[QStringLiteral("size")].toInteger(), 3200);
        const QJsonArray items = caches[QStringLiteral("items")].toArray();
        // The larger item comes first, so the odd name is at index 1.
        QCOMPARE(items.size(), 2);
        QCOMPARE(restoreBytes(items[0][QStringLiteral("path")].toString()),
                 home.path(".cache/big"));
        QCOMPARE(items[0][QStringLiteral("size")].toInteger(), 3000);
        QCOMPARE(restoreBytes(items[1][QStringLiteral("path")].toString()),
                 home.path(".cache/" + odd));
        // Looked up by position in the shown list, which the loop above has just matched with the
        // report title by title. A fixed index would break on a system with other categories.
        QCOMPARE(
            categories[shown.indexOf(CleanupCategory::trash)][QStringLiteral("size")].toInteger(),
            70);
        QCOMPARE(categories[shown.indexOf(CleanupCategory::pipCache)][QStringLiteral("size")]
                     .toInteger(),
                 50);
    }

    // A category whose report is written in several pieces still reads as one document, every
    // name whole (pieces never cut a character or an escape), largest first.
    void jsonReportOfALargeCategoryIsWhole()
    {
        TempHome home;
        constexpr int count = 1500; // about 150 kB of JSON
        // Each file has a size of its own, 100 to 1599 bytes, so the order by size is fully
        // determined. The literal is split after \xa9 because the following "e" would be read as
        // another hex digit.
        for (int i = 0; i < count; ++i)
            home.file(".cache/entr\xc3\xa9"
                      "e-\xff-" +
                          QByteArray::number(i).rightJustified(5, '0') + QByteArray(40, 'x'),
                      100 + i);
        const Run run = dustoria({QStringLiteral("--json")}, home.root);
        QCOMPARE(run.status, 0);
        // Guards the test itself: a shorter report might be written in one piece and prove nothing
        // about the joins.
        QVERIFY(run.out.size() > 128 * 1024);
        QJsonParseError error;
        const QJsonObject doc = QJsonDocument::fromJson(run.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray items =
            doc[QStringLiteral("categories")].toArray()[0][QStringLiteral("items")].toArray();
        QCOMPARE(items.size(), count);
        for (int i = 0; i < count; ++i) {
            // Largest first turns the order round: item 0 is file 1499 with 1599 bytes, and the
            // last item is file 0 with 100 bytes.
            const int n = count - 1 - i;
            QCOMPARE(restoreBytes(items[i][QStringLiteral("path")].toString()),
                     home.path(".cache/entr\xc3\xa9"
                               "e-\xff-" +
                               QByteArray::number(n).rightJustified(5, '0') + QByteArray(40, 'x')));
            QCOMPARE(items[i][QStringLiteral("size")].toInteger(), 100 + n);
        }
    }

    // A folder that cannot be opened is said on standard error, one line each, and named in
    // its category of the JSON report, escaped as item paths are; other categories name none.
    void unreadableFoldersAreReported_data()
    {
        QTest::addColumn<QByteArray>("locked");
        QTest::addColumn<bool>("relocated"); // the cache folder is moved to `locked`
        QTest::addColumn<bool>("json");
        QTest::newRow("npm cache, json") << QByteArray(".npm/_cacache") << false << true;
        QTest::newRow("npm cache, text") << QByteArray(".npm/_cacache") << false << false;
        // The name has a Latin-1 byte and a line break, so it tests the escapes in the message and
        // in the JSON alike.
        QTest::newRow("odd cache folder, json") << QByteArray("caf\xe9\nc") << true << true;
    }
    void unreadableFoldersAreReported()
    {
        QFETCH(QByteArray, locked);
        QFETCH(bool, relocated);
        QFETCH(bool, json);
        TempHome home;
        home.file(".cache/big/blob", 3000);
        home.file(locked + "/index/entry", 500);
        // Made after the files, which could not be written into a locked folder. Being declared
        // after home, it is also destroyed before it.
        const Unreadable lock(home.root, home.path(locked), Unreadable::Who::programs);
        // The empty cacheHome of the other rows leaves the cache in its default place below the
        // home.
        const Run run = dustoria(json ? QStringList{QStringLiteral("--json")} : QStringList{},
                                 home.root, &lock, relocated ? home.path(locked) : QByteArray());
        // A folder that cannot be read does not make the scan fail; it is reported beside the
        // results.
        QCOMPARE(run.status, 0);
        const QString err = QString::fromUtf8(run.err);
        QCOMPARE(err.count(QLatin1Char('\n')), 1); // a name's own line break is escaped
        QVERIFY2(err.startsWith(QStringLiteral("Could not read")), qPrintable(err));
        QVERIFY2(err.contains(Catalogue::title(CleanupCategory::userCaches)), qPrintable(err));
        // The text rows end here. They can compare the decoded path directly because their locked
        // name is plain ASCII.
        if (!json) {
            QVERIFY2(err.contains(QFile::decodeName(home.path(locked))), qPrintable(err));
            return;
        }
        const QJsonArray categories =
            QJsonDocument::fromJson(run.out).object()[QStringLiteral("categories")].toArray();
        const QList<CleanupCategory> shown = Catalogue::shown();
        QCOMPARE(categories.size(), shown.size());
        for (int i = 0; i < categories.size(); ++i) {
            // The key must be there even when its list is empty, so a reader of the report need
            // not handle its absence.
            QVERIFY(categories[i].toObject().contains(QStringLiteral("unreadable")));
            const QJsonArray unreadable = categories[i][QStringLiteral("unreadable")].toArray();
            if (shown[i] != CleanupCategory::userCaches) {
                QVERIFY(unreadable.isEmpty());
                continue;
            }
            QCOMPARE(unreadable.size(), 1);
            QCOMPARE(restoreBytes(unreadable[0].toString()), home.path(locked));
        }
    }

    void chosenCategoriesComeInCatalogueOrder()
    {
        TempHome home;
        home.file("Library/Logs/a.log", 10);
        home.age("Library/Logs/a.log");
        // Trash is named first and twice, yet the report has it once and after User Logs: order
        // and repeats on the command line do not count. Both ways of writing the option are mixed.
        const Run run = dustoria(
            {"--category", "Trash", "--json", "--category=User Logs", "--category", "Trash"},
            home.root);
        QCOMPARE(run.status, 0);
        const QJsonArray categories =
            QJsonDocument::fromJson(run.out).object()[QStringLiteral("categories")].toArray();
        QCOMPARE(categories.size(), 2);
        QCOMPARE(categories[0][QStringLiteral("title")].toString(), QStringLiteral("User Logs"));
        QCOMPARE(categories[0][QStringLiteral("size")].toInteger(), 10);
        // Nothing was put in the Trash, but a category asked for is listed all the same.
        QCOMPARE(categories[1][QStringLiteral("title")].toString(), QStringLiteral("Trash"));
    }

    void humanReportListsTotalsAndItems()
    {
        TempHome home;
        home.file("Library/Logs/a.log", 1500);
        home.age("Library/Logs/a.log");
        OllamaModelsFixture ollama{home};
        // The blob 'b' carries the size and the model below refers to it, so the report shows one
        // item of 2 MB.
        ollama.blob('b', 2'000'000);
        ollama.model("llama3", "latest", 'b', {});
        const Run run = dustoria({}, home.root);
        QCOMPARE(run.status, 0);
        const QString out = QString::fromUtf8(run.out);
        // Units are decimal: 1500 bytes are 1.5 kB, not a figure based on 1024.
        QVERIFY2(out.contains(QStringLiteral("User Logs: 1.5 kB in 1 item")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("Ollama Models: 2 MB in 1 item")), qPrintable(out));
        // The item is named by the model's manifest, not by the blob that takes up the space.
        QVERIFY(out.contains(QFile::decodeName(
            home.path(".ollama/models/manifests/registry.ollama.ai/library/llama3/latest"))));
        QVERIFY(out.contains(QStringLiteral("Trash: nothing found")));
        // The 1500 bytes of the log vanish in rounding, 2,001,500 being shown as 2 MB, but the
        // item still counts.
        QVERIFY(out.contains(QStringLiteral("Total: 2 MB in 2 items")));
    }

    // Ctrl-C in the middle of the walk of pip's cache (a walk that would go on and on): the
    // categories done are reported, the rest named as not measured, in both forms, and the
    // status is 130.
    void interruptReportsWhatWasMeasured_data()
    {
        QTest::addColumn<bool>("json");
        QTest::newRow("text") << false;
        QTest::newRow("json") << true;
    }
    void interruptReportsWhatWasMeasured()
    {
        QFETCH(bool, json);
        ToolHome home;
        home.file(".cache/big.bin", 3000);
        home.file(".cache/pip/wheels/w.whl", 900);
        // Takes the place of the real file system, so the scan can be stopped at a known point
        // instead of by timing. That is why this test runs the command in its own process.
        ProbeFileSystem files;
        // Set before the scan starts, or pip's folder might be walked through before anyone asked
        // to hold it.
        files.holdWalk(home.path(".cache/pip"));
        host::LinuxTrash trash;
        QTimer poll;
        // The timer can only fire while the event loop of this thread runs, which happens inside
        // runCliInProcess.
        connect(&poll, &QTimer::timeout, &poll, [&] {
            // The signal waits for this flag: raised earlier, it could arrive before the scan is
            // ready for it or with too little measured.
            if (files.walkHeld) {
                // Stopped first, so that the next tick does not raise a second interrupt while the
                // first is being dealt with.
                poll.stop();
                ::raise(SIGINT);
            }
        });
        poll.start(10);
        QStringList args{QStringLiteral("scan")};
        if (json)
            args << QStringLiteral("--json");
        // The profile is fixed, so the categories and their order do not depend on the machine
        // running the test.
        const CliRun run = runCliInProcess(
            args, HostAccess{files, trash, CatalogueProfile::linuxDesktop}, home.shell());
        // 128 + 2, the number of SIGINT, as shells report a program ended by Ctrl-C.
        QCOMPARE(run.status, 130);
        QCOMPARE(run.err, QStringLiteral("dustoria scan: interrupted\n"));

        QStringList measured;
        QStringList rest;
        // Splits the titles at pip Cache, which itself falls into the rest. This relies on the
        // enum values being in the same order as the catalogue.
        for (CleanupCategory c : Catalogue::shown(CatalogueProfile::linuxDesktop))
            (c < CleanupCategory::pipCache ? measured : rest) << Catalogue::title(c);
        // Two categories are measured at once: the one before pip Cache may still be under way
        // (or not yet taken) when the interrupt comes, and is then not measured either.
        const auto notMeasuredHere = [&](const QString& title) {
            return run.out.contains(title + QStringLiteral(": not measured\n"));
        };
        if (json) {
            const QJsonObject doc = QJsonDocument::fromJson(run.out.toUtf8()).object();
            QStringList titles;
            for (const QJsonValue& category : doc[QStringLiteral("categories")].toArray())
                titles << category[QStringLiteral("title")].toString();
            // Allows just two outcomes: all categories before pip Cache, or all but the last of
            // them.
            QVERIFY2(titles == measured || titles == measured.first(measured.size() - 1),
                     qPrintable(titles.join(QStringLiteral(", "))));
            // Only big.bin is counted; the 900 bytes below pip belong to the category that was
            // interrupted.
            QCOMPARE(doc[QStringLiteral("categories")][0][QStringLiteral("size")].toInt(), 3000);
            QCOMPARE(doc[QStringLiteral("stopped")], QJsonValue(true));
            // A title missing from the report must turn up here, ahead of the rest. If all were
            // measured, mid gives an empty list; if the last was not, it gives that one title. So
            // each shown category appears in one list or the other.
            QCOMPARE(doc[QStringLiteral("notMeasured")].toVariant().toStringList(),
                     measured.mid(titles.size()) + rest);
        } else {
            QVERIFY2(run.out.contains(QStringLiteral("User Caches: 3 kB in 1 item\n")),
                     qPrintable(run.out));
            // The last title is left out because it may rightly go either way.
            for (const QString& title : measured.first(measured.size() - 1))
                QVERIFY2(!notMeasuredHere(title), qPrintable(run.out));
            for (const QString& title : rest)
                QVERIFY2(notMeasuredHere(title), qPrintable(run.out));
            // The total covers what was measured and leaves out pip's 900 bytes, although the walk
            // had already reached that folder.
            QVERIFY(run.out.contains(QStringLiteral("Total: 3 kB in 1 item")));
        }
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output is
// included at the end, after the class is complete.
DUSTORIA_GUILESS_TEST(TestCliScan)
#include "tst_cliscan.moc"
