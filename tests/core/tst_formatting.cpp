/*
 * Checks the text that byteCount, homeRelative, relativeDate and dateTime produce for display.
 * Each check is a pair: a _data slot fills a table of inputs and expected strings, and Qt Test
 * then runs the slot of the same name once per row. QFETCH reads a row's values by column name and
 * type, so both halves of a pair must change together.
 */
#include "Formatting.h"
#include "TestSuite.h"

#include <QtTest>

#include <limits>

using namespace formatting;

// Q_OBJECT in a .cpp file needs the moc output included after the class, hence the last line of
// the file.
class TestFormatting : public QObject {
    Q_OBJECT

private slots:
    void byteCounts_data()
    {
        // The qint64 casts in the rows are needed: a plain literal would be stored as int, and Qt
        // Test rejects a value whose type differs from its column's.
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0 bytes";
        QTest::newRow("one") << qint64(1) << "1 byte";
        QTest::newRow("below a kB") << qint64(999) << "999 bytes";
        QTest::newRow("one kB") << qint64(1000) << "1 kB";
        QTest::newRow("decimal not binary") << qint64(1024) << "1.02 kB";
        QTest::newRow("three digits") << qint64(45'300'000) << "45.3 MB";
        // 999600 is 999.6 kB, which three significant digits round to 1000 kB, so the unit has to
        // be chosen with rounding in mind.
        QTest::newRow("rounds into next unit") << qint64(999'600) << "1 MB";
        QTest::newRow("gigabytes") << qint64(5'000'000'000) << "5 GB";
        QTest::newRow("terabytes") << qint64(1'234'000'000'000) << "1.23 TB";
        QTest::newRow("negative") << qint64(-2500) << "-2.5 kB";
        // From a damaged stored record: the most negative count has no positive twin, so its
        // magnitude cannot be taken in the signed type.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-9.22 EB";
        QTest::newRow("most positive") << std::numeric_limits<qint64>::max() << "9.22 EB";
    }
    void byteCounts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(byteCount(bytes), text);
    }

    void homeRelativePaths_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("text");
        QTest::newRow("below") << QByteArray("/home/ann/.cache/pip") << QByteArray("/home/ann")
                               << "~/.cache/pip";
        QTest::newRow("the home") << QByteArray("/home/ann") << QByteArray("/home/ann") << "~";
        QTest::newRow("home with a trailing slash")
            << QByteArray("/home/ann/.cache") << QByteArray("/home/ann/") << "~/.cache";
        // A bare prefix test would match here and give "~2/x"; the match must end at a slash or at
        // the end of the path.
        QTest::newRow("a name that only starts like the home")
            << QByteArray("/home/ann2/x") << QByteArray("/home/ann") << "/home/ann2/x";
        QTest::newRow("outside") << QByteArray("/mnt/data/.Trash-1000/files")
                                 << QByteArray("/home/ann") << "/mnt/data/.Trash-1000/files";
        // With "/" as home every absolute path lies below it, yet the path is expected to stay as
        // it is, just as with an empty home.
        QTest::newRow("home is the root") << QByteArray("/x") << QByteArray("/") << "/x";
        QTest::newRow("no home") << QByteArray("/x") << QByteArray() << "/x";
        // A lone 0xE9 byte is not valid UTF-8. The expected text goes through QFile::decodeName,
        // so it follows Qt's own decoding of file names.
        QTest::newRow("not UTF-8") << QByteArray("/home/ann/caf\xe9") << QByteArray("/home/ann")
                                   << QStringLiteral("~/") + QFile::decodeName("caf\xe9");
    }
    void homeRelativePaths()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, home);
        QFETCH(QString, text);
        QCOMPARE(homeRelative(path, home), text);
    }

    void relativeDates_data()
    {
        QTest::addColumn<qint64>("offsetSeconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("now") << qint64(0) << "just now";
        QTest::newRow("in minutes") << qint64(5 * 60 + 10) << "in 5 minutes";
        QTest::newRow("in 3 hours") << qint64(3 * 3600 + 5) << "in 3 hours";
        QTest::newRow("one hour ago") << qint64(-3600) << "1 hour ago";
        // Thirty hours after noon is 18:00 on the next calendar day.
        QTest::newRow("tomorrow") << qint64(30 * 3600) << "tomorrow";
        // 36 hours before noon is 00:00 on the previous day, so this row sits on the earliest
        // moment that counts as yesterday.
        QTest::newRow("yesterday") << qint64(-36 * 3600) << "yesterday";
        QTest::newRow("2 days ago") << qint64(-60 * 3600) << "2 days ago";
        // 15 days is two weeks and a day; the remainder is dropped.
        QTest::newRow("in 2 weeks") << qint64(15 * 86400) << "in 2 weeks";
    }
    void relativeDates()
    {
        QFETCH(qint64, offsetSeconds);
        QFETCH(QString, text);
        // Noon keeps day arithmetic away from midnight.
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
        // The reference time is passed in, so the result does not depend on the clock.
        QCOMPARE(relativeDate(now.addSecs(offsetSeconds), now), text);
    }

    // Whatever the machine's locale: the month as a word, no weekday, no seconds.
    void dateTimes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("C: no seconds") << "C"
                                       << "20 Dec 2026, 03:00";
        QTest::newRow("en_US") << "en_US"
                               << "Dec 20, 2026, 3:00 AM";
        QTest::newRow("en_GB") << "en_GB"
                               << "20 Dec 2026, 03:00";
        QTest::newRow("de_DE") << "de_DE"
                               << "20. Dez. 2026, 03:00";
        QTest::newRow("fr_FR: weekday without a comma")
            << "fr_FR" << QString::fromUtf8("20 déc. 2026, 03:00");
        QTest::newRow("ja_JP: weekday at the end")
            << "ja_JP" << QString::fromUtf8("2026年12月20日, 3:00");
        QTest::newRow("ar_EG: the Arabic comma after the weekday")
            << "ar_EG" << QString::fromUtf8("٢٠ ديسمبر ٢٠٢٦, ٣:٠٠ ص");
    }
    void dateTimes()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        // The 30 seconds are there so that a format which keeps seconds would fail every row.
        const QDateTime when(QDate(2026, 12, 20), QTime(3, 0, 30));
        QCOMPARE(dateTime(when, QLocale(locale)), text);
    }
};

DUSTORIA_GUILESS_TEST(TestFormatting)
#include "tst_formatting.moc"
