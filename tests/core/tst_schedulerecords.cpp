/*
 * Checks how the cleanup schedule and the record of its last run are turned into JSON, kept in a
 * settings file and read back. Fixed sample documents are the base, and a helper changes one
 * member at a time, so each row differs from a valid document in a known way. A document is first
 * decoded directly and, in several tests, then stored and loaded through settings in a temporary
 * folder. The schedule falls back to a complete default record when its document does not decode,
 * while the last run simply becomes absent. The remaining tests cover ids, dates, labels and the
 * order of weekdays.
 */
#include "CleanupCategory.h"
#include "QtSettings.h"
#include "ScheduleConfig.h"
#include "ScheduleRun.h"
#include "TestSuite.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// The stored schedule documents: what decodes, what falls back, and what survives a round trip.
class TestScheduleRecords : public QObject {
    Q_OBJECT

    static QByteArray goodConfig()
    {
        // Every value here differs from the defaults (enabled, daily, 4:30, weekday 2), so a
        // record that fell back to the defaults cannot be mistaken for this one.
        return R"({"enabled":true,"frequency":"daily","hour":4,"minute":30,"weekday":2,)"
               R"("includedCategories":["Trash","pip Cache"]})";
    }
    // A run document as written before moved and erased were told apart.
    static QByteArray goodRun()
    {
        return R"({"id":"5B3F9A2C-1D4E-4F60-8A7B-9C0D1E2F3A4B","date":787654321.123456,)"
               R"("freedBytes":1234567,"deletedCount":12,"errorCount":1})";
    }
    // One written since: the same with the moved and erased counts.
    static QByteArray splitRun()
    {
        // The parts add up to the totals: 1000000 moved and 234567 erased bytes make 1234567
        // freed, and 3 moved and 9 erased items make 12 deleted. The totals equal those of the
        // older document, so one set of checks serves both.
        return R"({"date":787654321.123456,"deletedCount":12,"erasedBytes":234567,)"
               R"("erasedCount":9,"errorCount":1,"freedBytes":1234567,)"
               R"("id":"5B3F9A2C-1D4E-4F60-8A7B-9C0D1E2F3A4B","movedBytes":1000000,)"
               R"("movedCount":3})";
    }
    // The good document with one member removed or replaced by raw JSON.
    static QByteArray variant(const QByteArray& base, const QString& member, const char* rawJson)
    {
        // A null rawJson removes the member. Otherwise the text is wrapped in brackets and the
        // first element taken, because a QJsonDocument is parsed from an array or object here:
        // "4.5" becomes [4.5] and then the number 4.5. The text must be valid JSON, since an
        // undefined value given to insert removes the member instead.
        QJsonObject object = QJsonDocument::fromJson(base).object();
        if (!rawJson)
            object.remove(member);
        else
            object.insert(member,
                          QJsonDocument::fromJson(QByteArray("[") + rawJson + "]").array().at(0));
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }

private slots:
    void firstLaunchGivesTheDefaults()
    {
        QTemporaryDir dir;
        // The folder is new and empty, so there is no settings file and both loads below find
        // nothing stored.
        const host::QtSettings settings(dir.filePath(QStringLiteral("Dustoria.conf")));
        const ScheduleConfig config = ScheduleConfig::load(settings);
        QCOMPARE(config.enabled, false);
        QCOMPARE(config.frequency, ScheduleFrequency::weekly);
        QCOMPARE(config.weekday, 1);
        QCOMPARE(config.hour, 3);
        QCOMPARE(config.minute, 0);
        // Not the Trash: cleaning it deletes for good, which a new schedule does not do unasked.
        QCOMPARE(config.includedCategories,
                 (QSet<QString>{"Xcode DerivedData", "User Caches", "User Logs"}));
        // Categories are stored by title, and decoding keeps unknown names without complaint. A
        // misspelt default would thus go unnoticed unless each one is looked up in the catalogue.
        for (const QString& name : config.includedCategories)
            QVERIFY2(Catalogue::fromTitle(name), qPrintable(name));
        // There is no default for a last run: without a stored document the result is empty, not a
        // record full of zeros.
        QVERIFY(!ScheduleRun::load(settings));
        // Reading writes nothing: the defaults are not stored until the user changes something.
        QVERIFY(!QFileInfo::exists(settings.fileName()));
    }

