/*
 * Checks that a cleanup journal survives the way to JSON and back, that damaged bytes are refused
 * with an error, and that the archive saves, loads and finds journals. The tests start from
 * sample(), a stopped scheduled cleanup, and change their own copy of it. The archive test runs on
 * files held in a map, so it can plant torn or misnamed ones past save() and look at what load()
 * left behind.
 */
#include "CleanupJournal.h"
#include "JournalArchive.h"
#include "JournalFiles.h"
#include "TestSuite.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <map>

namespace {

CleanupJournal sample()
{
    CleanupJournal j;
    // The 890 milliseconds are there to be lost: a format that keeps whole seconds would fail the
    // round trip.
    j.started = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 890), Qt::UTC);
    // The id is made from the start time, so a test that moves the start must make a new id as
    // well.
    j.id = CleanupJournal::newId(j.started);
    j.ended = j.started.addSecs(3);
    j.origin = CleanupJournal::Origin::schedule;
    j.categories = {QStringLiteral("User Caches"), QStringLiteral("Trash")};
    j.state = CleanupJournal::State::stopped;
    // 2 to the power of 42 does not fit in 32 bits, so a narrowing on the way through JSON shows.
    j.diskFreeAfter = std::int64_t(1) << 42;
    using E = CleanupJournal::Entry;
    E moved;
    // Not UTF-8, a newline and a quote: the bytes must come back exactly.
    moved.path = "/home/u/.cache/\xff\xfe odd\n\"name";
    moved.kind = E::Kind::moved;
    moved.bytes = 3000;
    // The name in the Trash ends in ".2" and so differs from the original name. Code that rebuilt
    // one from the other would not match.
    moved.trashLocation = "/home/u/.local/share/Trash/files/\xff\xfe odd\n\"name.2";
    moved.can = "/home/u/.local/share/Trash";
    moved.infoPath = moved.path;
    moved.deletionDate = QStringLiteral("2026-03-04T06:06:07");
    moved.device = 2049;
    moved.inode = (std::uint64_t(1) << 60) + 7; // beyond what a double holds exactly
    moved.returned = E::Return::back;
    const auto entry = [](const QByteArray& path, E::Kind kind, std::int64_t bytes,
                          const QString& reason = {}) {
        E e;
        e.path = path;
        e.kind = kind;
        e.bytes = bytes;
        e.reason = reason;
        return e;
    };
    const E erased = entry("/home/u/.local/share/Trash/files/old", E::Kind::erased, 400);
    const E refused = entry("/home/u/.cache/kept", E::Kind::refused, 20,
                            QStringLiteral("it changed in the last hour"));
    const E pending = entry("/home/u/.cache/later", E::Kind::pending, 5);
    // Tests pick entries by position: 0 is moved, 1 erased, 2 refused and 3 pending. Keep this
    // order when adding one.
    j.entries = {moved, erased, refused, pending};
    return j;
}

// Journal files held in memory, as a test's stand-in for the state folder.
class MemoryJournalFiles : public host::JournalFiles {
public:
    // The map sorts by name, and the names begin with the date, so names() lists the oldest first.
    // The newest-first order expected of load() cannot come from here.
    std::map<QString, QByteArray> files;
    QByteArray folder() const override { return "/memory"; }
    QString write(const QString& name, const QByteArray& bytes) override
    {
        files[name] = bytes;
        // An empty string means success; an error would be its text.
        return {};
    }
    QStringList names() const override
    {
        QStringList out;
        for (const auto& [name, bytes] : files) {
            // Files set aside end in ".json.damaged", so this test drops them and a later load
            // does not meet them again.
            if (name.endsWith(QStringLiteral(".json")))
                out.append(name);
        }
        return out;
    }
    std::optional<QByteArray> read(const QString& name) const override
    {
        const auto found = files.find(name);
        // A missing file gives no value at all, which keeps it apart from a file that is there but
        // empty.
        return found == files.end() ? std::nullopt : std::optional(found->second);
    }
    QString setAside(const QString& name) override
    {
        files[name + QStringLiteral(".damaged")] = files[name];
        files.erase(name);
        return {};
    }
};

} // namespace

class TestCleanupJournal : public QObject {
    Q_OBJECT

private slots:
    void roundTrip()
    {
        const CleanupJournal j = sample();
        QString error;
        const std::optional<CleanupJournal> read = CleanupJournal::fromJson(j.toJson(), &error);
        QVERIFY2(read, qPrintable(error));
        // Comparing the entries first tells a fault in them apart from one in the journal's other
        // fields.
        QCOMPARE(read->entries, j.entries);
        QCOMPARE(*read, j);

        // A journal of a cleanup still running: no end, no free space measured.
        CleanupJournal running = sample();
        running.state = CleanupJournal::State::running;
        running.ended = {};
        // What was never measured must come back as absent, not as zero, which would read as a
        // full disk.
        running.diskFreeAfter.reset();
        QCOMPARE(CleanupJournal::fromJson(running.toJson()), std::optional(running));
    }

