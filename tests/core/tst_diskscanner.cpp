/*
 * Builds throwaway homes on disk, runs DiskScanner over them for one cleanup category at a time,
 * and compares the returned items, by path, size, name or order, with what the planted files call
 * for. A test makes its TempHome first, then sets the folder layout, plants files, dates and
 * links, and only then scans through access(), which pairs the shared host with the layout of that
 * moment. The static scanNow hands back the list directly, while a scanner object's scan returns a
 * future holding the items and the unreadable folders. Paths are made home-relative, and sorted
 * wherever order is not what is being tested.
 */
#include "DiskScanner.h"
#include "FileSystem.h"
#include "KeepList.h"
#include "LinuxHost.h"
#include "LinuxTrash.h"
#include "MountView.h"
#include "OllamaModelsFixture.h"
#include "QtSettings.h"
#include "TempHome.h"
#include "TestSuite.h"
#include "Unreadable.h"

#include <QtTest>

#include <algorithm>
#include <sys/stat.h>

namespace {

// Home-relative paths of the items, in result order.
QList<QByteArray> relativePaths(const QList<ScanItem>& items, const TempHome& home)
{
    QList<QByteArray> paths;
    // Drops the root and the slash after it: with the root "/tmp/h" (6 bytes), mid(7) turns
    // "/tmp/h/.cache/a" into ".cache/a". Nothing checks that the item lies below the root, so a
    // path from elsewhere comes out cut at the wrong place and fails the comparison.
    for (const ScanItem& item : items)
        paths.append(item.path.mid(home.root.size() + 1));
    return paths;
}

QList<QByteArray> sortedPaths(const QList<ScanItem>& items, const TempHome& home)
{
    // Sorts by byte value, so the expected lists must be written that way: ".cache" comes before
    // "Library", and "Library" before "snap". Tests of the result order use relativePaths instead.
    QList<QByteArray> paths = relativePaths(items, home);
    std::sort(paths.begin(), paths.end());
    return paths;
}

QList<QByteArray> scanned(const HostAccess& access, CleanupCategory category, const TempHome& home)
{
    // The age limit is fixed at 30 days here. Tests that need another limit, or the list of
    // unreadable folders, call scanNow themselves.
    return sortedPaths(DiskScanner::scanNow(access, category, 30), home);
}

// A home as a user has it: secrets, personal folders, a work folder, and one real cache.
void fillHome(TempHome& home)
{
    // The thumbnails file is the one entry here that lies in the default cache folder. If another
    // of these turns up in a result, a scan root has landed on the user's own data.
    home.file(".ssh/id_ed25519", 400);
    home.file(".gnupg/pubring.kbx", 300);
    home.file("Documents/letter.odt", 2000);
    home.file("Documents/Projects/app/main.c", 500);
    home.file("Pictures/holiday.jpg", 9000);
    home.file("Music/song.ogg", 7000);
    home.file("media/pics/cat.png", 100);
    home.file(".cache/thumbnails/t.png", 50);
}

QByteArray uid()
{
    // Trash cans outside the home trash carry the numeric user id in their path, as .Trash-1000 or
    // .Trash/1000 for user 1000, so the tests have to build those names at run time.
    return QByteArray::number(::getuid());
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without the ending runs once per row, each time with a new TempHome, so rows do
// not see each other's files. Enum values travel through the tables as int and are cast back after
// QFETCH.
class TestDiskScanner : public QObject {
    Q_OBJECT

    LinuxHost machine;
    // The folder layout the scans of a test follow.
    CatalogueProfile layout = Catalogue::hostProfile;
    // Reads layout at the moment of the call, so a test must set layout before it asks for access.
    // The result is a separate value, which lets keptPathsAreNeverOffered attach a keep list for
    // one scan without changing machine.
    HostAccess access() { return machine.with(layout); }

private slots:
    // Qt Test calls the slot of this name after each test function and each data row, failed ones
    // included. Without the reset, a test that picked another layout would pass it on to the tests
    // after it.
    void cleanup() { layout = Catalogue::hostProfile; }

    void missingRootsYieldNothing()
    {
        // The home is still bare when the loop runs, so an absent root has to give an empty result
        // in each category, not an error.
        TempHome home;
        for (CleanupCategory c : Catalogue::allCases())
            QVERIFY(DiskScanner::scanNow(access(), c, 30).isEmpty());
        home.file(".cache/pip/wheels/a.whl", 40); // only the second pip root exists
        const QList<ScanItem> items = DiskScanner::scanNow(access(), CleanupCategory::pipCache, 30);
        // The item is the child of the root, neither the root .cache/pip itself nor the file
        // further down. Its size is the sum of what lies below it, here the 40 bytes of a.whl.
        QCOMPARE(relativePaths(items, home), QList<QByteArray>{".cache/pip/wheels"});
        QCOMPARE(items[0].size, 40);
    }

    void itemsCarryWhatTheScanFound()
    {
        TempHome home;
        // The layout has to be set before the scan, because these files get the current time as
        // their date and the Linux profile would hold them back.
        layout = CatalogueProfile::macOS; // logs just written are not offered on Linux
        home.file("Library/Logs/app.log", 12);
        home.file("Library/Logs/crash/report", 3);
        const QList<ScanItem> items = DiskScanner::scanNow(access(), CleanupCategory::logs, 30);
        QCOMPARE(items.size(), 2);
        for (const ScanItem& item : items) {
            QCOMPARE(item.category, CleanupCategory::logs);
            QVERIFY(item.selected);
            QVERIFY(!item.id.isNull());
        }
        // Ids tell items apart within one result only. The scan repeated two lines below gives the
        // same entry a new id, so code that must recognise an entry across scans has to go by its
        // path.
        QVERIFY(items[0].id != items[1].id);
        // The largest item comes first, so app.log with 12 bytes precedes the crash folder with 3.
        QCOMPARE(items[0].path, home.path("Library/Logs/app.log"));
        QVERIFY(DiskScanner::scanNow(access(), CleanupCategory::logs, 30)[0].id != items[0].id);
    }

    void emptyChildrenAreLeftOut()
    {
        TempHome home;
        // An entry is left out when the bytes of the files below it add up to zero. A folder with
        // one empty file and a tree of bare folders both come to 0, which also shows that a
        // folder's own size on disk is not counted.
        home.file(".cache/empty-file", 0);
        home.folder(".cache/empty-folder");
        home.file(".cache/only-empty-files/a", 0);
        home.folder(".cache/only-folders/x/y");
        home.file(".cache/.hidden/data", 9);
        home.file(".cache/one-byte", 1);
        const QList<ScanItem> items =
            DiskScanner::scanNow(access(), CleanupCategory::userCaches, 30);
        // One byte is enough to be offered, and a name starting with a dot is treated like the
        // rest.
        QCOMPARE(sortedPaths(items, home),
                 (QList<QByteArray>{".cache/.hidden", ".cache/one-byte"}));
    }

    void maintenanceLeavesDeveloperRootsOut_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<int>("category");
        QTest::addColumn<QList<QByteArray>>("listed");
        // .cache/JetBrains is listed for macOS but not for Linux, because only the Linux profile
        // gives that folder to the JetBrains category. Library/Caches/JetBrains belongs to that
        // category under both profiles, so it is missing from both lists.
        const QList<QByteArray> macCaches{".cache/JetBrains", ".cache/thumbnails",
                                          "Library/Caches/com.app"};
        const QList<QByteArray> linuxCaches{".cache/thumbnails", "Library/Caches/com.app"};
        QTest::newRow("user caches, macOS")
            << int(CatalogueProfile::macOS) << int(CleanupCategory::userCaches) << macCaches;
        QTest::newRow("user caches, Linux") << int(CatalogueProfile::linuxDesktop)
                                            << int(CleanupCategory::userCaches) << linuxCaches;
        // The JetBrains folder beside system.log is left to its own category. The log itself was
        // written just now and is still listed, since the one-hour wait applies to the Linux
        // profile.
        QTest::newRow("logs") << int(CatalogueProfile::macOS) << int(CleanupCategory::logs)
                              << QList<QByteArray>{"Library/Logs/system.log"};
        // The counterpart of the rows above: what the user caches and logs leave out must turn up
        // here, or no category would offer it.
        QTest::newRow("jetbrains, Linux")
            << int(CatalogueProfile::linuxDesktop) << int(CleanupCategory::jetbrainsCaches)
            << QList<QByteArray>{".cache/JetBrains/IU2024", "Library/Caches/JetBrains/idea",
                                 "Library/Logs/JetBrains/idea.log"};
        // The same pip folders that the user caches skip are the roots of this category. If the
        // exclusions were applied here too, the category would exclude itself.
        QTest::newRow("pip: no exclusions for developer categories")
            << int(CatalogueProfile::linuxDesktop) << int(CleanupCategory::pipCache)
            << QList<QByteArray>{".cache/pip/http", "Library/Caches/pip/wheels"};
    }
    void maintenanceLeavesDeveloperRootsOut()
    {
        QFETCH(int, profile);
        QFETCH(int, category);
        QFETCH(QList<QByteArray>, listed);
        TempHome home;
        layout = CatalogueProfile(profile);
        // All rows scan this same set of files, so the profile and the category alone account for
        // the different results. Each file has 10 bytes, which keeps the empty-entry rule out of
        // play.
        for (const char* p :
             {"Library/Caches/com.app/x", "Library/Caches/pip/wheels/w",
              "Library/Caches/CocoaPods/Pods/p", "Library/Caches/huggingface/h",
              "Library/Caches/JetBrains/idea/i", "Library/Logs/system.log",
              "Library/Logs/JetBrains/idea.log", ".cache/pip/http/c", ".cache/huggingface/hub/m",
              ".cache/JetBrains/IU2024/c", ".cache/thumbnails/t"})
            home.file(p, 10);
        const QList<ScanItem> items = DiskScanner::scanNow(access(), CleanupCategory(category), 30);
        QCOMPARE(sortedPaths(items, home), listed);
    }

    void appContainersListTheChildrenOfEachCachesFolder_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<QList<QByteArray>>("listed");
        // Both children of com.a's Caches folder are items of their own, whether file or folder.
        // The Caches folder itself is not an item.
        QTest::newRow("macOS") << int(CatalogueProfile::macOS)
                               << QList<QByteArray>{
                                      "Library/Containers/com.a/Data/Library/Caches/one",
                                      "Library/Containers/com.a/Data/Library/Caches/two",
                                      "Library/Containers/com.b/Data/Library/Caches/three"};
        // A Flatpak cache folder is offered whole, as one item, unlike the containers, whose
        // Caches folders are listed child by child.
        QTest::newRow("Linux adds each Flatpak app's cache folder")
            << int(CatalogueProfile::linuxDesktop)
            << QList<QByteArray>{".var/app/org.x.App/cache",
                                 "Library/Containers/com.a/Data/Library/Caches/one",
                                 "Library/Containers/com.a/Data/Library/Caches/two",
                                 "Library/Containers/com.b/Data/Library/Caches/three"};
    }
    void appContainersListTheChildrenOfEachCachesFolder()
    {
        QFETCH(int, profile);
        QFETCH(QList<QByteArray>, listed);
        TempHome home;
        layout = CatalogueProfile(profile);
        home.file("Library/Containers/com.a/Data/Library/Caches/one", 5);
        home.file("Library/Containers/com.a/Data/Library/Caches/two/f", 6);
        home.file("Library/Containers/com.b/Data/Library/Caches/three", 7);
        // A container without a Caches folder adds nothing, however much it holds elsewhere, and
        // the stray file on the next line stands where a container folder is expected without
        // upsetting the scan.
        home.file("Library/Containers/com.nocache/Data/Documents/big", 1000);
        home.file("Library/Containers/stray-file", 50);
        home.file(".var/app/org.x.App/cache/fontconfig/f", 8);
        home.file(".var/app/org.x.App/data/big", 1000);
        // This app has no cache folder, so it must not appear in the Linux row either.
        home.file(".var/app/org.y.App/config/c", 9);
        const QList<ScanItem> items =
            DiskScanner::scanNow(access(), CleanupCategory::appContainerCaches, 30);
        QCOMPARE(sortedPaths(items, home), listed);
    }