    void configDocumentsThatDoNotDecode_data()
    {
        QTest::addColumn<QByteArray>("document");
        // All six members are required, so leaving out any single one makes the whole document
        // undecodable.
        for (const char* member :
             {"enabled", "frequency", "hour", "minute", "weekday", "includedCategories"})
            QTest::addRow("no %s", member)
                << variant(goodConfig(), QString::fromLatin1(member), nullptr);
        // JSON types are not converted: neither 1 nor "true" passes for the boolean true.
        QTest::newRow("enabled as number") << variant(goodConfig(), "enabled", "1");
        QTest::newRow("enabled as string") << variant(goodConfig(), "enabled", "\"true\"");
        QTest::newRow("unknown frequency") << variant(goodConfig(), "frequency", "\"monthly\"");
        // The stored frequency is matched exactly, including case. "Every day" is the label shown
        // to the user and is not accepted as a stored value.
        QTest::newRow("frequency in capitals") << variant(goodConfig(), "frequency", "\"Daily\"");
        QTest::newRow("frequency as label") << variant(goodConfig(), "frequency", "\"Every day\"");
        QTest::newRow("hour as string") << variant(goodConfig(), "hour", "\"4\"");
        // A fraction is refused and not rounded, while 5.0 is accepted further down because its
        // value is whole.
        QTest::newRow("hour with fraction") << variant(goodConfig(), "hour", "4.5");
        // A signed 64-bit integer ends near 9.2e18, so 1e30 is a whole number that cannot be held.
        // It must be refused before it is converted.
        QTest::newRow("minute beyond 64 bits") << variant(goodConfig(), "minute", "1e30");
        QTest::newRow("weekday null") << variant(goodConfig(), "weekday", "null");
        QTest::newRow("categories as string")
            << variant(goodConfig(), "includedCategories", "\"Trash\"");
        // One wrong element spoils the whole list. It is not skipped, which would quietly change
        // what the schedule cleans.
        QTest::newRow("category not a string")
            << variant(goodConfig(), "includedCategories", "[\"Trash\",3]");
        // The first 40 bytes end inside the member name "hour", before its closing quote, so the
        // text is not valid JSON.
        QTest::newRow("truncated") << goodConfig().left(40);
        QTest::newRow("not JSON") << QByteArray("enabled=true");
        QTest::newRow("array") << QByteArray("[") + goodConfig() + "]";
        QTest::newRow("empty") << QByteArray();
    }
    void configDocumentsThatDoNotDecode()
    {
        QFETCH(QByteArray, document);
        // The unchanged document must decode first. Otherwise a row could pass because decoding
        // fails for everything, not because of the one change it makes.
        QVERIFY(ScheduleConfig::fromJson(goodConfig()));
        QVERIFY(!ScheduleConfig::fromJson(document));

        // Stored, it loads as the whole default record (no merge with what was readable), and
        // loading leaves the file as it was.
        QTemporaryDir dir;
        host::QtSettings settings(dir.filePath(QStringLiteral("Dustoria.conf")));
        QVERIFY(settings.setValue(Schedule::configKey, document));
        // The file is opened straight after setValue, so the stored value must already have
        // reached the disk by then.
        QFile file(settings.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        // Loading goes through a second settings object on the same file, not through the one that
        // stored the document.
        const host::QtSettings fresh(settings.fileName());
        QCOMPARE(ScheduleConfig::load(fresh), ScheduleConfig{});
        // The first readAll left the position at the end of the file. Without going back to the
        // start, the second read would return nothing and the comparison would fail.
        file.seek(0);
        QCOMPARE(file.readAll(), before);
    }

    void configDecodesValuesAsTheyAre_data()
    {
        // Decoding checks types, not ranges, so an hour of 25 or a weekday of 9 comes through as
        // it is. Code that uses a decoded record cannot take its numbers to be valid times or
        // days.
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<qint64>("hour");
        QTest::addColumn<qint64>("weekday");
        QTest::addColumn<QStringList>("categories");
        QTest::newRow("weekday 9") << variant(goodConfig(), "weekday", "9") << qint64(4)
                                   << qint64(9) << QStringList{"Trash", "pip Cache"};
        QTest::newRow("hour 25") << variant(goodConfig(), "hour", "25") << qint64(25) << qint64(2)
                                 << QStringList{"Trash", "pip Cache"};
        QTest::newRow("negative hour") << variant(goodConfig(), "hour", "-1") << qint64(-1)
                                       << qint64(2) << QStringList{"Trash", "pip Cache"};
        QTest::newRow("whole number written as decimal")
            << variant(goodConfig(), "hour", "5.0") << qint64(5) << qint64(2)
            << QStringList{"Trash", "pip Cache"};
        // The categories are held as a set, so repeats vanish and order carries no meaning.
        QTest::newRow("duplicates collapse")
            << variant(goodConfig(), "includedCategories", R"(["Trash","Trash","User Logs"])")
            << qint64(4) << qint64(2) << QStringList{"Trash", "User Logs"};
        // A name that matches no category is kept, so reading and saving a document does not lose
        // it.
        QTest::newRow("unknown name kept")
            << variant(goodConfig(), "includedCategories", R"(["Trash","Gone Category"])")
            << qint64(4) << qint64(2) << QStringList{"Gone Category", "Trash"};
        // An empty list is a valid choice of no categories, and differs from a missing list, which
        // does not decode.
        QTest::newRow("empty set") << variant(goodConfig(), "includedCategories", "[]") << qint64(4)
                                   << qint64(2) << QStringList{};
        QTest::newRow("extra member ignored")
            << variant(goodConfig(), "colour", "\"red\"") << qint64(4) << qint64(2)
            << QStringList{"Trash", "pip Cache"};
    }
    void configDecodesValuesAsTheyAre()
    {
        QFETCH(QByteArray, document);
        QFETCH(qint64, hour);
        QFETCH(qint64, weekday);
        QFETCH(QStringList, categories);
        const auto config = ScheduleConfig::fromJson(document);
        QVERIFY(config);
        // No row changes enabled, frequency or minute, so these are compared with the values of
        // the good document and need no columns.
        QCOMPARE(config->enabled, true);
        QCOMPARE(config->frequency, ScheduleFrequency::daily);
        QCOMPARE(config->hour, hour);
        QCOMPARE(config->minute, 30);
        QCOMPARE(config->weekday, weekday);
        QCOMPARE(config->includedCategories, QSet<QString>(categories.begin(), categories.end()));
        // Writing it again keeps every value, unknown names included, each name once.
        const QByteArray written = config->toJson();
        // Both sides are optionals, so this also fails if the written document does not decode at
        // all.
        QCOMPARE(ScheduleConfig::fromJson(written), config);
        const QJsonArray names =
            QJsonDocument::fromJson(written).object().value("includedCategories").toArray();
        // The names are counted in the raw JSON because decoding would hide a repeated name by
        // collapsing it into the set.
        QCOMPARE(names.size(), categories.size());
    }

    void savedConfigLoadsEqualInAFreshProcess()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Dustoria.conf"));
        ScheduleConfig config;
        // Each field is set to something other than its default, so a field that is not saved or
        // not loaded shows up in the comparison. One category is unknown on purpose, to be kept
        // like the others.
        config.enabled = true;
        config.frequency = ScheduleFrequency::daily;
        config.hour = 23;
        config.minute = 59;
        config.weekday = 7;
        config.includedCategories = {"Trash", "Old Downloads", "Ollama Models", "Not A Category"};
        {
            // The block ends the life of this settings object before the file is opened again, so
            // the two objects never exist together.
            host::QtSettings settings(path);
            QVERIFY(config.save(settings));
        }
        const host::QtSettings fresh(path);
        QCOMPARE(ScheduleConfig::load(fresh), config);
        // Only the two documented keys, each a byte value holding compact JSON.
        QSettings raw(path, QSettings::IniFormat);
        // An exact match of all keys also shows that saving the schedule does not write a last-run
        // entry.
        QCOMPARE(raw.allKeys(), QStringList{"cleanup.schedule.config.v1"});
        const QByteArray json = raw.value("cleanup.schedule.config.v1").toByteArray();
        // None of the category names contains a colon or comma followed by a space, so a match
        // could only come from indented or spaced JSON.
        QVERIFY(!json.contains(": ") && !json.contains(", ") && !json.contains('\n'));
        // QJsonObject keeps its keys sorted, so the expected names are in alphabetical order and
        // not in the order of the sample document.
        QCOMPARE(QJsonDocument::fromJson(json).object().keys(),
                 (QStringList{"enabled", "frequency", "hour", "includedCategories", "minute",
                              "weekday"}));
    }

