#include "CleanupCategory.h"
#include "LinuxFileSystem.h"
#include "ScanItem.h"
#include "TempHome.h"

#include <QtTest>

class TestCatalogue : public QObject {
    Q_OBJECT

    const host::LinuxFileSystem fs;

private slots:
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
        QCOMPARE(c ? int(*c) : -1, expected);
    }

    void everyTitleIsItsOwnIdentity()
    {
        for (CleanupCategory c : Catalogue::allCases())
            QCOMPARE(Catalogue::fromTitle(Catalogue::title(c)), c);
    }

    void groupsSplitSevenAndSix()
    {
        const auto maintenance = Catalogue::categories(CategoryGroup::maintenance);
        const auto developer = Catalogue::categories(CategoryGroup::developer);
        QCOMPARE(maintenance.size(), 7);
        QCOMPARE(developer.size(), 6);
        QCOMPARE(maintenance.last(), CleanupCategory::oldDownloads);
        QCOMPARE(developer.first(), CleanupCategory::cocoapodsCache);
        QCOMPARE(Catalogue::groupTitle(CategoryGroup::maintenance), QStringLiteral("MAINTENANCE"));
        QCOMPARE(Catalogue::groupTitle(CategoryGroup::developer), QStringLiteral("DEVELOPER"));
    }

    void hintsKeepTheirDashes()
    {
        QVERIFY(Catalogue::hint(CleanupCategory::ollamaModels).contains(QChar(0x2013)));
        QVERIFY(Catalogue::hint(CleanupCategory::derivedData).contains(QChar(0x2014)));
    }

    void macProfileIsTheTableLetterForLetter()
    {
        TempHome home;
        const auto userCaches =
            Catalogue::roots(fs, CleanupCategory::userCaches, CatalogueProfile::macOS);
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
        qputenv("XDG_CONFIG_HOME", "relative/ignored");
        const auto caches =
            Catalogue::roots(fs, CleanupCategory::userCaches, CatalogueProfile::linuxDesktop);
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
        QVERIFY(!set.contains(home.path("Library/Caches")));
        QVERIFY(!set.contains(home.path(".cache")));
        QVERIFY(set.contains(home.path("Library/Caches/pip")));
        QVERIFY(set.contains(home.path("Library/Logs/JetBrains")));
        QCOMPARE(set.contains(home.path(".cache/JetBrains")),
                 profile == int(CatalogueProfile::linuxDesktop));
        QCOMPARE(set.size(), profile == int(CatalogueProfile::linuxDesktop) ? 19 : 13);
    }

    void scanItemsCompareByEveryField()
    {
        ScanItem a{QUuid::createUuid(), "/h/x", 5, CleanupCategory::logs, true};
        ScanItem b = a;
        QCOMPARE(a, b);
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
        QCOMPARE(Catalogue::roots(fs, CleanupCategory(category), CatalogueProfile::linuxDesktop)
                     .value(index),
                 expand(root));
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
