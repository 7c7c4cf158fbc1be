/*
 * Drives XdgAutostart against real files in a temporary home: entries are written by hand and read
 * back as on or off, and entries made by setStartsAtLogin() are checked as text, as files and with
 * desktop-file-validate. That function reports through its QString, where an empty one means
 * success. The tests also cover where the entry goes under XDG_CONFIG_HOME, a symbolic link in its
 * place, and a folder that cannot be written.
 */
#include "TempHome.h"
#include "TestSuite.h"
#include "Unreadable.h"
#include "XdgAutostart.h"

#include <QProcess>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Start at login as an autostart entry: how entries read, where the entry goes, and that what
// is written is a valid entry that starts the program, whatever its path.
class TestXdgAutostart : public QObject {
    Q_OBJECT

    static QByteArray read(const QByteArray& path)
    {
        QFile file(QFile::decodeName(path));
        // A file that cannot be opened yields a marker text, so a comparison fails visibly instead
        // of matching an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    static void write(const QByteArray& path, const QByteArray& text)
    {
        TempHome::mkdirs(path.left(path.lastIndexOf('/')));
        QFile file(QFile::decodeName(path));
        // QVERIFY returns from this helper alone; after a failure the calling test goes on,
        // already marked as failed.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    static QString id() { return QStringLiteral("io.github.dustoria.Dustoria"); }

private slots:
    void readsEntries_data()
    {
        QTest::addColumn<QByteArray>("entry"); // "-": no file
        QTest::addColumn<bool>("on");
        const QByteArray head = "[Desktop Entry]\nType=Application\nName=Dustoria\n";
        QTest::newRow("missing") << QByteArray("-") << false;
        QTest::newRow("enabled") << head + "Exec=/usr/bin/dustoria --background\n" << true;
        // Ties the writer to the reader: the text from entryText() has to count as switched on.
        QTest::newRow("written by the program") << ownEntry("/usr/bin/dustoria") << true;
        QTest::newRow("Hidden=true") << head + "Exec=/usr/bin/dustoria --background\nHidden=true\n"
                                     << false;
        QTest::newRow("Hidden=false") << head + "Exec=dustoria\nHidden=false\n" << true;
        QTest::newRow("switched off in GNOME")
            << head + "Exec=dustoria --background\nX-GNOME-Autostart-enabled=false\n"
            << false;
        QTest::newRow("switched on in GNOME")
            << head + "Exec=dustoria\nX-GNOME-Autostart-enabled=true\n"
            << true;
        // Hidden=true stands under a later group, so it must not switch the entry off.
        QTest::newRow("keys of another group do not count")
            << head + "Exec=dustoria\n\n[Desktop Action quit]\nHidden=true\n"
            << true;
        QTest::newRow("no command") << head << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("no group") << QByteArray("Exec=dustoria\n") << false;
        // The right group is present and has a command, but it is not the first group, which makes
        // the entry invalid.
        QTest::newRow("another group first")
            << QByteArray("[Something]\nExec=dustoria\n[Desktop Entry]\nExec=dustoria\n") << false;
        QTest::newRow("line without a key") << head + "Exec=dustoria\nnonsense\n" << false;
        // The literal is split because E is a hex digit and would be taken into the \x7f escape.
        // The length of 10 keeps the three zero bytes, at which a plain C string would end.
        QTest::newRow("binary") << QByteArray("\x7f"
                                              "ELF\x02\x01\x01\0\0\0",
                                              10)
                                << false;
    }
    void readsEntries()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, on);
        TempHome home;
        const host::XdgAutostart autostart(id(), QStringLiteral("/usr/bin/dustoria"));
        QCOMPARE(autostart.entryPath(),
                 home.path(".config/autostart/" + id().toUtf8() + ".desktop"));
        // "-" leaves the file out, while an empty entry still creates an empty file; the two are
        // separate cases.
        if (entry != "-")
            write(autostart.entryPath(), entry);
        QCOMPARE(autostart.startsAtLogin(), on);
    }