    // Flatpak's and Snap's sandboxes: one item per application's cache folder, called by the
    // application, each Snap revision apart; the current link is never followed, nor a linked
    // application folder.
    void sandboxedAppsHaveOneCacheItemEach()
    {
        TempHome home;
        layout = CatalogueProfile::linuxDesktop;
        home.file(".var/app/org.gimp.GIMP/cache/fontconfig/f", 8);
        home.file(".var/app/org.gimp.GIMP/data/big", 1000);
        home.file(".var/app/org.nocache.App/config/c", 9);
        home.file("snap/firefox/common/.cache/x", 5);
        home.file("snap/firefox/common/data", 500);
        home.file("snap/firefox/4259/.cache/y", 6);
        home.file("snap/firefox/4259/.mozilla/profile", 100);
        // The link target is relative, so it resolves inside snap/firefox to the revision folder
        // next to it. Following it would offer the cache of revision 4259 a second time under
        // another path.
        QCOMPARE(::symlink("4259", home.path("snap/firefox/current").constData()), 0);
        // Revisions are not always plain numbers: snapd names those of locally installed snaps x1,
        // x2 and so on.
        home.file("snap/firefox/x1/.cache/z", 7);
        home.file("snap/firefox/notes/.cache/n", 4); // neither common nor a revision
        home.file("snap/README", 3);
        home.file("elsewhere/.cache/w", 70);
        QCOMPARE(::symlink("../elsewhere", home.path("snap/linked").constData()), 0);
        // A cache folder holding nothing but an empty file comes to 0 bytes, so this app gets no
        // item.
        home.file(".var/app/org.empty.App/cache/.keep", 0);

        const QList<ScanItem> items =
            DiskScanner::scanNow(access(), CleanupCategory::appContainerCaches, 30);
        // Keyed by path, so each label is checked against the folder it belongs to and the order
        // by size plays no part.
        QMap<QByteArray, QString> named;
        for (const ScanItem& item : items)
            named.insert(item.path.mid(home.root.size() + 1), item.displayName());
        // The common folder is shared by all revisions and gets the bare application name. A
        // revision's own cache carries its revision in brackets, as the three firefox entries
        // could not be told apart otherwise.
        const QMap<QByteArray, QString> expected{
            {".var/app/org.gimp.GIMP/cache", "org.gimp.GIMP"},
            {"snap/firefox/4259/.cache", "firefox (revision 4259)"},
            {"snap/firefox/common/.cache", "firefox"},
            {"snap/firefox/x1/.cache", "firefox (revision x1)"},
        };
        QCOMPARE(named, expected);
    }

