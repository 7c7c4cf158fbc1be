#include "QtSettings.h"
#include "TempHome.h"
#include "TestSuite.h"

#include <QSettings>
#include <QtTest>

#include <sys/stat.h>

// The settings file: where it is, that values survive, and that a save never tears the file.
class TestSettings : public QObject {
    Q_OBJECT

    static ino_t inode(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }

private slots:
    void userFileFollowsTheEnvironment_data()
    {
        QTest::addColumn<bool>("xdgConfigHome");
        QTest::newRow("HOME") << false;
        QTest::newRow("XDG_CONFIG_HOME") << true;
    }
    void userFileFollowsTheEnvironment()
    {
        QFETCH(bool, xdgConfigHome);
        TempHome home;
        QByteArray expected = home.path(".config/Dustoria/Dustoria.conf");
        if (xdgConfigHome) {
            qputenv("XDG_CONFIG_HOME", home.path("elsewhere"));
            expected = home.path("elsewhere/Dustoria/Dustoria.conf");
        }
        {
            host::QtSettings settings;
            QCOMPARE(QFile::encodeName(settings.fileName()), expected);
            QVERIFY(settings.setValue("k", QByteArray("\x00\xff{\"a\":1}\n", 10)));
        }
        QVERIFY(QFile::exists(QFile::decodeName(expected)));
        const host::QtSettings fresh;
        QCOMPARE(fresh.value("k"), QByteArray("\x00\xff{\"a\":1}\n", 10));
        QVERIFY(!fresh.value("missing"));
    }

    void saveReplacesTheFileWhole()
    {
        // Each save writes a new file and renames it over the old one: a crash mid-write leaves
        // the old file intact. An in-place write would keep the inode.
        TempHome home;
        host::QtSettings settings;
        QVERIFY(settings.setValue("a", "first"));
        const ino_t before = inode(settings.fileName());
        QVERIFY(before != 0);
        QVERIFY(settings.setValue("a", "second"));
        QVERIFY(inode(settings.fileName()) != before);
        const QStringList leftovers =
            QDir(QFileInfo(settings.fileName()).path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(leftovers, QStringList{"Dustoria.conf"});
    }

    void failedSaveIsReported()
    {
        // A folder in the file's place makes the save fail even for root.
        TempHome home;
        const QString path = QFile::decodeName(home.path("settings/Dustoria.conf"));
        QVERIFY(QDir().mkpath(path));
        host::QtSettings settings(path);
        QVERIFY(!settings.setValue("doc", "new"));
        // Reads do not pretend the value was kept.
        QVERIFY(!settings.value("doc"));
    }
};

DUSTORIA_GUILESS_TEST(TestSettings)
#include "tst_settings.moc"