    void valueThatIsNotBytesIsAbsent()
    {
        // A hand-edited file with plain text under the key is not a stored document.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Dustoria.conf"));
        {
            // The values are written with plain QSettings to get types the schedule code does not
            // store. The text is a valid run document, so only its type, a string and not bytes,
            // can be the reason it is ignored. The object's destructor writes the file at the end
            // of the block.
            QSettings raw(path, QSettings::IniFormat);
            raw.setValue("cleanup.schedule.lastRun.v1", QString::fromUtf8(goodRun()));
            raw.setValue("cleanup.schedule.config.v1", 42);
        }
        const host::QtSettings settings(path);
        QVERIFY(!settings.value(Schedule::lastRunKey));
        QVERIFY(!ScheduleRun::load(settings));
        QCOMPARE(ScheduleConfig::load(settings), ScheduleConfig{});
    }

    void runDocumentsThatDoNotDecode_data()
    {
        QTest::addColumn<QByteArray>("document");
        // These five members are required in documents of either age. The moved and erased counts
        // are not in the list because older documents lack them.
        for (const char* member : {"id", "date", "freedBytes", "deletedCount", "errorCount"})
            QTest::addRow("no %s", member)
                << variant(goodRun(), QString::fromLatin1(member), nullptr);
        // An id is accepted only with its hyphens and without braces. In the third of these rows
        // the last digit is G, so the shape is right but the content is not hexadecimal.
        QTest::newRow("id with braces")
            << variant(goodRun(), "id", "\"{5B3F9A2C-1D4E-4F60-8A7B-9C0D1E2F3A4B}\"");
        QTest::newRow("id without hyphens")
            << variant(goodRun(), "id", "\"5B3F9A2C1D4E4F608A7B9C0D1E2F3A4B\"");
        QTest::newRow("id not hex")
            << variant(goodRun(), "id", "\"5B3F9A2C-1D4E-4F60-8A7B-9C0D1E2F3A4G\"");
        QTest::newRow("id as number") << variant(goodRun(), "id", "5");
        // The date is stored as a number of seconds, so even a well-formed ISO date string is
        // refused.
        QTest::newRow("date as string") << variant(goodRun(), "date", "\"2026-07-05T03:00:00Z\"");
        QTest::newRow("freed bytes with fraction") << variant(goodRun(), "freedBytes", "1.5");
        // A boolean is not read as a count, although false could pass for 0 in a looser
        // conversion.
        QTest::newRow("error count as bool") << variant(goodRun(), "errorCount", "false");
        QTest::newRow("not JSON") << QByteArray("last run");
        // The newer members may be absent, but when present they are whole numbers.
        QTest::newRow("moved count as string") << variant(splitRun(), "movedCount", "\"3\"");
        QTest::newRow("erased bytes with fraction") << variant(splitRun(), "erasedBytes", "2.5");
        // Null is not the same as absent: the older document decodes without movedBytes, but not
        // with movedBytes set to null.
        QTest::newRow("moved bytes null") << variant(goodRun(), "movedBytes", "null");
        QTest::newRow("erased count beyond 64 bits") << variant(splitRun(), "erasedCount", "1e30");
        // The stopped member is optional as well, but when present it must be a real boolean.
        QTest::newRow("stopped as number") << variant(splitRun(), "stopped", "1");
        QTest::newRow("stopped as string") << variant(goodRun(), "stopped", "\"true\"");
    }
    void runDocumentsThatDoNotDecode()
    {
        QFETCH(QByteArray, document);
        QVERIFY(ScheduleRun::fromJson(goodRun()));
        QVERIFY(!ScheduleRun::fromJson(document));
    }