    // On Linux, User Logs offers log files and log folders where applications keep them, and
    // nothing else: not other state beside them, not a log written in the last hour, not the
    // logs a developer category owns, not the program's own.
    void linuxLogsAreLogsOnly()
    {
        TempHome home;
        layout = CatalogueProfile::linuxDesktop;
        // 7,200,000 ms is two hours, well past the hour for which a fresh log is held back, so the
        // time the test itself takes cannot change the outcome.
        const std::int64_t twoHoursAgo = QDateTime::currentMSecsSinceEpoch() - 7'200'000;
        const QList<QByteArray> files{
            ".config/Slack/logs/main.log",
            ".config/app/app.log",
            ".config/app/app.log.1",
            ".config/app/app.log.2.gz",
            ".config/app/settings.json",
            ".config/app/profile.old",
            ".config/app/catalog.log.d/x",
            ".local/state/nvim/log",
            ".local/state/nvim/shada/main.shada",
            ".local/state/bash/history",
            ".local/share/xorg/Xorg.0.log",
            ".local/share/xorg/Xorg.0.log.old",
            ".local/share/xorg/notes.txt",
            ".npm/_logs/2026-12-01-debug-0.log",
            ".xsession-errors",
            ".xsession-errors.old",
            ".bash_history",
            ".config/Code/logs/20261201/main.log",
            ".local/state/Dustoria/run.log",
            ".config/busy/now.log",
        };
        // Every file gets the same size and the same old date, so the name and the place decide
        // what counts as a log. profile.old and the folder catalog.log.d are near misses that must
        // stay out.
        for (const QByteArray& f : files)
            TempHome::setModified(home.file(f, 10), twoHoursAgo);
        // Creating a file updates the date of the folder it is put in, so the folders can only be
        // dated back once their files are there. Done earlier, .config/Slack/logs would look
        // freshly written.
        for (const char* folder : {".config/Slack/logs", ".config/Code/logs"})
            TempHome::setModified(home.path(folder), twoHoursAgo);
        // Sets this one file back to the present. Its name qualifies just as app.log does, so its
        // date is what keeps it out of the list.
        TempHome::setModified(home.path(".config/busy/now.log"),
                              QDateTime::currentMSecsSinceEpoch());

        // .config/Slack/logs is offered as a whole folder, while in .config/app the log files are
        // picked out singly and settings.json stays behind. An ending after .log is accepted when
        // it marks a rotated log, such as .1, .2.gz or .old.
        QCOMPARE(
            scanned(access(), CleanupCategory::logs, home),
            (QList<QByteArray>{".config/Slack/logs", ".config/app/app.log", ".config/app/app.log.1",
                               ".config/app/app.log.2.gz", ".local/share/xorg/Xorg.0.log",
                               ".local/share/xorg/Xorg.0.log.old", ".local/state/nvim/log",
                               ".npm/_logs/2026-12-01-debug-0.log", ".xsession-errors",
                               ".xsession-errors.old"}));
        // The Code logs missing from the list above are offered here instead, so each log has one
        // owner. The dated subfolder is the item, not the logs folder.
        QCOMPARE(scanned(access(), CleanupCategory::vsCodeStorage, home),
                 QList<QByteArray>{".config/Code/logs/20261201"});
    }

    // The program's own settings, cache (the window's shader cache) and state are never
    // offered, wherever the desktop puts them.
    void ownFoldersAreNeverOffered()
    {
        TempHome home;
        layout = CatalogueProfile::linuxDesktop;
        home.file(".cache/Dustoria/Dustoria/qtshadercache-x86_64/f", 10);
        home.file(".cache/other/f", 10);
        // Planted before the relocation: the first scan must not see xc at all, and the second
        // must list it in place of .cache.
        home.file("xc/Dustoria/f", 10);
        home.file("xc/thumbnails/f", 10);
        QCOMPARE(scanned(access(), CleanupCategory::userCaches, home),
                 (QList<QByteArray>{".cache/other"}));
        // The machine member was built before this line, so the scan below works only if the
        // variable is looked up again and not remembered from construction.
        qputenv("XDG_CACHE_HOME", home.path("xc"));
        QCOMPARE(scanned(access(), CleanupCategory::userCaches, home),
                 (QList<QByteArray>{"xc/thumbnails"}));
    }

    // Nothing the user keeps is offered: the kept entry, what lies below it, what holds it,
    // however the kept path was spelled; a kept path that is not there takes nothing away.
    void keptPathsAreNeverOffered_data()
    {
        QTest::addColumn<QByteArray>("kept"); // home-relative; empty for the home itself
        QTest::addColumn<QList<QByteArray>>("offered");
        const QList<QByteArray> all{".cache/app", ".cache/loose.bin", ".cache/other"};
        // An empty value already stands for the home, so "-" marks the row in which nothing is
        // added to the keep list.
        QTest::newRow("nothing kept") << QByteArray("-") << all;
        QTest::newRow("a folder item")
            << QByteArray(".cache/app") << QList<QByteArray>{".cache/loose.bin", ".cache/other"};
        QTest::newRow("a file item")
            << QByteArray(".cache/loose.bin") << QList<QByteArray>{".cache/app", ".cache/other"};
        // An item is removed as a whole, so one kept file anywhere below it withholds the entire
        // item and not just that file.
        QTest::newRow("a file deep inside an item")
            << QByteArray(".cache/app/sub/f")
            << QList<QByteArray>{".cache/loose.bin", ".cache/other"};
        // Keeping works downwards too: with the root itself kept, nothing below it is left to
        // offer. The row for the home shows the same from one level higher.
        QTest::newRow("the category's folder") << QByteArray(".cache") << QList<QByteArray>{};
        QTest::newRow("the home") << QByteArray() << QList<QByteArray>{};
        // Paths have to be compared by whole names. ".cache/ap" is a textual prefix of
        // ".cache/app" but not a folder above it, so a plain startsWith would wrongly withhold the
        // item.
        QTest::newRow("a name that only starts the same") << QByteArray(".cache/ap") << all;
        QTest::newRow("not there") << QByteArray(".cache/gone/x") << all;
        // link points to .cache, so link/app and .cache/app are the same folder. The scan reports
        // the .cache spelling, hence the two match only if links in the kept path are resolved.
        QTest::newRow("spelled through a link")
            << QByteArray("link/app") << QList<QByteArray>{".cache/loose.bin", ".cache/other"};
        QTest::newRow("spelled through a link, inside")
            << QByteArray("link/other/f") << QList<QByteArray>{".cache/app", ".cache/loose.bin"};
    }
    void keptPathsAreNeverOffered()
    {
        QFETCH(QByteArray, kept);
        QFETCH(QList<QByteArray>, offered);
        TempHome home;
        layout = CatalogueProfile::linuxDesktop;
        home.file(".cache/app/sub/f", 10);
        home.file(".cache/other/f", 10);
        home.file(".cache/loose.bin", 10);
        QCOMPARE(::symlink(".cache", home.path("link").constData()), 0);
        // The settings file lies inside the temporary home, so each row starts with an empty keep
        // list.
        host::QtSettings settings(QFile::decodeName(home.path("keep.conf")));
        KeepList keepList(settings);
        // Checking for changed makes sure that the entry was taken in, also for paths that do not
        // exist. Otherwise the rows that expect the full list could pass without anything having
        // been kept.
        if (kept != "-")
            QCOMPARE(keepList.add(kept.isEmpty() ? home.root : home.path(kept)),
                     KeepList::Change::changed);
        HostAccess withKeep = access();
        // Only a pointer is stored, so keepList has to outlive the scan. It does, being a local
        // variable of the same function.
        withKeep.keep = &keepList;
        QCOMPARE(scanned(withKeep, CleanupCategory::userCaches, home), offered);
    }

