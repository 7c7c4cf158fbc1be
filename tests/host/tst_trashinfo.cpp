/*
 * Feeds .trashinfo texts to parseTrashInfo from a table and compares the origin path and deletion
 * date that come back. A row holds the text, a base folder for relative paths, the expected path
 * and the expected date. Accepted texts come first, rejected ones after them; Qt Test pairs the
 * _data slot with the slot of the same name and runs that once per row. Paths stay QByteArray,
 * because a Unix file name need not be valid UTF-8.
 */
#include "TestSuite.h"
#include "TrashInfo.h"

#include <QtTest>

using host::parseTrashInfo;

// The reader of .trashinfo files: what other trash clients write is read back exactly, and
// anything that leaves the origin to a guess is rejected.
class TestTrashInfo : public QObject {
    Q_OBJECT

private slots:
    void readsWhatTrashClientsWrite_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QByteArray>("path"); // empty: rejected
        QTest::addColumn<QString>("date");

        const QByteArray date = "DeletionDate=2024-03-05T14:07:09\n";
        const QString when = QStringLiteral("2024-03-05T14:07:09");
        QTest::newRow("plain") << "[Trash Info]\nPath=/home/ada/report.pdf\n" + date << QByteArray()
                               << QByteArray("/home/ada/report.pdf") << when;
        QTest::newRow("percent-encoded")
            << "[Trash Info]\nPath=/home/ada/50%25%20off%0Anew\n" + date << QByteArray()
            << QByteArray("/home/ada/50% off\nnew") << when;
        QTest::newRow("not UTF-8") << "[Trash Info]\nPath=/home/ada/caf%E9%FF\n" + date
                                   << QByteArray() << QByteArray("/home/ada/caf\xe9\xff") << when;
        // The % is followed by a space, not two hex digits, so it stands for itself.
        QTest::newRow("raw bytes, as some writers leave them")
            << "[Trash Info]\nPath=/home/ada/50% off \xe9\n" + date << QByteArray()
            << QByteArray("/home/ada/50% off \xe9") << when;
        QTest::newRow("relative, per-device can")
            << "[Trash Info]\nPath=photos/cat%20.png\n" + date << QByteArray("/media/usb")
            << QByteArray("/media/usb/photos/cat .png") << when;
        // Joining must not double the slash: "/" and "srv/x" give "/srv/x", not "//srv/x".
        QTest::newRow("relative, top is the root folder")
            << "[Trash Info]\nPath=srv/x\n" + date << QByteArray("/") << QByteArray("/srv/x")
            << when;
        // trimmed() takes off the newline in date so that the line can end in CRLF instead.
        QTest::newRow("keys in either order, CRLF, comments, blank lines")
            << "# made by hand\r\n\r\n[Trash Info]\r\n" + date.trimmed() +
                   "\r\nPath = /home/ada/x\r\n"
            << QByteArray() << QByteArray("/home/ada/x") << when;
        QTest::newRow("other groups and keys are ignored")
            << "[Other]\nPath=/elsewhere\n[Trash Info]\nPath=/home/ada/x\nSize=10\n" + date
            << QByteArray() << QByteArray("/home/ada/x") << when;

        // From here on the expected path is empty, so the date column is not looked at.
        const QByteArray path = "Path=/home/ada/x\n";
        QTest::newRow("no group") << path + date << QByteArray() << QByteArray() << QString();
        QTest::newRow("keys outside the group") << path + date + "[Trash Info]\n"
                                                << QByteArray() << QByteArray() << QString();
        // Neither key is repeated here; the second header alone has to cause the rejection.
        QTest::newRow("group given twice") << "[Trash Info]\n" + path + "[Trash Info]\n" + date
                                           << QByteArray() << QByteArray() << QString();
        QTest::newRow("Path twice") << "[Trash Info]\n" + path + "Path=/home/ada/y\n" + date
                                    << QByteArray() << QByteArray() << QString();
        QTest::newRow("DeletionDate twice")
            << "[Trash Info]\n" + path + date + date << QByteArray() << QByteArray() << QString();
        QTest::newRow("no Path") << "[Trash Info]\n" + date << QByteArray() << QByteArray()
                                 << QString();
        QTest::newRow("empty Path")
            << "[Trash Info]\nPath=\n" + date << QByteArray() << QByteArray() << QString();
        QTest::newRow("no date") << "[Trash Info]\n" + path << QByteArray() << QByteArray()
                                 << QString();
        QTest::newRow("line without =") << "[Trash Info]\n" + path + "garbage\n" + date
                                        << QByteArray() << QByteArray() << QString();
        // With an empty base there is no folder to resolve a relative path against.
        QTest::newRow("relative in the home trash")
            << "[Trash Info]\nPath=ada/x\n" + date << QByteArray() << QByteArray() << QString();
        QTest::newRow("climbs out of the top")
            << "[Trash Info]\nPath=../etc/passwd\n" + date << QByteArray("/media/usb")
            << QByteArray() << QString();
        // %2E is a dot, so this decodes to /home/ada/../bob; a check made before decoding would
        // miss it.
        QTest::newRow("dot-dot hidden in escapes")
            << "[Trash Info]\nPath=/home/ada/%2E%2E/bob\n" + date << QByteArray() << QByteArray()
            << QString();
        // %00 decodes to a zero byte, at which C file calls would end the path, naming /home/ada/x
        // instead.
        QTest::newRow("NUL byte") << "[Trash Info]\nPath=/home/ada/x%00y\n" + date << QByteArray()
                                  << QByteArray() << QString();
        // The bad date doubles as the row name. Besides dates that do not exist, other spellings
        // are refused: a space for the T, a zone suffix, hour 24, unpadded numbers.
        for (const char* bad :
             {"2024-02-30T10:00:00", "2024-03-05 14:07:09", "2024-03-05T14:07:09Z",
              "2024-03-05T24:00:00", "yesterday", "2024-3-5T14:07:09"})
            QTest::newRow(bad) << "[Trash Info]\n" + path + "DeletionDate=" + bad + "\n"
                               << QByteArray() << QByteArray() << QString();
    }
    void readsWhatTrashClientsWrite()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, base);
        QFETCH(QByteArray, path);
        QFETCH(QString, date);
        const std::optional<host::TrashInfo> info = parseTrashInfo(text, base);
        if (path.isEmpty()) {
            // The conditional keeps an empty optional from being dereferenced for the message.
            QVERIFY2(!info, info ? info->originalPath.constData() : "");
            return;
        }
        // QVERIFY returns from the slot on failure, so info is known to hold a value below.
        QVERIFY(info);
        QCOMPARE(info->originalPath, path);
        QCOMPARE(info->deletionDate, QDateTime::fromString(date, Qt::ISODate));
        // QDateTime equality compares moments, so on a machine set to UTC a UTC result would pass
        // the line above; the time spec needs its own check.
        QCOMPARE(info->deletionDate.timeSpec(), Qt::LocalTime);
    }
};

DUSTORIA_GUILESS_TEST(TestTrashInfo)
#include "tst_trashinfo.moc"