    void runRoundTripsItsNumbersExactly_data()
    {
        QTest::addColumn<double>("date");
        // The rows cover fractions of various lengths, a whole number and a negative value, which
        // stands for a moment before the reference date.
        QTest::newRow("microseconds") << 787654321.123456;
        QTest::newRow("full double precision") << 800000000.1234567;
        QTest::newRow("tiny fraction") << 0.1;
        QTest::newRow("whole seconds") << 812345678.0;
        QTest::newRow("before the reference date") << -12345.678;
    }
    void runRoundTripsItsNumbersExactly()
    {
        QFETCH(double, date);
        // Seventeen significant digits are enough to identify any double, so the text put into the
        // document reads back as the same value as the column. With fewer digits the test itself
        // could lose precision.
        const QByteArray stored =
            variant(goodRun(), "date", QByteArray::number(date, 'g', 17).constData());
        const auto run = ScheduleRun::fromJson(stored);
        QVERIFY(run);
        QCOMPARE(run->date, date); // exact, not fuzzy
        const QByteArray written = run->toJson();
        QCOMPARE(QJsonDocument::fromJson(written).object().value("date").toDouble(), date);
        const auto again = ScheduleRun::fromJson(written);
        QCOMPARE(again, run);
        // Comparing the bytes shows that writing is stable: reading a written document and writing
        // it again changes nothing, the digits of the date included.
        QCOMPARE(again->toJson(), written);
    }