    // Categories with no place on Linux find nothing there, whatever lies on disk.
    void hiddenCategoriesFindNothing()
    {
        TempHome home;
        home.file("Library/Developer/Xcode/DerivedData/App-abc/Build/x", 10);
        home.file("Library/Developer/CoreSimulator/Caches/dyld/y", 10);
        // The layout is passed directly here, so both profiles are tried on the same files.
        // Finding one item with the macOS profile proves that the empty Linux result comes from
        // the profile and not from badly planted files.
        for (CleanupCategory c : {CleanupCategory::derivedData, CleanupCategory::simulatorCaches}) {
            QVERIFY(DiskScanner::scanNow(machine.with(CatalogueProfile::linuxDesktop), c, 30)
                        .isEmpty());
            QCOMPARE(DiskScanner::scanNow(machine.with(CatalogueProfile::macOS), c, 30).size(), 1);
        }
    }

    // An Ollama model is one item: its manifest and the blobs no other model names. Shared
    // blobs count for none of them; a manifest that is not one is only its own file; a digest
    // that is not a digest names no file.
    void ollamaModelsAreWholeModels()
    {
        TempHome home;
        OllamaModelsFixture ollama{home};
        ollama.blob('a', 1000);
        ollama.blob('b', 200);
        ollama.blob('c', 30);
        ollama.blob('d', 4);
        // Both models name blob d, and both name b, so neither blob counts for either of them. Of
        // the planted blobs, c with its 30 bytes is the only one named by a single manifest.
        const QByteArray llama = ollama.model("llama3", "latest", 'd', {'a', 'b'});
        const QByteArray mistral = ollama.model("mistral", "7b", 'd', {'b', 'c'});
        const QByteArray broken = ollama.text(ollama.folder + "/manifests/registry.ollama.ai/"
                                                              "library/broken/latest",
                                              "not json");
        // The first digest is a path climbing out of the blobs folder and must be ignored. The
        // second has the 64 hex digits of a SHA-256 and names blob a, which is enough to make that
        // blob shared with llama3.
        const QByteArray sneaky =
            ollama.text(ollama.folder + "/manifests/hub.example.org/me/sneaky/v1",
                        R"({"layers":[{"digest":"sha256:../../../../.ssh/id"},{"digest":"sha256:)" +
                            QByteArray(64, 'a') + R"("}]})");

        const QList<ScanItem> items =
            DiskScanner::scanNow(access(), CleanupCategory::ollamaModels, 30);
        QMap<QString, std::int64_t> sizes;
        for (const ScanItem& item : items)
            sizes.insert(item.displayName(), item.size);
        // The length of a manifest depends on the text written into it, so the expected sizes take
        // it from disk instead of fixing a number here.
        const auto fileSize = [](const QByteArray& p) {
            return QFileInfo(QFile::decodeName(p)).size();
        };
        // Blob a is shared with the sneaky manifest, so llama keeps only its manifest.
        const QMap<QString, std::int64_t> expected{
            {"llama3:latest", fileSize(llama)},
            {"mistral:7b", fileSize(mistral) + 30},
            {"broken:latest", fileSize(broken)},
            {"hub.example.org/me/sneaky:v1", fileSize(sneaky)},
        };
        QCOMPARE(sizes, expected);
    }

    void oldFilesAreJudgedAgainstTheCutOff()
    {
        TempHome home;
        // The scan reads the clock a moment later, which only moves its cut-off later: a file a
        // minute short of the limit is still too young.
        const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
        // 30 days are 2,592,000,000 ms, more than a 32-bit int can hold (2,147,483,647), so the LL
        // suffix is needed to make the product 64 bits wide.
        const std::int64_t cutoff = now - 30LL * 86'400'000;
        TempHome::setModified(home.file("Downloads/minute-short", 10), cutoff + 60'000);
        // One second beyond the limit is enough to be offered, which together with the file above
        // pins the limit down from both sides.
        TempHome::setModified(home.file("Downloads/second-before", 10), cutoff - 1000);
        TempHome::setModified(home.file("Downloads/recent", 10), now - 1000);
        // Old enough, but an empty file is not offered here whatever its date.
        TempHome::setModified(home.file("Downloads/old-empty", 0), cutoff - 1000);
        // A folder is judged by its own date, not by its contents.
        home.file("Downloads/old-folder/new-file", 20);
        // The date must be set after the file inside was created, because creating it gives the
        // folder the current time. This folder is offered although its content is new.
        TempHome::setModified(home.path("Downloads/old-folder"), cutoff - 86'400'000);
        TempHome::setModified(home.file("Downloads/new-folder/old-file", 20), cutoff - 86'400'000);
        // The reverse case: the file inside is 31 days old, but the folder's own date is now, so
        // neither is offered.
        TempHome::setModified(home.path("Downloads/new-folder"), now);
        const QList<ScanItem> items =
            DiskScanner::scanNow(access(), CleanupCategory::oldDownloads, 30);
        QCOMPARE(sortedPaths(items, home),
                 (QList<QByteArray>{"Downloads/old-folder", "Downloads/second-before"}));
    }

    void ageZeroListsEverythingAlreadyThere()
    {
        TempHome home;
        // With a limit of 0 days the cut-off is the scan's own clock reading, so whatever was last
        // changed before the scan qualifies.
        const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
        TempHome::setModified(home.file("Downloads/a", 10), now - 5000);
        TempHome::setModified(home.file("Downloads/b/c", 10), now - 60'000);
        TempHome::setModified(home.path("Downloads/b"), now - 60'000);
        // 3,600,000 ms is one hour ahead. A date later than the cut-off counts as too young even
        // with a limit of zero, so files with a wrong clock are left alone.
        TempHome::setModified(home.file("Downloads/from-the-future", 10), now + 3'600'000);
        const QList<ScanItem> items =
            DiskScanner::scanNow(access(), CleanupCategory::oldDownloads, 0);
        QCOMPARE(sortedPaths(items, home), (QList<QByteArray>{"Downloads/a", "Downloads/b"}));
        QCOMPARE(items[0].category, CleanupCategory::oldDownloads);
    }

    void largestFirstEqualSizesInFoundOrder()
    {
        // Two roots, several sizes repeated across them: the order of equal sizes must be root
        // order, then listing order, and the measuring pool must not disturb it.
        TempHome home;
        layout = CatalogueProfile::linuxDesktop;
        const QByteArray roots[] = {".cache/pip", "Library/Caches/pip"};
        for (int r = 0; r < 2; ++r) {
            // The formula gives the sizes 1, 3, 5, 2, 4 for i = 0 to 4 and then repeats. Each size
            // thus occurs 8 times in a root and 16 times over both, which leaves plenty of ties to
            // be put in order.
            for (int i = 0; i < 40; ++i)
                home.file(roots[r] + "/item" + QByteArray::number(i) + "/data", (i * 7) % 5 + 1);
        }
        const QList<ScanItem> items = DiskScanner::scanNow(access(), CleanupCategory::pipCache, 30);

        // The expected order is rebuilt from the file system, because the order in which a folder
        // lists its entries is not known in advance. Library/Caches/pip is walked first, although
        // its files were created last.
        QList<ScanItem> expected;
        for (const QByteArray& relative :
             {QByteArray("Library/Caches/pip"), QByteArray(".cache/pip")}) {
            std::vector<QByteArray> children;
            QVERIFY(machine.files.list(home.path(relative), children));
            // Only the path and the size are compared below, so the id and the other field given
            // as {} can stay at their defaults.
            for (const QByteArray& child : children)
                expected.append(ScanItem{{}, child, machine.files.treeSize(child), {}, true});
        }
        // The sort has to be stable: std::sort may swap entries of equal size, and the found order
        // is exactly what this test checks.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const ScanItem& a, const ScanItem& b) { return a.size > b.size; });
        QCOMPARE(items.size(), expected.size());
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i].path, expected[i].path);
            QCOMPARE(items[i].size, expected[i].size);
        }
    }

    void guardedChildrenNeverAppear()
    {
        TempHome home;
        home.file(".cache/node_modules/pkg/index.js", 100);
        // A longer name that merely begins with node_modules is withheld as well. The expected
        // list leaves it out just like node_modules itself.
        home.file(".cache/node_modules-cache/x", 100);
        home.file(".cache/.git/objects/o", 100);
        home.file(".cache/.env.production", 100);
        home.file(".cache/keep/x", 100);
        const QList<ScanItem> items =
            DiskScanner::scanNow(access(), CleanupCategory::userCaches, 30);
        // Each entry has the same 100 bytes, so only the names can explain why keep is the one
        // left.
        QCOMPARE(relativePaths(items, home), QList<QByteArray>{".cache/keep"});
    }

    void linksAmongChildrenAreNotListedLinkedRootsAre()
    {
        TempHome home;
        // Both links below point at this blob or its folder. If a link among the children were
        // followed, 5000 bytes from outside the cache folder would be offered for removal.
        home.file("elsewhere/huge/blob", 5000);
        home.file("Library/Caches/real/f", 10);
        ::symlink(home.path("elsewhere/huge").constData(),
                  home.path("Library/Caches/link").constData());
        ::symlink(home.path("elsewhere/huge/blob").constData(),
                  home.path("Library/Caches/file-link").constData());
        home.file("moved-ollama/manifests/registry.ollama.ai/library/m/latest", 4000);
        // The parent has to exist first, since symlink does not create folders and its result is
        // not checked here.
        home.folder(".ollama");
        ::symlink(home.path("moved-ollama").constData(), home.path(".ollama/models").constData());

        QCOMPARE(
            relativePaths(DiskScanner::scanNow(access(), CleanupCategory::userCaches, 30), home),
            QList<QByteArray>{"Library/Caches/real"});
        const QList<ScanItem> models =
            DiskScanner::scanNow(access(), CleanupCategory::ollamaModels, 30);
        // A root that is itself a link is followed, as with models moved to another disk, and the
        // items keep the spelling through .ollama/models instead of that of the target.
        QCOMPARE(relativePaths(models, home),
                 QList<QByteArray>{".ollama/models/manifests/registry.ollama.ai/library/m/latest"});
        QCOMPARE(models[0].size, 4000);
    }

    void undecodableNamesAreFoundAsRawBytes()
    {
        TempHome home;
        // The bytes ff and fe never occur in valid UTF-8, and a newline is legal in a Linux file
        // name. Turning the path into a QString and back would lose the two bytes, so it has to
        // stay a QByteArray throughout. The hyphen also ends the hex escape, which would otherwise
        // swallow the letters "cac".
        const QByteArray name = "\xff\xfe-cache\nline";
        home.file(".cache/" + name + "/f", 33);
        const QList<ScanItem> items =
            DiskScanner::scanNow(access(), CleanupCategory::userCaches, 30);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].path, home.path(".cache/" + name));
        QCOMPARE(items[0].size, 33);
    }

    // A folder the user cannot open (left root-owned by a command run with sudo) is named, and
    // the rest of the category is still scanned; a folder that is simply absent is not named.
    // Wherever it lies: a root, an item, deep inside an item (the rest of the item is still
    // offered), or on the way to a sandbox's cache.
    void namesTheFoldersItCannotOpen_data()
    {
        // QFETCH declares a variable named after the column. The column is called categoryNumber
        // so that the test can use category for the enum value.
        QTest::addColumn<int>("categoryNumber");
        QTest::addColumn<QByteArray>("locked"); // "" for none
        QTest::addColumn<QList<QByteArray>>("unreadable");
        QTest::addColumn<QList<QByteArray>>("items");
        const int caches = int(CleanupCategory::userCaches);
        const int sandboxes = int(CleanupCategory::appContainerCaches);
        // .npm/_cacache is itself a root of the user caches on Linux, so locking it takes away all
        // of its items while .cache is scanned as usual.
        QTest::newRow("npm cache left by sudo")
            << caches << QByteArray(".npm/_cacache") << QList<QByteArray>{".npm/_cacache"}
            << QList<QByteArray>{".cache/thumbnails"};
        QTest::newRow("the whole cache folder")
            << caches << QByteArray(".cache") << QList<QByteArray>{".cache"}
            << QList<QByteArray>{".npm/_cacache/index-v5"};
        QTest::newRow("an item") << caches << QByteArray(".npm/_cacache/index-v5")
                                 << QList<QByteArray>{".npm/_cacache/index-v5"}
                                 << QList<QByteArray>{".cache/thumbnails"};
        // The folder that cannot be read is named by its own path, not by the item's, and the item
        // around it is still offered.
        QTest::newRow("deep inside an item")
            << caches << QByteArray(".cache/thumbnails/large/cached")
            << QList<QByteArray>{".cache/thumbnails/large/cached"}
            << QList<QByteArray>{".cache/thumbnails", ".npm/_cacache/index-v5"};
        QTest::newRow("everything readable")
            << caches << QByteArray() << QList<QByteArray>{}
            << QList<QByteArray>{".cache/thumbnails", ".npm/_cacache/index-v5"};
        QTest::newRow("a snap") << sandboxes << QByteArray("snap/firefox")
                                << QList<QByteArray>{"snap/firefox"}
                                << QList<QByteArray>{".var/app/org.gimp.GIMP/cache"};
        // Locking common hides only the cache in it. The revision folder beside it is reached on
        // its own and still yields its item.
        QTest::newRow("a snap's shared folder")
            << sandboxes << QByteArray("snap/firefox/common")
            << QList<QByteArray>{"snap/firefox/common"}
            << QList<QByteArray>{".var/app/org.gimp.GIMP/cache", "snap/firefox/4259/.cache"};
        QTest::newRow("a flatpak")
            << sandboxes << QByteArray(".var/app/org.gimp.GIMP")
            << QList<QByteArray>{".var/app/org.gimp.GIMP"}
            << QList<QByteArray>{"snap/firefox/4259/.cache", "snap/firefox/common/.cache"};
        QTest::newRow("all flatpaks")
            << sandboxes << QByteArray(".var/app") << QList<QByteArray>{".var/app"}
            << QList<QByteArray>{"snap/firefox/4259/.cache", "snap/firefox/common/.cache"};
    }
    void namesTheFoldersItCannotOpen()
    {
        QFETCH(int, categoryNumber);
        const auto category = CleanupCategory(categoryNumber);
        QFETCH(QByteArray, locked);
        QFETCH(QList<QByteArray>, unreadable);
        QFETCH(QList<QByteArray>, items);
        TempHome home;
        layout = CatalogueProfile::linuxDesktop;
        home.file(".cache/thumbnails/t.png", 50);
        home.file(".cache/thumbnails/large/cached/big.png", 5000);
        home.file(".npm/_cacache/index-v5/00/entry", 70);
        home.file(".var/app/org.gimp.GIMP/cache/fontconfig/f", 8);
        home.file("snap/firefox/common/.cache/x", 5);
        home.file("snap/firefox/4259/.cache/y", 6);
        // Optional, because one row locks nothing. It is declared after home and therefore
        // destroyed before it, and it stays in force for both scans below.
        std::optional<Unreadable> lock;
        if (!locked.isEmpty())
            lock.emplace(home.root, home.path(locked));
        // The leftover entry shows that scanNow replaces the content of the list instead of adding
        // to it, also when there is nothing to report.
        QList<QByteArray> found{"not cleared"};
        const QList<ScanItem> scannedItems = DiskScanner::scanNow(access(), category, 30, &found);
        QList<QByteArray> expected;
        for (const QByteArray& rel : unreadable)
            expected.append(home.path(rel));
        QCOMPARE(found, expected);
        QCOMPARE(sortedPaths(scannedItems, home), items);
        if (locked.endsWith("large/cached")) {
            // What could be read is offered, and only that.
            const auto thumbnails =
                std::find_if(scannedItems.begin(), scannedItems.end(), [&](const ScanItem& item) {
                    return item.path == home.path(".cache/thumbnails");
                });
            // Only t.png with its 50 bytes counts, not the 5000 of big.png in the locked folder.
            // Dereferencing the iterator is fine here, because the comparison of the items above
            // ends the test if the thumbnails are missing.
            QCOMPARE(thumbnails->size, 50);
        }

        DiskScanner scanner(access());
        // The same scan through the worker must report the same folders and items. result() waits
        // until the scan is done.
        const ScanOutcome outcome = scanner.scan(category, 30).result();
        QCOMPARE(outcome.unreadable, expected);
        QCOMPARE(sortedPaths(outcome.items, home), items);
    }

    void scansRunOnTheWorkerOneAtATime()
    {
        TempHome home;
        home.file("Library/Logs/a", 3);
        // A log written just now would be held back under the Linux profile, so it is dated back
        // before the scan.
        home.age("Library/Logs/a");
        home.file(".cache/b", 4);
        DiskScanner scanner(access());
        // Both scans are requested before either result is awaited, so each future must deliver
        // its own category's items even when the two are pending together.
        QFuture<ScanOutcome> logs = scanner.scan(CleanupCategory::logs, 30);
        QFuture<ScanOutcome> caches = scanner.scan(CleanupCategory::userCaches, 30);
        QCOMPARE(relativePaths(logs.result().items, home), QList<QByteArray>{"Library/Logs/a"});
        QCOMPARE(relativePaths(caches.result().items, home), QList<QByteArray>{".cache/b"});
    }
    // A relocated cache, config, state or download folder that would make the user's own
    // folders a cache is ignored for its default. Each row relocates one folder; the scan must
    // offer exactly what it would offer without the relocation.
    void unsafeRelocationsFallBackToTheDefault_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value"); // "~" for the home
        QTest::addColumn<int>("category");
        QTest::addColumn<QList<QByteArray>>("listed");
        const int caches = int(CleanupCategory::userCaches);
        const QList<QByteArray> ownCaches{".cache/thumbnails"};
        QTest::newRow("cache is the home")
            << QByteArray("XDG_CACHE_HOME") << QByteArray("~") << caches << ownCaches;
        QTest::newRow("cache is the root folder")
            << QByteArray("XDG_CACHE_HOME") << QByteArray("/") << caches << ownCaches;
        // Once the tilde is replaced, the value is the home's path followed by "/..", which has to
        // be resolved before it can be recognised as a folder above the home.
        QTest::newRow("cache is above the home")
            << QByteArray("XDG_CACHE_HOME") << QByteArray("~/..") << caches << ownCaches;
        QTest::newRow("cache is Documents")
            << QByteArray("XDG_CACHE_HOME") << QByteArray("~/Documents") << caches << ownCaches;
        // media has no special name. It is refused because the user's pictures folder, set to
        // media/pics in user-dirs.dirs below, lies inside it.
        QTest::newRow("cache holds the pictures folder")
            << QByteArray("XDG_CACHE_HOME") << QByteArray("~/media") << caches << ownCaches;
        // The name says nothing about the home. Only following the link reveals where it leads.
        QTest::newRow("cache is a link to the home")
            << QByteArray("XDG_CACHE_HOME") << QByteArray("~/cache-link") << caches << ownCaches;
        QTest::newRow("downloads are the home")
            << QByteArray("XDG_DOWNLOAD_DIR") << QByteArray("~")
            << int(CleanupCategory::oldDownloads) << QList<QByteArray>{"Downloads/old.iso"};
        QTest::newRow("downloads are Music")
            << QByteArray("XDG_DOWNLOAD_DIR") << QByteArray("~/Music")
            << int(CleanupCategory::oldDownloads) << QList<QByteArray>{"Downloads/old.iso"};
        // The control for the rows above: if the variable were simply ignored, they would all
        // pass, but this one would fail.
        QTest::newRow("a safe relocation is followed")
            << QByteArray("XDG_CACHE_HOME") << QByteArray("~/elsewhere/cache") << caches
            << QList<QByteArray>{"elsewhere/cache/fonts"};
    }
    void unsafeRelocationsFallBackToTheDefault()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(int, category);
        QFETCH(QList<QByteArray>, listed);
        TempHome home;
        layout = CatalogueProfile::linuxDesktop;
        fillHome(home);
        home.file("Downloads/old.iso", 10);
        home.file("elsewhere/cache/fonts/f", 10);
        QCOMPARE(::symlink(home.root.constData(), home.path("cache-link").constData()), 0);
        // 90 days back is three times the limit of 30, so age does not hold back any of the
        // entries dated below.
        const std::int64_t longAgo = QDateTime::currentMSecsSinceEpoch() - 90LL * 86'400'000;
        // The personal files and folders are made old on purpose. If the home or Music were
        // accepted as the download folder, they would be offered and the row would fail, instead
        // of passing because they are too young.
        for (const char* old : {"Downloads/old.iso", "Pictures/holiday.jpg", "Music/song.ogg",
                                "Documents", "Pictures", "Music", ".ssh", "media"})
            TempHome::setModified(home.path(old), longAgo);
        // Dropping the tilde leaves the rest of the path: "~/Music" becomes the root followed by
        // "/Music", and a bare "~" becomes the root itself.
        if (value.startsWith('~'))
            value = home.root + value.mid(1);
        // The pictures folder lives in ~/media/pics.
        QByteArray userDirs = "XDG_PICTURES_DIR=\"$HOME/media/pics\"\n";
        // The download folder is set in user-dirs.dirs, the cache folder through the environment,
        // so the name of the variable decides where the value goes.
        if (variable.startsWith("XDG_DOWNLOAD"))
            userDirs += variable + "=\"" + value + "\"\n";
        else
            qputenv(variable.constData(), value);
        // Creates the empty file together with its .config folder, because QFile::open does not
        // create missing folders.
        home.file(".config/user-dirs.dirs", 0);
        QFile dirs(QFile::decodeName(home.path(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write(userDirs);
        // Closing writes out what is still buffered. The scan opens the file separately and could
        // otherwise find it empty.
        dirs.close();

        QCOMPARE(scanned(access(), CleanupCategory(category), home), listed);
    }

    // The guard judges what an item holds and where it really lies: an item holding a
    // repository, a dependency folder, a key or a secret folder is not offered, nor is anything
    // reached through a root that is a link into a work folder.
    void itemsHoldingProtectedThingsAreNotOffered()
    {
        TempHome home;
        // The item would be .cache/tool, with the repository three levels further down, so looking
        // at the names of the root's children is not enough.
        home.file(".cache/tool/checkouts/lib/.git/HEAD", 40);
        home.file(".cache/deps/pkg/node_modules/a/index.js", 40);
        home.file(".cache/backup/keys/id_rsa.pub", 40);
        home.file(".cache/vault/.password-store/mail.gpg", 40);
        home.file(".cache/plain/data.bin", 40);
        // Deeper than the walk keeps folders open, and in the last of many folders.
        QByteArray deep = ".cache/deep";
        for (int i = 0; i < 60; ++i)
            deep += "/level";
        home.file(deep + "/.gnupg/trustdb.gpg", 1);
        for (int i = 0; i < 50; ++i)
            home.file(".cache/wide/f" + QByteArray::number(i) + "/x", 10);
        // Here .git is a file, as git itself uses in worktrees and submodules, and it guards its
        // surroundings just like a folder of that name.
        home.file(".cache/wide/zz/.git", 1);
        QCOMPARE(scanned(access(), CleanupCategory::userCaches, home),
                 QList<QByteArray>{".cache/plain"});

        home.file("Documents/Projects/old-app/main.c", 40);
        // 90 days old and not empty, so this folder would be offered as an old download if the
        // root were judged by its name instead of by where the link leads.
        TempHome::setModified(home.path("Documents/Projects/old-app"),
                              QDateTime::currentMSecsSinceEpoch() - 90LL * 86'400'000);
        QCOMPARE(::symlink("Documents/Projects", home.path("Downloads").constData()), 0);
        QVERIFY(DiskScanner::scanNow(access(), CleanupCategory::oldDownloads, 30).isEmpty());
    }

    // A trash can is never an item of another category, nor measured inside one; what lies in
    // the Trash belongs to the Trash category only.
    void trashCansAreLeftOutOfOtherCategories()
    {
        TempHome home;
        home.file(".cache/box/own", 10);
        // The can lies inside an item that is offered. Its 3000 bytes must not be added, so box is
        // measured at 10 and not at 3010.
        home.file(".cache/box/.Trash-" + uid() + "/files/moved.bin", 3000);
        home.file(".cache/.Trash-" + uid() + "/files/moved.bin", 3000);
        home.file(".cache/.Trash/" + uid() + "/files/moved.bin", 3000);
        const QList<ScanItem> items =
            DiskScanner::scanNow(access(), CleanupCategory::userCaches, 30);
        QCOMPARE(relativePaths(items, home), QList<QByteArray>{".cache/box"});
        QCOMPARE(items[0].size, 10);

        // Downloads set to the Trash itself: what is there is not an old download.
        home.file(".local/share/Trash/files/old.iso", 70);
        // Old enough for the downloads category, so it is the place in the Trash that keeps the
        // file out and not its age.
        TempHome::setModified(home.path(".local/share/Trash/files/old.iso"),
                              QDateTime::currentMSecsSinceEpoch() - 90LL * 86'400'000);
        home.file(".config/user-dirs.dirs", 0);
        QFile dirs(QFile::decodeName(home.path(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/.local/share/Trash/files\"\n");
        dirs.close();
        QVERIFY(DiskScanner::scanNow(access(), CleanupCategory::oldDownloads, 30).isEmpty());
        // Removes the download setting again, so that the scans below differ from a default home
        // only by the relocated data folder.
        QFile::remove(QFile::decodeName(home.path(".config/user-dirs.dirs")));

        // A data folder inside the cache: the folder holding it holds the keyrings folder too.
        qputenv("XDG_DATA_HOME", home.path(".cache/data"));
        home.file(".cache/data/Trash/files/big.iso", 5000);
        QCOMPARE(scanned(access(), CleanupCategory::userCaches, home),
                 QList<QByteArray>{".cache/box"});
        // The Trash moves along with the data folder, so old.iso under .local/share is no longer
        // listed. Nor are the cans planted in .cache: a can there is listed when .cache is a mount
        // of its own, as in mountsInsideTheHome.
        QCOMPARE(scanned(access(), CleanupCategory::trash, home),
                 QList<QByteArray>{".cache/data/Trash/files/big.iso"});
    }

    // Emptying the Trash takes everything in it: empty files and folders are items there (and
    // only there).
    void emptyEntriesAreTrashItems()
    {
        TempHome home;
        home.file(".local/share/Trash/files/empty.txt", 0);
        home.folder(".local/share/Trash/files/empty-folder");
        home.file(".local/share/Trash/files/full.bin", 5);
        // Trashed folders that happen to be called files and info.
        home.file(".local/share/Trash/files/files/a", 2);
        home.file(".local/share/Trash/files/info/b", 1);
        // The same kind of file outside the Trash, to show that the exception for empty entries
        // ends there.
        home.file(".cache/empty.txt", 0);
        // Entries called files and info are ordinary items one level down: just the outer pair of
        // that name belongs to the can's structure. In byte order "-" comes before ".", hence
        // empty-folder before empty.txt.
        QCOMPARE(scanned(access(), CleanupCategory::trash, home),
                 (QList<QByteArray>{
                     ".local/share/Trash/files/empty-folder", ".local/share/Trash/files/empty.txt",
                     ".local/share/Trash/files/files", ".local/share/Trash/files/full.bin",
                     ".local/share/Trash/files/info"}));
        QVERIFY(DiskScanner::scanNow(access(), CleanupCategory::userCaches, 30).isEmpty());
    }

    // A trashed entry says where it came from and when, as its own info file says; one
    // without a usable info file says nothing.
    void trashedItemsSayWhereTheyCameFrom()
    {
        TempHome home;
        // The name in the Trash differs from the original one, report.pdf, as happens when names
        // collide. The origin therefore has to be read from the info file and cannot be derived
        // from this name.
        home.file(".local/share/Trash/files/report.2.pdf", 5);
        home.file(".local/share/Trash/files/stray", 3);
        home.folder(".local/share/Trash/info");
        // The info file is found by adding .trashinfo to the full name of the entry, its own
        // extension included.
        QFile info(QFile::decodeName(home.path(".local/share/Trash/info/report.2.pdf.trashinfo")));
        QVERIFY(info.open(QIODevice::WriteOnly));
        info.write("[Trash Info]\nPath=" + home.path("Documents/report.pdf") +
                   "\nDeletionDate=2026-12-03T15:00:00\n");
        info.close();
        const QList<ScanItem> items = DiskScanner::scanNow(access(), CleanupCategory::trash, 30);
        QCOMPARE(items.size(), 2);
        // The report comes first because its 5 bytes outweigh the 3 of the stray file.
        QCOMPARE(items[0].name(), QByteArray("report.2.pdf"));
        QCOMPARE(items[0].origin(), home.path("Documents/report.pdf"));
        // DeletionDate carries no time zone and is read as local time, which is also what this
        // QDateTime constructor assumes.
        QCOMPARE(items[0].trashedAt(), QDateTime(QDate(2026, 12, 3), QTime(15, 0)));
        QCOMPARE(items[1].origin(), QByteArray());
        QVERIFY(!items[1].trashedAt().isValid());
    }

    // Two roots that are one folder (one reached through a link) list each entry once, under
    // the spelling without the link; a root that is a whole trash can is listed by its files.
    void aFolderReachedTwiceIsListedOnce_data()
    {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("category");
        QTest::addColumn<QList<QByteArray>>("listed");
        // Both paths are roots of the Trash category, so without a check for the same folder the
        // report would be listed twice.
        QTest::newRow("~/.Trash is the files folder of the home trash")
            << QByteArray(".Trash") << QByteArray(".local/share/Trash/files")
            << int(CleanupCategory::trash)
            << QList<QByteArray>{".local/share/Trash/files/report.pdf"};
        // Here the link leads one level higher, to the folder holding files and info. Listing it
        // directly would offer these two as items, so the scan has to go on into files.
        QTest::newRow("~/.Trash is the home trash can")
            << QByteArray(".Trash") << QByteArray(".local/share/Trash")
            << int(CleanupCategory::trash)
            << QList<QByteArray>{".local/share/Trash/files/report.pdf"};
        QTest::newRow("the pip cache under two names")
            << QByteArray("Library/Caches/pip") << QByteArray(".cache/pip")
            << int(CleanupCategory::pipCache) << QList<QByteArray>{".cache/pip/wheels"};
    }
    void aFolderReachedTwiceIsListedOnce()
    {
        QFETCH(QByteArray, link);
        QFETCH(QByteArray, target);
        QFETCH(int, category);
        QFETCH(QList<QByteArray>, listed);
        TempHome home;
        home.file(".local/share/Trash/files/report.pdf", 30);
        home.file(".local/share/Trash/info/report.pdf.trashinfo", 30);
        home.file(".cache/pip/wheels/w.whl", 20);
        // Creates the folder the link goes into. For "Library/Caches/pip" that is
        // "Library/Caches/"; for ".Trash" lastIndexOf gives -1, so left(0) is empty and stands for
        // the home itself.
        home.folder(link.left(link.lastIndexOf('/') + 1));
        QCOMPARE(::symlink(home.path(target).constData(), home.path(link).constData()), 0);
        QCOMPARE(scanned(access(), CleanupCategory(category), home), listed);
    }

    // An entry met in two roots (a file hard-linked into both) is offered once, under the name
    // found first; the others keep their order.
    void anEntryMetTwiceIsOfferedWhereFoundFirst()
    {
        TempHome home;
        layout = CatalogueProfile::linuxDesktop;
        home.file("Library/Caches/pip/a", 10);
        home.file(".cache/pip/b", 10);
        home.file("Library/Caches/pip/c", 10);
        home.file(".cache/pip/d", 10);
        // A hard link gives one file two equal names, with nothing to mark either as the original.
        // The two can be matched only by the identity of the file, not by resolving the path.
        QCOMPARE(::link(home.path(".cache/pip/b").constData(),
                        home.path("Library/Caches/pip/b").constData()),
                 0);
        // The roots in the order they are walked; within a folder, the file system's order.
        QList<QByteArray> expected;
        bool linkMet = false;
        for (const QByteArray& root :
             {QByteArray("Library/Caches/pip"), QByteArray(".cache/pip")}) {
            std::vector<QByteArray> children;
            QVERIFY(machine.files.list(home.path(root), children));
            for (const QByteArray& child : children) {
                // std::exchange returns the old value and sets the flag: the first b sees false
                // and is kept, the second sees true and is skipped. The flag changes only for b,
                // since && stops early for other names.
                if (child.endsWith("/b") && std::exchange(linkMet, true))
                    continue;
                expected.append(child.mid(home.root.size() + 1));
            }
        }
        // Five names lead to four files. All have 10 bytes, so sorting by size leaves the found
        // order untouched.
        QCOMPARE(expected.size(), 4);
        QCOMPARE(relativePaths(DiskScanner::scanNow(access(), CleanupCategory::pipCache, 30), home),
                 expected);
    }

    // Mounts, in a private mount view: a mount point is never an item, an item's walk stays on
    // its own file system (a bind mount included), a cache folder on its own file system keeps
    // its trash can to the Trash category, and the Trash lists the cans of every file system
    // mounted below the home.
    void mountsInsideTheHome()
    {
        // Has to come before the first mount, so that the mounts made below stay inside the
        // private view.
        PRIVATE_MOUNT_VIEW();
        TempHome home;
        // Each mount is made before files are planted below it, because a mount hides whatever its
        // folder held before.
        QVERIFY(MountView::mountTmpfs(home.path(".cache")));
        home.file(".cache/app/data", 10);
        // This mount lies inside the item app. The 4000 bytes put there must not count, which
        // leaves app at 10.
        QVERIFY(MountView::mountTmpfs(home.path(".cache/app/remote")));
        home.file(".cache/app/remote/huge", 4000);
        home.file(".cache/.Trash-" + uid() + "/files/moved-earlier.bin", 30);
        home.file(".cache/.Trash-" + uid() + "/info/moved-earlier.bin.trashinfo", 30);
        // A direct child of the cache folder that is a mount point: it holds 20 bytes, yet it must
        // not be offered.
        QVERIFY(MountView::mountTmpfs(home.path(".cache/mounted")));
        home.file(".cache/mounted/inner", 20);
        // A bind mount of the same file system: only the mount table tells it apart.
        home.file(".cache/holder/own/file", 700);
        // Both folders have the same device number, so comparing that with the parent's does not
        // reveal the mount. If it were missed, holder would come to 1400 bytes instead of 700.
        QVERIFY(MountView::bind(home.path(".cache/holder/own"), home.path(".cache/holder/view")));
        // Volume is an ordinary folder of the home and not a mount, so the can in it is not
        // listed. Volume2 below is mounted, and its can is.
        home.file("Volume/.Trash/" + uid() + "/files/on-a-disk.bin", 40);
        QVERIFY(MountView::mountTmpfs(home.path("Volume2")));
        home.file("Volume2/.Trash-" + uid() + "/files/on-another-disk", 50);

        const QList<ScanItem> caches =
            DiskScanner::scanNow(access(), CleanupCategory::userCaches, 30);
        QCOMPARE(sortedPaths(caches, home), (QList<QByteArray>{".cache/app", ".cache/holder"}));
        // Two items are left, app and holder, so a name other than app stands for holder and its
        // 700 bytes.
        for (const ScanItem& item : caches)
            QCOMPARE(item.size, item.name() == "app" ? 10 : 700);
        QCOMPARE(scanned(access(), CleanupCategory::trash, home),
                 (QList<QByteArray>{".cache/.Trash-" + uid() + "/files/moved-earlier.bin",
                                    "Volume2/.Trash-" + uid() + "/files/on-another-disk"}));
    }
};

// The include after this line brings in the code that moc generates for Q_OBJECT. It is needed
// because the class is defined in a source file and not in a header, and it must come after the
// class, whose full definition it uses.
DUSTORIA_GUILESS_TEST(TestDiskScanner)
#include "tst_diskscanner.moc"