    void totals()
    {
        CleanupJournal j = sample();
        // The sample's moved entry is marked as put back. Clearing that leaves its 3000 bytes
        // counted as lying in the Trash.
        j.entries[0].returned = CleanupJournal::Entry::Return::none;
        j.entries.append(j.entries[2]); // the same reason twice is said once
        const CleanupJournal::Totals t = j.totals();
        QCOMPARE(t.movedCount, 1);
        QCOMPARE(t.inTrashBytes, 3000);
        QCOMPARE(t.erasedBytes, 400);
        // The refused entry and its copy make two; the pending entry adds nothing to this count.
        QCOMPARE(t.leftCount, 2);
        QCOMPARE(t.reasons, QStringList{QStringLiteral("it changed in the last hour")});
    }

    void damagedIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = sample().toJson();
        // Each edited row starts from a good journal and changes one thing, so a refusal can only
        // come from that change.
        const auto edited = [&](const std::function<void(QJsonObject&)>& edit) {
            QJsonObject root = QJsonDocument::fromJson(good).object();
            edit(root);
            return QJsonDocument(root).toJson();
        };
        // Qt's JSON containers hand out copies, so the changed entry has to be put back into the
        // array and the array into the root. An undefined value removes the key instead of setting
        // it.
        const auto editEntry = [&](int index, const QString& key, const QJsonValue& value) {
            return edited([&](QJsonObject& root) {
                QJsonArray entries = root.value("entries").toArray();
                QJsonObject entry = entries[index].toObject();
                if (value.isUndefined())
                    entry.remove(key);
                else
                    entry.insert(key, value);
                entries[index] = entry;
                root.insert("entries", entries);
            });
        };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short by a crash") << good.left(good.size() / 2);
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("another version") << edited([](QJsonObject& r) { r.insert("version", 2); });
        QTest::newRow("no id") << edited([](QJsonObject& r) { r.remove("id"); });
        // The id is also the name of the journal's file, so text with path separators must not
        // pass as one.
        QTest::newRow("id of another shape")
            << edited([](QJsonObject& r) { r.insert("id", "../../etc/passwd"); });
        QTest::newRow("start not a time")
            << edited([](QJsonObject& r) { r.insert("started", "yesterday"); });
        QTest::newRow("unknown origin")
            << edited([](QJsonObject& r) { r.insert("origin", "cron"); });
        QTest::newRow("unknown state") << edited([](QJsonObject& r) { r.insert("state", "done"); });
        QTest::newRow("entries not a list")
            << edited([](QJsonObject& r) { r.insert("entries", "none"); });
        QTest::newRow("path not base64") << editEntry(1, "path", "%%%");
        // The base64 is valid and decodes to "etc", so it is the missing leading slash that has to
        // be noticed.
        QTest::newRow("relative path")
            << editEntry(1, "path", QString::fromLatin1(QByteArray("etc").toBase64()));
        QTest::newRow("negative size") << editEntry(1, "bytes", -5);
        QTest::newRow("unknown kind") << editEntry(1, "kind", "shredded");
        // Entry 0 is the moved one, the kind for which the inode is required.
        QTest::newRow("moved without its inode") << editEntry(0, "inode", QJsonValue::Undefined);
        QTest::newRow("moved with a damaged location")
            << editEntry(0, "trashLocation", QJsonValue(42));
    }
    void damagedIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        // A refusal has two halves: no journal comes back, and the error says why.
        QVERIFY(!CleanupJournal::fromJson(bytes, &error));
        QVERIFY(!error.isEmpty());
    }

    // A damaged journal is set aside with a line; the others are read, newest first.
    void archiveSetsDamagedAside()
    {
        MemoryJournalFiles files;
        CleanupJournal older = sample();
        CleanupJournal newer = sample();
        newer.started = older.started.addDays(1);
        newer.id = CleanupJournal::newId(newer.started);
        QVERIFY(JournalArchive::save(files, older).isEmpty());
        QVERIFY(JournalArchive::save(files, newer).isEmpty());
        files.files[QStringLiteral("20260304-000000-abcde.json")] = "{ torn";
        // A file whose content names another cleanup is not taken for this one.
        files.files[QStringLiteral("20260101-000000-fffff.json")] = older.toJson();

        const JournalArchive::Loaded loaded = JournalArchive::load(files);
        // Four files went in. Two load, and the torn one and the misnamed one account for the two
        // notes.
        QCOMPARE(loaded.journals.size(), 2);
        QCOMPARE(loaded.journals[0].id, newer.id);
        QCOMPARE(loaded.journals[1].id, older.id);
        QCOMPARE(loaded.notes.size(), 2);
        QVERIFY2(loaded.notes[0].contains(QStringLiteral("set aside")),
                 qPrintable(loaded.notes[0]));
        // Setting aside renames: the content stays under the longer name and the old name is gone.
        QVERIFY(files.files.count(QStringLiteral("20260304-000000-abcde.json.damaged")));
        QVERIFY(!files.files.count(QStringLiteral("20260304-000000-abcde.json")));

        // Found by id; an id of no journal or of another shape finds nothing.
        QCOMPARE(JournalArchive::find(files, older.id)->id, older.id);
        QVERIFY(!JournalArchive::find(files, QStringLiteral("20200101-000000-00000")));
        QVERIFY(!JournalArchive::find(files, QStringLiteral("../x")));
        // The newest only, when asked for one.
        QCOMPARE(JournalArchive::load(files, 1).journals.size(), 1);
    }
};

DUSTORIA_GUILESS_TEST(TestCleanupJournal)
#include "tst_cleanupjournal.moc"