    // Documents of both ages load; each is written back as it was read, an older one without
    // members it never had. Missing counts read as 0 and the record says it cannot tell moved
    // from erased.
    void runDocumentsOfBothAges_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("split");
        QTest::addColumn<qint64>("moved");
        QTest::addColumn<qint64>("erasedBytes");
        // An int column carries the three states of an optional boolean: -1 for absent, 0 for
        // false and 1 for true.
        QTest::addColumn<int>("stopped"); // -1: absent
        QTest::newRow("before moved and erased were kept")
            << goodRun() << false << qint64(0) << qint64(0) << -1;
        QTest::newRow("with moved and erased")
            << splitRun() << true << qint64(3) << qint64(234567) << -1;
        // One of the newer members is not enough for a split. The moved count of 4 is kept and
        // written back, but hasSplit stays false because the other three are missing.
        QTest::newRow("only some of them")
            << variant(goodRun(), "movedCount", "4") << false << qint64(4) << qint64(0) << -1;
        // An unknown member does not stop the document from loading, but it is not carried along
        // when the record is written.
        QTest::newRow("a member from a later version")
            << variant(splitRun(), "trashedElsewhere", "7") << true << qint64(3) << qint64(234567)
            << -1;
        QTest::newRow("stopped") << variant(splitRun(), "stopped", "true") << true << qint64(3)
                                 << qint64(234567) << 1;
        QTest::newRow("said not stopped")
            << variant(goodRun(), "stopped", "false") << false << qint64(0) << qint64(0) << 0;
    }
    void runDocumentsOfBothAges()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, split);
        QFETCH(qint64, moved);
        QFETCH(qint64, erasedBytes);
        QFETCH(int, stopped);
        const auto run = ScheduleRun::fromJson(document);
        QVERIFY(run);
        // The column is turned back into an optional, so a stored false stays distinct from a
        // member that was never there.
        QCOMPARE(run->stopped, stopped < 0 ? std::nullopt : std::optional<bool>(stopped == 1));
        QCOMPARE(run->freedBytes, 1234567);
        QCOMPARE(run->deletedCount, 12);
        QCOMPARE(run->hasSplit(), split);
        // value_or(0) treats a missing count as 0 here. Whether it was really missing is settled
        // by the comparison of the written members below.
        QCOMPARE(run->movedCount.value_or(0), moved);
        QCOMPARE(run->erasedBytes.value_or(0), erasedBytes);

        // Written again: the same members with the same values, nothing added.
        QJsonObject expected = QJsonDocument::fromJson(document).object();
        // The unknown member is the one permitted loss. On rows without it, remove does nothing.
        expected.remove(QStringLiteral("trashedElsewhere"));
        // The documents are compared as objects, so the order of members does not matter. A
        // missing count written as 0 would fail here, since the expected object has no such
        // member.
        QCOMPARE(QJsonDocument::fromJson(run->toJson()).object(), expected);
        QCOMPARE(ScheduleRun::fromJson(run->toJson()), run);

        // Through the settings file too.
        QTemporaryDir dir;
        host::QtSettings settings(dir.filePath(QStringLiteral("Dustoria.conf")));
        QVERIFY(settings.setValue(Schedule::lastRunKey, document));
        const auto loaded = ScheduleRun::load(settings);
        QCOMPARE(loaded, run);
        // Saving replaces the document stored under the same key, so the last comparison reads
        // what save wrote and not the original bytes.
        QVERIFY(loaded->save(settings));
        QCOMPARE(QJsonDocument::fromJson(*settings.value(Schedule::lastRunKey)).object(), expected);
    }

    void runMadeFromCleanupTotalsKeepsMovedAndErased()
    {
        // The totals are consistent: 2 moved and 3 erased items make 5, and 200 and 300 bytes make
        // 500. All the numbers differ, so two members mixed up in writing would be noticed.
        CleanupResult totals;
        totals.deletedCount = 5;
        totals.freedBytes = 500;
        totals.movedCount = 2;
        totals.movedBytes = 200;
        totals.erasedCount = 3;
        totals.erasedBytes = 300;
        // The error count is passed separately, as the second argument, and is not taken from the
        // totals.
        const ScheduleRun run = ScheduleRun::make(totals, 4);
        QVERIFY(run.hasSplit());
        const QJsonObject written = QJsonDocument::fromJson(run.toJson()).object();
        QCOMPARE(written.value("freedBytes").toInteger(), 500);
        QCOMPARE(written.value("deletedCount").toInteger(), 5);
        QCOMPARE(written.value("errorCount").toInteger(), 4);
        QCOMPARE(written.value("movedCount").toInteger(), 2);
        QCOMPARE(written.value("movedBytes").toInteger(), 200);
        QCOMPARE(written.value("erasedCount").toInteger(), 3);
        QCOMPARE(written.value("erasedBytes").toInteger(), 300);
        // A run made from totals that were not stopped leaves the member out and does not write
        // false. This differs from a loaded document that says false, which keeps it.
        QVERIFY(!written.contains("stopped"));

        totals.stopped = true;
        const QJsonObject stopped =
            QJsonDocument::fromJson(ScheduleRun::make(totals, 4).toJson()).object();
        QCOMPARE(stopped.value("stopped"), QJsonValue(true));
    }

    void runIdIsWrittenInCanonicalUpperCase()
    {
        // Lower-case hex digits are accepted on reading, but writing turns them into capitals, so
        // an id has one spelling once it has been saved.
        const auto lower = ScheduleRun::fromJson(
            variant(goodRun(), "id", "\"5b3f9a2c-1d4e-4f60-8a7b-9c0d1e2f3a4b\""));
        QVERIFY(lower);
        QCOMPARE(QJsonDocument::fromJson(lower->toJson()).object().value("id").toString(),
                 "5B3F9A2C-1D4E-4F60-8A7B-9C0D1E2F3A4B");
        const ScheduleRun fresh = ScheduleRun::make(1, 2, 3);
        // An id made here contains random hex digits, so it is compared with its own upper-case
        // form instead of a fixed text.
        const QString text = fresh.idText();
        QCOMPARE(text, text.toUpper());
        QCOMPARE(ScheduleRun::fromJson(fresh.toJson()), fresh);
        // Each run made gets an id of its own, even when the counts passed in are the same.
        QVERIFY(ScheduleRun::make(0, 0, 0).id != fresh.id);
    }

    void runDateIsSecondsSinceTheReferenceDate()
    {
        // The expected number counts from the start of 2001 in UTC: 9316 days of 86400 seconds are
        // 804902400, one more hour gives 804906000, and the 250 milliseconds add 0.25. That
        // fraction is exact in binary, so the way back gives the same moment.
        const QDateTime moment(QDate(2026, 7, 5), QTime(1, 0, 0, 250), Qt::UTC);
        const double seconds = ScheduleRun::referenceSeconds(moment);
        QCOMPARE(seconds, 804'906'000.25);
        QCOMPARE(ScheduleRun::fromReferenceSeconds(seconds), moment);
        // The run is made before the current time is read, so its age should not be negative. The
        // five seconds leave room for a slow machine.
        const qint64 age =
            ScheduleRun::make(0, 0, 0).dateTime().msecsTo(QDateTime::currentDateTimeUtc());
        QVERIFY2(age >= 0 && age < 5000, qPrintable(QString::number(age)));
    }

    void labels()
    {
        QCOMPARE(Schedule::displayName(ScheduleFrequency::daily), "Every day");
        QCOMPARE(Schedule::displayName(ScheduleFrequency::weekly), "Every week");
        QStringList names;
        // Each number is joined to its short name, so one string checks the order, the stored
        // values and the labels together. Sunday is 1 and Saturday is 7.
        for (Weekday d : Schedule::allWeekdays())
            names << QString::number(int(d)) + Schedule::shortName(d);
        QCOMPARE(names.join(' '), "1Sun 2Mon 3Tue 4Wed 5Thu 6Fri 7Sat");
        // 0 and 8 lie just outside the range of 1 to 7 and give no weekday. This matters because a
        // decoded record may hold such a number.
        QVERIFY(!Schedule::weekdayFromRawValue(0));
        QVERIFY(!Schedule::weekdayFromRawValue(8));
    }

    // The week is shown from the locale's first day; each day keeps its stored number.
    void weekOrder_data()
    {
        // Each expected week is the same circle of seven days started at another point, so after
        // Saturday, number 7, comes Sunday, number 1.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("week");
        QTest::newRow("en_US: Sunday") << "en_US"
                                       << "1Sun 2Mon 3Tue 4Wed 5Thu 6Fri 7Sat";
        QTest::newRow("C: Monday") << "C"
                                   << "2Mon 3Tue 4Wed 5Thu 6Fri 7Sat 1Sun";
        QTest::newRow("de_DE: Monday") << "de_DE"
                                       << "2Mon 3Tue 4Wed 5Thu 6Fri 7Sat 1Sun";
        QTest::newRow("en_GB: Monday") << "en_GB"
                                       << "2Mon 3Tue 4Wed 5Thu 6Fri 7Sat 1Sun";
        QTest::newRow("ar_EG: Saturday") << "ar_EG"
                                         << "7Sat 1Sun 2Mon 3Tue 4Wed 5Thu 6Fri";
    }
    void weekOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QString, week);
        QStringList names;
        // Qt numbers its days from Monday as 1 to Sunday as 7, while the stored numbers start with
        // Sunday as 1. The locale's first day therefore has to be converted: Saturday is 6 in Qt
        // and 7 here, as the ar_EG row expects.
        for (Weekday d : Schedule::weekdaysInWeekOrder(QLocale(locale)))
            names << QString::number(int(d)) + Schedule::shortName(d);
        QCOMPARE(names.join(' '), week);
    }
};

DUSTORIA_GUILESS_TEST(TestScheduleRecords)
#include "tst_schedulerecords.moc"
