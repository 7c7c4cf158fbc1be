/*
 * Checks the catalogue of cleanup categories: titles, groups, hints, item names and, above all,
 * the folders a category yields under the macOS and the Linux profile. Tests that compare folders
 * create a TempHome first and build the expected absolute paths from it. Tool and XDG settings
 * reach the catalogue through environment variables, which a test sets after the TempHome exists
 * and before it asks for roots. The tables carry enum values as int and write ~ for the home,
 * which a local lambda expands. Positions in a root list are part of what is checked, so
 * reordering or inserting roots breaks these tests.
 */
#include "CleanupCategory.h"
#include "LinuxFileSystem.h"
#include "ScanItem.h"
#include "TempHome.h"
#include "TestSuite.h"

#include <QtTest>

class TestCatalogue : public QObject {
    Q_OBJECT

    const host::LinuxFileSystem fs;

private slots:
    // The misses each differ from a real title in one way: by case, by a missing first word, or by
    // having no text at all. Matching must therefore be exact, with no trimming to the last word
    // and no case folding.
    void titlesRoundTripExactly_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("expected"); // -1: no category
        QTest::newRow("logs") << "User Logs" << int(CleanupCategory::logs);
        QTest::newRow("lower case") << "user logs" << -1;
        QTest::newRow("last word") << "Logs" << -1;
        QTest::newRow("trash") << "Trash" << int(CleanupCategory::trash);
        QTest::newRow("jetbrains") << "JetBrains Caches" << int(CleanupCategory::jetbrainsCaches);
        QTest::newRow("empty") << "" << -1;
    }
    void titlesRoundTripExactly()
    {
        QFETCH(QString, title);
        QFETCH(int, expected);
        const auto c = Catalogue::fromTitle(title);
        // An empty result is folded into -1 so that one int column covers hits and misses: "User
        // Logs" gives int(CleanupCategory::logs), while "Logs" finds nothing and gives -1.
        QCOMPARE(c ? int(*c) : -1, expected);
    }

    // Going from category to title and back fails as soon as two categories share a title, because
    // fromTitle can give back just one of them.
    void everyTitleIsItsOwnIdentity()
    {
        for (CleanupCategory c : Catalogue::allCases())
            QCOMPARE(Catalogue::fromTitle(Catalogue::title(c)), c);
    }

    void groupsSplitSevenAndSix()
    {
        const auto maintenance = Catalogue::categories(CategoryGroup::maintenance);
        const auto developer = Catalogue::categories(CategoryGroup::developer);
        // Seven and six make the thirteen categories that the macOS profile shows. The last of one
        // group and the first of the other pin the order as well as the split.
        QCOMPARE(maintenance.size(), 7);
        QCOMPARE(developer.size(), 6);
        QCOMPARE(maintenance.last(), CleanupCategory::oldDownloads);
        QCOMPARE(developer.first(), CleanupCategory::cocoapodsCache);
        QCOMPARE(Catalogue::groupTitle(CategoryGroup::maintenance), QStringLiteral("MAINTENANCE"));
        QCOMPARE(Catalogue::groupTitle(CategoryGroup::developer), QStringLiteral("DEVELOPER"));
    }

    void hintsKeepTheirDashes()
    {
        // The dashes are given as code points, 0x2013 for the en dash and 0x2014 for the em dash,
        // so a plain hyphen slipping into a hint fails even though it looks much the same on
        // screen.
        QVERIFY(Catalogue::hint(fs, CleanupCategory::ollamaModels).contains(QChar(0x2013)));
        QVERIFY(Catalogue::hint(fs, CleanupCategory::derivedData, CatalogueProfile::macOS)
                    .contains(QChar(0x2014)));
    }

    // Linux shows neither Xcode category anywhere; macOS shows all thirteen. Titles stay
    // identities either way.
    void linuxHidesTheCategoriesItHasNoPlaceFor()
    {
        TempHome home;
        const QList<CleanupCategory> linux = Catalogue::shown(CatalogueProfile::linuxDesktop);
        // Thirteen less the two Xcode categories. Both belong to the maintenance group, which is
        // why that group shrinks from seven to the five listed below while the developer group
        // keeps its six.
        QCOMPARE(linux.size(), 11);
        QVERIFY(!linux.contains(CleanupCategory::derivedData));
        QVERIFY(!linux.contains(CleanupCategory::simulatorCaches));
        QCOMPARE(Catalogue::shown(CategoryGroup::maintenance, CatalogueProfile::linuxDesktop),
                 (QList<CleanupCategory>{CleanupCategory::userCaches,
                                         CleanupCategory::appContainerCaches, CleanupCategory::logs,
                                         CleanupCategory::trash, CleanupCategory::oldDownloads}));
        QCOMPARE(Catalogue::shown(CatalogueProfile::macOS).size(), 13);
        // A hidden category asked for directly must have no roots either, so code that does not go
        // through shown() still finds nothing to scan for it.
        QVERIFY(Catalogue::roots(fs, CleanupCategory::derivedData, CatalogueProfile::linuxDesktop)
                    .isEmpty());
        // fromTitle takes no profile, so the title of a category hidden on Linux still resolves
        // there.
        QCOMPARE(Catalogue::fromTitle("Xcode DerivedData"), CleanupCategory::derivedData);
    }

    // Hints say what this system scans: the sandboxes it looks in, the real download folder.
    void hintsAreTrueOnTheSystem()
    {
        TempHome home;
        const CatalogueProfile linux = CatalogueProfile::linuxDesktop;
        const QString containers = Catalogue::hint(fs, CleanupCategory::appContainerCaches, linux);
        QVERIFY(containers.contains("Flatpak") && containers.contains("Snap"));
        QVERIFY(!containers.contains("Library"));
        QVERIFY(Catalogue::hint(fs, CleanupCategory::appContainerCaches, CatalogueProfile::macOS)
                    .contains("~/Library/Containers"));
        // No user-dirs.dirs has been written by this test yet, so the hint falls back to
        // ~/Downloads.
        QCOMPARE(Catalogue::hint(fs, CleanupCategory::oldDownloads, linux),
                 "Files in ~/Downloads older than 30 days");
        // QFile does not create missing parent folders, so the empty file is laid down through the
        // TempHome first and then opened again for writing.
        home.file(".config/user-dirs.dirs", 0);
        QFile dirs(QFile::decodeName(home.path(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write(QStringLiteral("XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n").toUtf8());
        // Closing flushes QFile's buffer. Without it the next hint could read a file that is still
        // empty and name ~/Downloads again.
        dirs.close();
        // The same call as above must now give another answer, so the download folder may not be
        // remembered from the first call. The accented name also shows that the file is read as
        // UTF-8.
        QCOMPARE(Catalogue::hint(fs, CleanupCategory::oldDownloads, linux),
                 QStringLiteral("Files in ~/Téléchargements older than 30 days"));
        // Sweeps the categories shown on Linux, so a new one whose hint speaks of a macOS place
        // fails here, with the hint itself as the message.
        for (CleanupCategory c : Catalogue::shown(linux)) {
            const QString hint = Catalogue::hint(fs, c, linux);
            QVERIFY2(!hint.contains("Xcode") && !hint.contains("~/Library"), qPrintable(hint));
        }
    }

    // A tool's own folder setting moves its root, unless it names no place that may be cleaned.
    void toolsFolderSettingsAreFollowed_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("category");
        QTest::addColumn<QList<QByteArray>>("roots"); // linux roots, ~ for the home
        const int pods = int(CleanupCategory::cocoapodsCache);
        const int pip = int(CleanupCategory::pipCache);
        const int hf = int(CleanupCategory::huggingfaceCache);
        // An empty variable name marks the row that runs with no setting, which gives the default
        // that the next row replaces.
        QTest::newRow("CocoaPods default") << QByteArray() << QByteArray() << pods
                                           << QList<QByteArray>{"~/Library/Caches/CocoaPods"};
        // The value ends in a slash and the expected root does not: roots are compared as bytes,
        // so "~/pods/" has to come out as "~/pods".
        QTest::newRow("CP_CACHE_DIR") << QByteArray("CP_CACHE_DIR") << QByteArray("~/pods/") << pods
                                      << QList<QByteArray>{"~/pods"};
        // The setting takes the place of ~/.cache/pip, the second root. The Library folder stays
        // first whatever the variable says.
        QTest::newRow("PIP_CACHE_DIR")
            << QByteArray("PIP_CACHE_DIR") << QByteArray("~/pipcache") << pip
            << QList<QByteArray>{"~/Library/Caches/pip", "~/pipcache"};
        // This row and the three after it name places that must not become a cleaning root: the
        // home, the whole disk, a path that is not absolute and a personal folder. Each gives the
        // default second root again instead of dropping it.
        QTest::newRow("PIP_CACHE_DIR the home")
            << QByteArray("PIP_CACHE_DIR") << QByteArray("~") << pip
            << QList<QByteArray>{"~/Library/Caches/pip", "~/.cache/pip"};
        QTest::newRow("PIP_CACHE_DIR /")
            << QByteArray("PIP_CACHE_DIR") << QByteArray("/") << pip
            << QList<QByteArray>{"~/Library/Caches/pip", "~/.cache/pip"};
        QTest::newRow("PIP_CACHE_DIR relative")
            << QByteArray("PIP_CACHE_DIR") << QByteArray("pip") << pip
            << QList<QByteArray>{"~/Library/Caches/pip", "~/.cache/pip"};
        QTest::newRow("PIP_CACHE_DIR Documents")
            << QByteArray("PIP_CACHE_DIR") << QByteArray("~/Documents") << pip
            << QList<QByteArray>{"~/Library/Caches/pip", "~/.cache/pip"};
        QTest::newRow("HF_HOME") << QByteArray("HF_HOME") << QByteArray("~/hf") << hf
                                 << QList<QByteArray>{"~/hf", "~/Library/Caches/huggingface"};
        // HF_HOME replaces the first root, but a hub cache lying elsewhere is added after the two
        // defaults, since the default folder may still hold data of its own.
        QTest::newRow("HF_HUB_CACHE apart")
            << QByteArray("HF_HUB_CACHE") << QByteArray("~/hub") << hf
            << QList<QByteArray>{"~/.cache/huggingface", "~/Library/Caches/huggingface", "~/hub"};
        // This hub folder lies below ~/.cache/huggingface, which is already a root. Listing it too
        // would cover the same files twice, so the list stays at two.
        QTest::newRow("HF_HUB_CACHE inside")
            << QByteArray("HF_HUB_CACHE") << QByteArray("~/.cache/huggingface/hub") << hf
            << QList<QByteArray>{"~/.cache/huggingface", "~/Library/Caches/huggingface"};
        QTest::newRow("OLLAMA_MODELS")
            << QByteArray("OLLAMA_MODELS") << QByteArray("~/models")
            << int(CleanupCategory::ollamaModels) << QList<QByteArray>{"~/models"};
        // The setting names npm's whole folder, yet only _cacache below it becomes a root of this
        // category. It moves the third of eight roots and leaves the others alone.
        QTest::newRow("npm_config_cache: the cache and the logs")
            << QByteArray("npm_config_cache") << QByteArray("~/npm")
            << int(CleanupCategory::userCaches)
            << QList<QByteArray>{"~/Library/Caches", "~/.cache",
                                 "~/npm/_cacache",   "~/.yarn/cache",
                                 "~/.pnpm-store",    "~/.bun/install/cache",
                                 "~/.gradle/caches", "~/.local/share/pnpm/store"};
    }
    void toolsFolderSettingsAreFollowed()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(int, category);
        QFETCH(QList<QByteArray>, roots);
        TempHome home;
        home.folder("Documents");
        // "~/hf" becomes the home's path followed by "/hf", and "~" alone becomes the home itself
        // because mid(1) is then empty. "/" and "pip" pass through unchanged, which keeps the
        // relative row relative.
        const auto expand = [&](const QByteArray& p) {
            return p.startsWith('~') ? home.root + p.mid(1) : p;
        };
        // The default row has no variable to set, and an empty name is not valid for qputenv.
        if (!variable.isEmpty())
            qputenv(variable.constData(), expand(value));
        QList<QByteArray> expected;
        for (const QByteArray& r : roots)
            expected.append(expand(r));
        // Comparing whole lists checks order and length too, so a stray extra root fails as surely
        // as a wrong one.
        QCOMPARE(Catalogue::roots(fs, CleanupCategory(category), CatalogueProfile::linuxDesktop),
                 expected);
        // One npm setting feeds two categories. Its logs go to User Logs, where only their
        // presence is checked, not their position.
        if (variable == "npm_config_cache")
            QVERIFY(Catalogue::roots(fs, CleanupCategory::logs, CatalogueProfile::linuxDesktop)
                        .contains(expand("~/npm/_logs")));
    }

    void itemNamesSaySomething_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("name");
        const int apps = int(CleanupCategory::appContainerCaches);
        const int models = int(CleanupCategory::ollamaModels);
        // The last part of the path would be "cache" for every Flatpak app, so the name is taken
        // from the folder below .var/app.
        QTest::newRow("flatpak") << apps << QByteArray("/h/.var/app/org.gimp.GIMP/cache")
                                 << "org.gimp.GIMP";
        QTest::newRow("snap common")
            << apps << QByteArray("/h/snap/firefox/common/.cache") << "firefox";
        // A snap has one cache per revision besides the common one. Adding the number keeps
        // several lines of the same snap apart.
        QTest::newRow("snap revision")
            << apps << QByteArray("/h/snap/firefox/4259/.cache") << "firefox (revision 4259)";
        QTest::newRow("mac container child")
            << apps << QByteArray("/h/Library/Containers/com.a/Data/Library/Caches/one") << "one";
        // The default registry and its "library" folder are dropped and the last part becomes the
        // tag: library/llama3/latest reads "llama3:latest". The next two rows keep whatever part
        // is not a default, first the user and then the registry's host.
        QTest::newRow("library model")
            << models
            << QByteArray("/h/.ollama/models/manifests/registry.ollama.ai/library/llama3/latest")
            << "llama3:latest";
        QTest::newRow("user model")
            << models << QByteArray("/h/.ollama/models/manifests/registry.ollama.ai/me/tiny/q4")
            << "me/tiny:q4";
        QTest::newRow("other registry")
            << models << QByteArray("/m/manifests/hf.co/org/repo/Q8") << "hf.co/org/repo:Q8";
        // Without a manifests folder in the path there is no model name to build, so the last part
        // of the path is used.
        QTest::newRow("not under manifests")
            << models << QByteArray("/h/.ollama/models/blobs") << "blobs";
        // The path looks like a Flatpak cache, but the category is another one: the special names
        // depend on the category as well as on the path.
        QTest::newRow("a cache named cache elsewhere")
            << int(CleanupCategory::userCaches) << QByteArray("/h/.var/app/x/cache") << "cache";
    }
    void itemNamesSaySomething()
    {
        QFETCH(int, category);
        QFETCH(QByteArray, path);
        QFETCH(QString, name);
        // These paths are invented and no file system is handed over, so the name has to come from
        // the text of the path alone.
        QCOMPARE(Catalogue::itemName(CleanupCategory(category), path), name);
    }

    void macProfileIsTheTableLetterForLetter()
    {
        TempHome home;
        const auto userCaches =
            Catalogue::roots(fs, CleanupCategory::userCaches, CatalogueProfile::macOS);
        // One fewer than under the Linux profile, which ends with the pnpm store where this list
        // ends with Gradle's caches.
        QCOMPARE(userCaches.size(), 7);
        QCOMPARE(userCaches.first(), home.path("Library/Caches"));
        QCOMPARE(userCaches.last(), home.path(".gradle/caches"));
        QCOMPARE(Catalogue::roots(fs, CleanupCategory::appContainerCaches, CatalogueProfile::macOS),
                 QList<QByteArray>{home.path("Library/Containers")});
        QCOMPARE(
            Catalogue::roots(fs, CleanupCategory::vsCodeStorage, CatalogueProfile::macOS).last(),
            home.path("Library/Application Support/Code/logs"));
    }

    void linuxProfileAppendsItsRoots()
    {
        TempHome home;
        const auto trash =
            Catalogue::roots(fs, CleanupCategory::trash, CatalogueProfile::linuxDesktop);
        // The Linux trash folder comes after ~/.Trash, at index 1. The row on XDG_DATA_HOME
        // further down relies on that position.
        QCOMPARE(trash,
                 (QList<QByteArray>{home.path(".Trash"), home.path(".local/share/Trash/files")}));
        const auto caches =
            Catalogue::roots(fs, CleanupCategory::userCaches, CatalogueProfile::linuxDesktop);
        QCOMPARE(caches.size(), 8);
        QCOMPARE(caches.last(), home.path(".local/share/pnpm/store"));
        QCOMPARE(
            Catalogue::roots(fs, CleanupCategory::vsCodeStorage, CatalogueProfile::linuxDesktop)
                .size(),
            10);
    }

    void linuxProfileFollowsXdgVariables()
    {
        TempHome home;
        qputenv("XDG_CACHE_HOME", home.path("xc"));
        qputenv("XDG_DATA_HOME", home.path("xd"));
        // A relative XDG value has to be ignored, so the configuration root checked below is still
        // under ~/.config.
        qputenv("XDG_CONFIG_HOME", "relative/ignored");
        const auto caches =
            Catalogue::roots(fs, CleanupCategory::userCaches, CatalogueProfile::linuxDesktop);
        // Index 1 is the place of ~/.cache when nothing is set; index 0 stays with Library/Caches.
        // Relocating changes a root in place and does not add one.
        QCOMPARE(caches[1], home.path("xc"));
        QCOMPARE(caches.last(), home.path("xd/pnpm/store"));
        QCOMPARE(Catalogue::roots(fs, CleanupCategory::pipCache, CatalogueProfile::linuxDesktop)[1],
                 home.path("xc/pip"));
        QCOMPARE(
            Catalogue::roots(fs, CleanupCategory::vsCodeStorage, CatalogueProfile::linuxDesktop)[5],
            home.path(".config/Code/User/globalStorage"));
        // The macOS profile never relocates.
        QCOMPARE(Catalogue::roots(fs, CleanupCategory::userCaches, CatalogueProfile::macOS)[1],
                 home.path(".cache"));
    }

    void specializedRootsAreDeveloperRootsOnly_data()
    {
        QTest::addColumn<int>("profile");
        QTest::newRow("macOS") << int(CatalogueProfile::macOS);
        QTest::newRow("linux") << int(CatalogueProfile::linuxDesktop);
    }
    void specializedRootsAreDeveloperRootsOnly()
    {
        QFETCH(int, profile);
        TempHome home;
        const QSet<QByteArray> set = Catalogue::specializedRootPaths(fs, CatalogueProfile(profile));
        // The broad cache folders must stay out of the set although folders below them are in it:
        // Library/Caches is absent while Library/Caches/pip is present.
        QVERIFY(!set.contains(home.path("Library/Caches")));
        QVERIFY(!set.contains(home.path(".cache")));
        QVERIFY(set.contains(home.path("Library/Caches/pip")));
        QVERIFY(set.contains(home.path("Library/Logs/JetBrains")));
        // The comparison works both ways: the folder must be in the Linux set and must be missing
        // from the macOS one.
        QCOMPARE(set.contains(home.path(".cache/JetBrains")),
                 profile == int(CatalogueProfile::linuxDesktop));
        QCOMPARE(set.size(), profile == int(CatalogueProfile::linuxDesktop) ? 19 : 13);
    }

    void scanItemsCompareByEveryField()
    {
        ScanItem a{QUuid::createUuid(), "/h/x", 5, CleanupCategory::logs, true};
        ScanItem b = a;
        QCOMPARE(a, b);
        // Only the id differs from the copy now, and that alone has to make the two items unequal.
        b.id = QUuid::createUuid();
        QVERIFY(!(a == b));
        QVERIFY(ScanItem{}.selected);
    }
    // A relocated folder that is "/", the home, above it, a personal folder or one holding a
    // personal or work folder is ignored for its home-relative default; the data folder is
    // followed as it is, because the Trash is where every other program looks for it.
    void unsafeXdgFoldersAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("category");
        // The position in the root list where the relocated folder, or the default standing in for
        // it, is expected.
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("root");
        const int caches = int(CleanupCategory::userCaches);
        const int code = int(CleanupCategory::vsCodeStorage);
        QTest::newRow("cache: the home") << QByteArray("XDG_CACHE_HOME") << QByteArray("~")
                                         << caches << 1 << QByteArray("~/.cache");
        QTest::newRow("cache: /") << QByteArray("XDG_CACHE_HOME") << QByteArray("/") << caches << 1
                                  << QByteArray("~/.cache");
        QTest::newRow("cache: Pictures") << QByteArray("XDG_CACHE_HOME") << QByteArray("~/Pictures")
                                         << caches << 1 << QByteArray("~/.cache");
        // The counterpart to the refusals above: an ordinary folder is followed. Without this row
        // the others would pass even if the variable were never read.
        QTest::newRow("cache: elsewhere")
            << QByteArray("XDG_CACHE_HOME") << QByteArray("~/elsewhere") << caches << 1
            << QByteArray("~/elsewhere");
        QTest::newRow("config: the home")
            << QByteArray("XDG_CONFIG_HOME") << QByteArray("~") << code << 5
            << QByteArray("~/.config/Code/User/globalStorage");
        QTest::newRow("config: the desktop")
            << QByteArray("XDG_CONFIG_HOME") << QByteArray("~/Desktop") << code << 5
            << QByteArray("~/.config/Code/User/globalStorage");
        QTest::newRow("data: the home, Trash stays where clients look")
            << QByteArray("XDG_DATA_HOME") << QByteArray("~") << int(CleanupCategory::trash) << 1
            << QByteArray("~/Trash/files");
    }
    void unsafeXdgFoldersAreIgnored()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(int, category);
        QFETCH(int, index);
        QFETCH(QByteArray, root);
        TempHome home;
        const auto expand = [&](const QByteArray& p) {
            return p.startsWith('~') ? home.root + p.mid(1) : p;
        };
        qputenv(variable.constData(), expand(value));
        // value() gives an empty path when the list is shorter than the index, so the row fails
        // with a readable comparison where operator[] would be out of range.
        QCOMPARE(Catalogue::roots(fs, CleanupCategory(category), CatalogueProfile::linuxDesktop)
                     .value(index),
                 expand(root));
    }
};

DUSTORIA_GUILESS_TEST(TestCatalogue)
#include "tst_catalogue.moc"
