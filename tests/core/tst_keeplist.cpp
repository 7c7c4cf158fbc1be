/*
 * Checks KeepList from outside: its saved form, its edits, and the static helpers that turn typed
 * text into a kept path. The editing tests build a list over a settings object, change it, then
 * compare both the returned Change and paths(), so a wrong report and a wrong list fail
 * separately. Persistence is tested by opening a second settings object on the same temporary
 * file. The path helpers are driven by data tables, where a function ending in _data fills the
 * rows that its namesake fetches. The working-folder test changes process-wide state and puts it
 * back at its end.
 */
#include "KeepList.h"
#include "LinuxFileSystem.h"
#include "QtSettings.h"
#include "TempHome.h"
#include "TestSuite.h"

#include <QtTest>

#include <unistd.h>

namespace {

// Settings whose writes never reach the disk.
class ReadOnlySettings final : public host::Settings {
public:
    // The bytes handed back for whatever key is asked, so a test can start with a filled list
    // without knowing the key KeepList uses.
    std::optional<QByteArray> stored;
    std::optional<QByteArray> value(const QString&) const override { return stored; }
    // Reporting failure here is what must surface from KeepList as Change::notSaved.
    bool setValue(const QString&, const QByteArray&) override { return false; }
    std::optional<QString> text(const QString&) const override { return std::nullopt; }
    QString fileName() const override { return QStringLiteral("/read-only.conf"); }
};

} // namespace

// The keep list's own rules: what it stores, how a path typed by the user becomes the one kept.
class TestKeepList : public QObject {
    Q_OBJECT