    void entryFollowsTheConfigFolder_data()
    {
        QTest::addColumn<QByteArray>("config"); // "-": unset; "=x": the relative path x
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("unset") << QByteArray("-") << QByteArray(".config/autostart");
        QTest::newRow("set") << QByteArray("cfg") << QByteArray("cfg/autostart");
        QTest::newRow("relative is ignored")
            << QByteArray("=cfg") << QByteArray(".config/autostart");
        QTest::newRow("empty is ignored") << QByteArray("=") << QByteArray(".config/autostart");
    }
    void entryFollowsTheConfigFolder()
    {
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, expected);
        TempHome home;
        // "cfg" becomes an absolute path inside the temporary home. "=cfg" sets the bare relative
        // path cfg, and "=" sets the variable to an empty value, which differs from leaving it
        // unset.
        if (config != "-")
            qputenv("XDG_CONFIG_HOME", config.startsWith('=') ? config.mid(1) : home.path(config));
        host::XdgAutostart autostart(id(), QStringLiteral("/usr/bin/dustoria"));
        QCOMPARE(autostart.setStartsAtLogin(true), QString());
        QVERIFY(QFile::exists(
            QFile::decodeName(home.path(expected + "/" + id().toUtf8() + ".desktop"))));
        QCOMPARE(autostart.location(), QFile::decodeName(autostart.entryPath()));
    }

    void writesAValidEntry_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("tryExec");
        QTest::newRow("plain") << "/usr/bin/dustoria"
                               << "/usr/bin/dustoria --background"
                               << "/usr/bin/dustoria";
        QTest::newRow("space") << "/opt/My Apps/dustoria"
                               << "\"/opt/My Apps/dustoria\" --background"
                               << "/opt/My Apps/dustoria";
        // Exec is escaped twice. Quoting puts a backslash before the quote and the dollar, then
        // the escaping of string values doubles that backslash, so two stand before each in the
        // file. The percent sign is doubled because a single one starts a field code. TryExec is a
        // plain path and needs none of this here.
        QTest::newRow("quote, dollar and percent")
            << "/opt/a\"b$c%d/dustoria"
            << "\"/opt/a\\\\\"b\\\\$c%%d/dustoria\" --background"
            << "/opt/a\"b$c%d/dustoria";
        // One backslash becomes two by quoting and four by string escaping in Exec; TryExec gets
        // string escaping alone, so two.
        QTest::newRow("backslash") << "/opt/a\\b/dustoria"
                                   << "\"/opt/a\\\\\\\\b/dustoria\" --background"
                                   << "/opt/a\\\\b/dustoria";
    }
    // Into a folder that does not exist yet, over a switched-off entry; then validated.
    void writesAValidEntry()
    {
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        QFETCH(QString, tryExec);
        TempHome home;
        host::XdgAutostart autostart(id(), executable);
        // Makes sure that setStartsAtLogin() has to create both .config and autostart itself.
        QVERIFY(!QFile::exists(QFile::decodeName(home.path(".config"))));
        QCOMPARE(autostart.setStartsAtLogin(true), QString());
        QVERIFY(autostart.startsAtLogin());
        const QString text = QString::fromUtf8(read(autostart.entryPath()));
        // The leading newline keeps Exec= from matching inside TryExec=, and the trailing one
        // rules out extra text after the expected value.
        QVERIFY2(text.contains(QStringLiteral("\nExec=") + exec + u'\n'), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nTryExec=") + tryExec + u'\n'), qPrintable(text));
        struct stat st {};
        QCOMPARE(::stat(home.path(".config/autostart").constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));

        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"),
                       {QFile::decodeName(autostart.entryPath())});
        // QSKIP leaves the slot, so without the tool the switching checks below do not run for
        // this row.
        if (!validate.waitForStarted())
            QSKIP("desktop-file-validate is not installed");
        QVERIFY(validate.waitForFinished());
        QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
        QCOMPARE(validate.readAll(), QByteArray());

        // Switched off elsewhere, then on again here: rewritten enabled.
        write(autostart.entryPath(), read(autostart.entryPath()) + "Hidden=true\n");
        // The appended line falls into the entry's group, so Hidden=true overrides a command that
        // is still there.
        QVERIFY(!autostart.startsAtLogin());
        QCOMPARE(autostart.setStartsAtLogin(true), QString());
        QVERIFY(autostart.startsAtLogin());
        // Turning on has to replace the whole text; merely adding keys would leave the Hidden line
        // behind.
        QVERIFY(!read(autostart.entryPath()).contains("Hidden"));

        QCOMPARE(autostart.setStartsAtLogin(false), QString());
        QVERIFY(!autostart.startsAtLogin());
        // Off means that the file is gone, not that it stays with a key that disables it.
        QVERIFY(!QFile::exists(QFile::decodeName(autostart.entryPath())));
        // Off when already off is no error.
        QCOMPARE(autostart.setStartsAtLogin(false), QString());
    }

    void aLinkAsTheEntryIsReplacedNotFollowed_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("turned on") << true;
        QTest::newRow("turned off") << false;
    }
    void aLinkAsTheEntryIsReplacedNotFollowed()
    {
        QFETCH(bool, on);
        TempHome home;
        const QByteArray target = home.file("elsewhere/precious.txt");
        write(target, "keep me\n");
        host::XdgAutostart autostart(id(), QStringLiteral("/usr/bin/dustoria"));
        // symlink() does not create parent folders, so this one has to exist first.
        home.folder(".config/autostart");
        QCOMPARE(::symlink(target.constData(), autostart.entryPath().constData()), 0);

        QCOMPARE(autostart.setStartsAtLogin(on), QString());
        // Covers both directions: turning on must not write through the link, and turning off must
        // not delete what it points to.
        QCOMPARE(read(target), QByteArray("keep me\n"));
        struct stat st {};
        if (on) {
            // lstat() looks at the entry itself. stat() would follow a link left in place and
            // report the regular file behind it, so the check would pass wrongly.
            QCOMPARE(::lstat(autostart.entryPath().constData(), &st), 0);
            QVERIFY(S_ISREG(st.st_mode));
            QVERIFY(autostart.startsAtLogin());
        } else {
            // Failure here means that the link itself is gone.
            QVERIFY(::lstat(autostart.entryPath().constData(), &st) != 0);
        }
    }

    // A folder the user cannot write: a message that names the entry, and the state unchanged.
    void anUnwritableFolderSaysSo()
    {
        TempHome home;
        host::XdgAutostart autostart(id(), QStringLiteral("/usr/bin/dustoria"));
        home.folder(".config/autostart");
        // Declared after home, so it is destroyed before home at the end of the test.
        Unreadable locked(home.root, home.path(".config/autostart"));
        const QString error = autostart.setStartsAtLogin(true);
        // Just the start of the message is compared, which leaves its ending free.
        QVERIFY2(error.startsWith(QStringLiteral("Cannot write the autostart entry ") +
                                  autostart.location()),
                 qPrintable(error));
        QVERIFY(!autostart.startsAtLogin());
    }

private:
    // Kept out of the private slots section, since Qt Test treats the slots there as tests to run.
    static QByteArray ownEntry(const QString& executable)
    {
        return host::XdgAutostart::entryText(id(), executable);
    }
};

DUSTORIA_GUILESS_TEST(TestXdgAutostart)
#include "tst_xdgautostart.moc"