    host::LinuxFileSystem fs;

private slots:
    // Whatever bytes a name holds come back exactly from the settings file, read anew.
    void pathsRoundTripThroughTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("plain") << QByteArray("/home/ada/.cache/app");
        QTest::newRow("spaces and punctuation") << QByteArray("/home/ada/My Files (old)/a,b;c=d");
        QTest::newRow("trailing space") << QByteArray("/home/ada/name ");
        QTest::newRow("UTF-8") << QByteArray("/home/ada/caf\xc3\xa9/\xe2\x82\xac");
        // A lone 0xE9 followed by a slash is not valid UTF-8, so a detour through decoded text
        // would replace it and the path read back would name another file.
        QTest::newRow("undecodable bytes") << QByteArray("/home/ada/caf\xe9/\xff\x80");
        // The stored document has one path per line and uses percent escapes, so both characters
        // must be escaped themselves. Otherwise the newline would split this path in two, and the
        // literal "%41" would come back as "A".
        QTest::newRow("newline and percent") << QByteArray("/home/ada/a\nb%41/%");
        QTest::newRow("carriage return and tab") << QByteArray("/home/ada/a\r\tb");
        // The root is nothing but a slash, so trimming trailing slashes without an exception would
        // leave an empty path.
        QTest::newRow("the root") << QByteArray("/");
    }
    void pathsRoundTripThroughTheSettingsFile()
    {
        QFETCH(QByteArray, path);
        TempHome home;
        const QString file = QFile::decodeName(home.path("keep.conf"));
        {
            // This block ends the first list and its settings before the file is opened again, so
            // the list below has to be built from what was stored.
            host::QtSettings settings(file);
            KeepList keep(settings);
            // A first entry makes the tested path the second one, which also covers the separator
            // between entries and their order.
            QCOMPARE(keep.add("/home/ada/first"), KeepList::Change::changed);
            QCOMPARE(keep.add(path), KeepList::Change::changed);
        }
        host::QtSettings settings(file);
        KeepList again(settings);
        QCOMPARE(again.paths(), (QList<QByteArray>{"/home/ada/first", path}));
        QVERIFY(again.contains(path));
    }

    // A path is kept once; removing one not kept changes nothing; a list that cannot be saved
    // stays as it was.
    void addingAndRemoving()
    {
        TempHome home;
        host::QtSettings settings(QFile::decodeName(home.path("keep.conf")));
        KeepList keep(settings);
        QCOMPARE(keep.add("/a/b"), KeepList::Change::changed);
        QCOMPARE(keep.add("/a/b"), KeepList::Change::unchanged);
        // A relative path is refused as unchanged, not as notSaved: nothing was attempted, so
        // nothing failed.
        QCOMPARE(keep.add("relative/b"), KeepList::Change::unchanged);
        QCOMPARE(keep.add("/a/c"), KeepList::Change::changed);
        QCOMPARE(keep.remove("/a/x"), KeepList::Change::unchanged);
        QCOMPARE(keep.remove("/a/b"), KeepList::Change::changed);
        QCOMPARE(keep.paths(), QList<QByteArray>{"/a/c"});

        // Another process (the command line) added one meanwhile: an edit here keeps it.
        host::QtSettings other(QFile::decodeName(home.path("keep.conf")));
        // This writes through a second settings object while keep still holds just "/a/c". For the
        // next add to give all three paths in this order, it must read the stored list again
        // before appending. Writing back its old copy would lose "/from/terminal".
        QCOMPARE(KeepList(other).add("/from/terminal"), KeepList::Change::changed);
        QCOMPARE(keep.add("/a/d"), KeepList::Change::changed);
        QCOMPARE(keep.paths(), (QList<QByteArray>{"/a/c", "/from/terminal", "/a/d"}));

        ReadOnlySettings readOnly;
        // Encoding the starting list with KeepList's own function keeps this test independent of
        // the storage format.
        readOnly.stored = KeepList::encode({"/kept"});
        KeepList fixed(readOnly);
        // The new path has to be stored before the list in memory takes it on. If the order were
        // reversed, paths() would show "/new" although the next start would not find it.
        QCOMPARE(fixed.add("/new"), KeepList::Change::notSaved);
        QCOMPARE(fixed.remove("/kept"), KeepList::Change::notSaved);
        QCOMPARE(fixed.paths(), QList<QByteArray>{"/kept"});
    }

    // A hand-edited document: blank lines, relative paths and repeats are passed over.
    void aHandEditedDocumentKeepsWhatMakesSense()
    {
        // Of the five lines, the blank one, "relative" and the second "/a" are dropped, and "%20"
        // becomes a space. The remaining paths stay in the order of their first appearance.
        QCOMPARE(KeepList::decode("/a\n\nrelative\n/b%20c\n/a\n"),
                 (QList<QByteArray>{"/a", "/b c"}));
        // With nothing stored yet the list is empty, not one entry holding an empty path.
        QVERIFY(KeepList::decode({}).isEmpty());
    }

    void relativePathsAreMadeAbsoluteLexically_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("working");
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("a name") << QByteArray("app") << QByteArray("/w") << QByteArray("/w/app");
        QTest::newRow("dots and slashes")
            << QByteArray("./a//b/./") << QByteArray("/w") << QByteArray("/w/a/b");
        QTest::newRow("up one") << QByteArray("../x") << QByteArray("/w/sub") << QByteArray("/w/x");
        // From "/w" the first ".." reaches the root and the other two have nowhere to go, so they
        // are dropped, as the system itself resolves "/..".
        QTest::newRow("above the root")
            << QByteArray("../../../x") << QByteArray("/w") << QByteArray("/x");
        // A lone dot gives the folder itself, without a trailing slash or "/." that would make it
        // differ from the same path kept otherwise.
        QTest::newRow("the working folder")
            << QByteArray(".") << QByteArray("/w/sub") << QByteArray("/w/sub");
        // An absolute path ignores the working folder but is still folded: "b/.." cancels out and
        // the last slash goes, leaving "/a/c".
        QTest::newRow("absolute stays, folded")
            << QByteArray("/a/./b/../c/") << QByteArray("/w") << QByteArray("/a/c");
        QTest::newRow("undecodable name")
            << QByteArray("\xff/y") << QByteArray("/w") << QByteArray("/w/\xff/y");
        // Empty input stays empty instead of turning into the working folder, so typing nothing
        // cannot keep "/w".
        QTest::newRow("empty") << QByteArray() << QByteArray("/w") << QByteArray();
    }
    void relativePathsAreMadeAbsoluteLexically()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, working);
        QFETCH(QByteArray, kept);
        QCOMPARE(KeepList::absolute(fs, typed, working), kept);
    }

    // The working folder reached through a link is the one the user typed from: a ".." in a
    // relative path then goes up from the link's folder, not the target's.
    void theWorkingFolderKeepsTheLinksGoneThrough()
    {
        TempHome home;
        home.folder("real/inner");
        home.folder("top");
        QVERIFY(::symlink(home.path("real/inner").constData(), home.path("top/link").constData()) ==
                0);
        const QByteArray savedPwd = qgetenv("PWD");
        const QString savedCwd = QDir::currentPath();
        // Entering through the link leaves the process in real/inner. The system reports that
        // physical path as the current folder, so the link's name survives in PWD alone.
        QVERIFY(QDir::setCurrent(QFile::decodeName(home.path("top/link"))));

        // Changing folder does not update PWD. A shell would do so, and here the test does it in
        // the shell's place.
        qputenv("PWD", home.path("top/link"));
        QCOMPARE(KeepList::workingFolder(fs), home.path("top/link"));
        // Going up from top/link gives top/sibling; going up from the target would give
        // real/sibling, a path the user never meant.
        QCOMPARE(KeepList::absolute(fs, "../sibling", KeepList::workingFolder(fs)),
                 home.path("top/sibling"));
        // A PWD that names another folder, or is not absolute, is stale: the real one counts.
        const QByteArray physical = fs.realPath(home.path("real/inner"));
        qputenv("PWD", home.path("top"));
        QCOMPARE(KeepList::workingFolder(fs), physical);
        qputenv("PWD", "top/link");
        QCOMPARE(KeepList::workingFolder(fs), physical);

        // The working folder and PWD belong to the whole process, so tests that run later would
        // inherit them.
        QDir::setCurrent(savedCwd);
        qputenv("PWD", savedPwd);
    }

    void touches_data()
    {
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("touches");
        // The relation holds in both directions: a path is touched when it is the kept one, lies
        // below it, or contains it. The last case matters because removing a parent would take the
        // kept path along.
        QTest::newRow("same") << QByteArray("/a/b") << QByteArray("/a/b") << true;
        QTest::newRow("below") << QByteArray("/a/b") << QByteArray("/a/b/c") << true;
        QTest::newRow("holds it") << QByteArray("/a/b/c") << QByteArray("/a/b") << true;
        // "/a/b" is a plain prefix of "/a/bc", so the comparison has to end at a slash or at the
        // end of the name. The next row checks the same with the two swapped.
        QTest::newRow("a longer name") << QByteArray("/a/b") << QByteArray("/a/bc") << false;
        QTest::newRow("a shorter name") << QByteArray("/a/bc") << QByteArray("/a/b") << false;
        QTest::newRow("a sibling") << QByteArray("/a/b") << QByteArray("/a/c") << false;
        // The root already ends in a slash. Appending another before comparing would look for "//"
        // and miss "/a".
        QTest::newRow("the root kept") << QByteArray("/") << QByteArray("/a") << true;
    }
    void touches()
    {
        QFETCH(QByteArray, kept);
        QFETCH(QByteArray, path);
        QTEST(KeepList::touches(kept, path), "touches");
    }
};

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it has to
// be included after the definition.
DUSTORIA_GUILESS_TEST(TestKeepList)
#include "tst_keeplist.moc"
