/*
 * Checks that a ScanResults keeps its totals right and announces its changes precisely, and that a
 * ScanItemsModel on top of it passes them on to views. The table test applies one operation per
 * row to the same small fixture, records the signals it causes, and compares the totals with the
 * expected text and with a slow recount. The other tests run fixed sequences that look at the
 * order of selected items, the model's resets and row ranges, and list storage that must not move.
 * Recorders and spies are attached only after the fixture is loaded, so loading it does not count.
 */
#include "ScanItemsModel.h"
#include "ScanResults.h"
#include "TestSuite.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

using Op = std::function<void(ScanResults&)>;
using Totals = ScanResults::Totals;

constexpr CleanupCategory caches = CleanupCategory::userCaches;
constexpr CleanupCategory logs = CleanupCategory::logs;
constexpr CleanupCategory pip = CleanupCategory::pipCache;

// Identities follow from the path, so table rows can name items.
QUuid idOf(const QByteArray& path)
{
    // Name-based, so the same path gives the same identity on each call. Two items with one path
    // would share it, even in different categories.
    return QUuid::createUuidV5(QUuid(), path);
}

ScanItem made(const QByteArray& path, std::int64_t size, CleanupCategory category,
              bool selected = true)
{
    return ScanItem{idOf(path), path, size, category, selected};
}

// Caches a(30) b(20) c(10), logs x(5, not selected), an empty pip entry.
ScanResults::ItemsMap fixture()
{
    // The order within each list matters, since the expected signals name rows by index. A
    // selected size of 30 can mean a alone or b with c; the count beside it tells them apart.
    return {{caches, {made("a", 30, caches), made("b", 20, caches), made("c", 10, caches)}},
            {logs, {made("x", 5, logs, false)}},
            {pip, {}}};
}

// The totals counted the slow way, to hold the running ones against.
Totals recounted(const QList<ScanItem>& list)
{
    Totals t;
    for (const ScanItem& item : list) {
        t.size += item.size;
        ++t.count;
        if (item.selected) {
            t.selectedSize += item.size;
            ++t.selectedCount;
        }
    }
    return t;
}

// "count/selected count size/selected size"
QString describe(const Totals& t)
{
    // All four numbers go into one string, so a single comparison covers them and a failure shows
    // them together. The fixture's caches read "3/3 60/60".
    return QStringLiteral("%1/%2 %3/%4")
        .arg(t.count)
        .arg(t.selectedCount)
        .arg(t.size)
        .arg(t.selectedSize);
}

// Records the signals of a ScanResults as short words, in order.
struct Recorder {
    QStringList heard;
    explicit Recorder(ScanResults& results)
    {
        // The lambdas hold this and have no context object to disconnect them, so a Recorder must
        // stay where it was built for as long as the results can still signal.
        QObject::connect(&results, &ScanResults::replaced, [this](CleanupCategory c) {
            heard << QStringLiteral("replaced %1").arg(int(c));
        });
        QObject::connect(
            &results, &ScanResults::selectionChanged,
            [this](CleanupCategory c, int first, int last) {
                // Both ends are inclusive: a change of the second row alone reads "1-1".
                heard << QStringLiteral("rows %1 %2-%3").arg(int(c)).arg(first).arg(last);
            });
        QObject::connect(&results, &ScanResults::changed,
                         [this] { heard << QStringLiteral("changed"); });
    }
};

} // namespace

// Lets a test table hold an Op column. The macro has to stand at global scope and before the first
// use of Op as a column type.
Q_DECLARE_METATYPE(Op)

class TestScanResults : public QObject {
    Q_OBJECT

private slots:
    // Each change keeps the running totals equal to a full count, per category and overall,
    // and says what changed: the category, and the rows for a change of selection.
    void changesKeepTotalsAndSayWhatChanged_data()
    {
        // Each row must stream its values in this column order and with exactly these types, which
        // is why the lambdas below are wrapped in Op.
        QTest::addColumn<Op>("op");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QString>("cachesTotals");
        QTest::addColumn<QString>("logsTotals");

        const int c = int(caches), l = int(logs), p = int(pip);
        // Taking a list of QString lets plain literals such as "changed" stand beside strings
        // built with arg.
        auto words = [](std::initializer_list<QString> w) { return QStringList(w); };

        QTest::newRow("nothing") << Op([](ScanResults&) {}) << QStringList{}
                                 << QStringLiteral("3/3 60/60") << QStringLiteral("1/0 5/0");
        QTest::newRow("toggle one off")
            << Op([](ScanResults& r) { QVERIFY(r.toggle(caches, idOf("b"))); })
            << words({QStringLiteral("rows %1 1-1").arg(c), "changed"})
            << QStringLiteral("3/2 60/40") << QStringLiteral("1/0 5/0");
        QTest::newRow("toggle one on")
            << Op([](ScanResults& r) { QVERIFY(r.toggle(logs, idOf("x"))); })
            << words({QStringLiteral("rows %1 0-0").arg(l), "changed"})
            << QStringLiteral("3/3 60/60") << QStringLiteral("1/1 5/5");
        // Signals are not merged: two toggles give two pairs, although the totals end where they
        // began.
        QTest::newRow("toggle twice") << Op([](ScanResults& r) {
            r.toggle(caches, idOf("c"));
            r.toggle(caches, idOf("c"));
        })
                                      << words({QStringLiteral("rows %1 2-2").arg(c), "changed",
                                                QStringLiteral("rows %1 2-2").arg(c), "changed"})
                                      << QStringLiteral("3/3 60/60") << QStringLiteral("1/0 5/0");
        // The returned true means that the item was found, not that it changed; no signal follows.
        QTest::newRow("set to what it is")
            << Op([](ScanResults& r) { QVERIFY(r.setSelected(caches, idOf("a"), true)); })
            << QStringList{} << QStringLiteral("3/3 60/60") << QStringLiteral("1/0 5/0");
        QTest::newRow("set off") << Op([](ScanResults& r) {
            QVERIFY(r.setSelected(caches, idOf("a"), false));
        }) << words({QStringLiteral("rows %1 0-0").arg(c), "changed"})
                                 << QStringLiteral("3/2 60/30") << QStringLiteral("1/0 5/0");
        // The lookup stays within the given category: x exists, but in logs, so asking caches for
        // it fails.
        QTest::newRow("unknown identity") << Op([](ScanResults& r) {
            QVERIFY(!r.toggle(caches, idOf("x")));
            QVERIFY(!r.toggle(caches, QUuid()));
            QVERIFY(!r.setSelected(logs, idOf("a"), false));
        }) << QStringList{} << QStringLiteral("3/3 60/60")
                                          << QStringLiteral("1/0 5/0");
        // Deselecting moves only the selected half of the totals: caches go from 3/3 60/60 to 3/0
        // 60/0.
        QTest::newRow("select all off, then on")
            << Op([](ScanResults& r) {
                   r.selectAll(caches, false);
                   r.selectAll(logs, true);
               })
            << words({QStringLiteral("rows %1 0-2").arg(c), "changed",
                      QStringLiteral("rows %1 0-0").arg(l), "changed"})
            << QStringLiteral("3/0 60/0") << QStringLiteral("1/1 5/5");
        // A category without an entry stays silent, unlike the empty pip entry in the next row.
        QTest::newRow("select all without entry")
            << Op([](ScanResults& r) { r.selectAll(CleanupCategory::trash, false); })
            << QStringList{} << QStringLiteral("3/3 60/60") << QStringLiteral("1/0 5/0");
        // Each entry is announced even if no flag flips: logs were already off. For the empty pip
        // list the last row is size minus one, so the range reads "0--1".
        QTest::newRow("everywhere off") << Op([](ScanResults& r) { r.selectAllEverywhere(false); })
                                        << words({QStringLiteral("rows %1 0-2").arg(c), "changed",
                                                  QStringLiteral("rows %1 0-0").arg(l), "changed",
                                                  QStringLiteral("rows %1 0--1").arg(p), "changed"})
                                        << QStringLiteral("3/0 60/0") << QStringLiteral("1/0 5/0");
        // A replace ends with changed even when no list differs, but names no category as
        // replaced.
        QTest::newRow("same lists passed back")
            << Op([](ScanResults& r) { r.replace(r.itemsByCategory()); }) << words({"changed"})
            << QStringLiteral("3/3 60/60") << QStringLiteral("1/0 5/0");
        QTest::newRow("one list replaced, one entry gone")
            << Op([](ScanResults& r) {
                   ScanResults::ItemsMap next = r.itemsByCategory();
                   next[caches] = {made("d", 7, caches, false)};
                   // A dropped entry is announced just like a new list, and its totals fall to
                   // zero. One changed covers both categories.
                   next.erase(logs);
                   r.replace(next);
               })
            << words({QStringLiteral("replaced %1").arg(c), QStringLiteral("replaced %1").arg(l),
                      "changed"})
            << QStringLiteral("1/0 7/0") << QStringLiteral("0/0 0/0");
        QTest::newRow("a changed copy of a list") << Op([](ScanResults& r) {
            ScanResults::ItemsMap next = r.itemsByCategory();
            // The map is a copy, and writing to its list detaches that list, so the results see
            // the new flag only through replace.
            next[caches][0].selected = false;
            r.replace(next);
        }) << words({QStringLiteral("replaced %1").arg(c), "changed"})
                                                  << QStringLiteral("3/2 60/30")
                                                  << QStringLiteral("1/0 5/0");
        QTest::newRow("toggle after a replace")
            << Op([](ScanResults& r) {
                   ScanResults::ItemsMap next = r.itemsByCategory();
                   // Without a, item c moves from row 2 to row 1. The toggle must find it there,
                   // leaving b and c with size 30, of which 20 is selected.
                   next[caches].removeFirst();
                   r.replace(next);
                   r.toggle(caches, idOf("c"));
               })
            << words({QStringLiteral("replaced %1").arg(c), "changed",
                      QStringLiteral("rows %1 1-1").arg(c), "changed"})
            << QStringLiteral("2/1 30/20") << QStringLiteral("1/0 5/0");
    }
    void changesKeepTotalsAndSayWhatChanged()
    {
        QFETCH(Op, op);
        QFETCH(QStringList, heard);
        QFETCH(QString, cachesTotals);
        QFETCH(QString, logsTotals);

        ScanResults results;
        results.replace(fixture());
        Recorder recorder(results);
        // Totals read from a slot tied to `changed` are already up to date.
        QList<Totals> seen;
        // Connected before the operation runs, so each changed it causes adds one reading.
        connect(&results, &ScanResults::changed, this, [&] { seen << results.totals(caches); });
        op(results);
        // A QVERIFY that fails inside the operation only leaves the lambda, so the failure has to
        // be picked up here.
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(recorder.heard, heard);
        QCOMPARE(describe(results.totals(caches)), cachesTotals);
        QCOMPARE(describe(results.totals(logs)), logsTotals);
        Totals overall;
        // Runs over the whole catalogue, so categories without an entry must also match the
        // recount of an empty list.
        for (CleanupCategory category : Catalogue::allCases()) {
            QCOMPARE(describe(results.totals(category)),
                     describe(recounted(results.items(category))));
            overall += results.totals(category);
        }
        QCOMPARE(describe(results.overall()), describe(overall));
        QCOMPARE(results.overall().selectedCount, int(results.selectedItems().size()));
        QCOMPARE(results.overall().count, int(results.allItems().size()));
        // Operations that signal nothing leave no reading. Only the last one has to match: "toggle
        // twice" reads 3/2 60/50 first and 3/3 60/60 at the end.
        if (!seen.isEmpty())
            QCOMPARE(describe(seen.last()), cachesTotals);
    }

    // The selected items come in catalogue order, then list order.
    void selectedItemsInOrder()
    {
        ScanResults results;
        results.replace(fixture());
        results.toggle(logs, idOf("x"));
        results.toggle(caches, idOf("b"));
        QList<QByteArray> paths;
        for (const ScanItem& item : results.selectedItems())
            paths << item.path;
        // Toggled first, x still comes last. The extra parentheses keep the commas of the list
        // from splitting the macro's arguments.
        QCOMPARE(paths, (QList<QByteArray>{"a", "c", "x"}));
        // An empty list still counts as an entry; a category without one yields an empty list.
        QVERIFY(results.hasEntry(pip));
        QVERIFY(!results.hasEntry(CleanupCategory::trash));
        QVERIFY(results.items(CleanupCategory::trash).isEmpty());
    }

    // The list model of one category changes only through the results' signals, with a reset
    // around a new list and one dataChanged range for a change of selection.
    void itemsModelFollowsItsCategory()
    {
        ScanResults results;
        results.replace(fixture());
        ScanItemsModel model(&results, caches);
        // Checks the model's consistency as it signals and reports a violation as a failure of
        // this test.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy rows(&model, &QAbstractItemModel::dataChanged);
        QCOMPARE(model.rowCount(), 3);

        // Another category's changes leave it alone.
        results.toggle(logs, idOf("x"));
        ScanResults::ItemsMap next = results.itemsByCategory();
        next[pip] = {made("w", 9, pip)};
        // The caches list goes back unchanged, so its model must not reset even though the whole
        // map was replaced.
        results.replace(next);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(rows.count(), 0);

        // Writing the selected role goes through the results.
        QVERIFY(model.setData(model.index(2), false, ScanItemsModel::SelectedRole));
        QVERIFY(!results.items(caches)[2].selected);
        QCOMPARE(results.totals(caches).selectedCount, 2);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows[0][0].toModelIndex().row(), 2);
        QCOMPARE(rows[0][1].toModelIndex().row(), 2);
        QCOMPARE(model.index(2).data(ScanItemsModel::SelectedRole).toBool(), false);
        // The name role is refused, so setData returns false for it.
        QVERIFY(!model.setData(model.index(0), false, ScanItemsModel::NameRole));

        results.selectAll(caches, false);
        QCOMPARE(rows.count(), 2);
        // One signal spans the whole list, including row 2, which was already off.
        QCOMPARE(rows[1][1].toModelIndex().row(), 2);
        QCOMPARE(model.index(0).data(ScanItemsModel::SelectedRole).toBool(), false);

        // The reset begins while the model still has the rows views know.
        int rowsBeforeReset = -1;
        connect(&model, &QAbstractItemModel::modelAboutToBeReset, this,
                [&] { rowsBeforeReset = model.rowCount(); });
        next = results.itemsByCategory();
        // Removing the entry empties the model through a single reset, from three rows to none.
        next.erase(caches);
        results.replace(next);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(rowsBeforeReset, 3);
        QCOMPARE(model.rowCount(), 0);
    }

    // A change of selection flips flags in the stored list itself, however many models show
    // it: no change of one row copies the whole list.
    void selectionChangesKeepTheListInPlace()
    {
        ScanResults results;
        results.replace(fixture());
        ScanItemsModel model(&results, caches);
        // Only the address is kept. A QList copy held here would share the data and force the next
        // write to detach, which is the very thing being checked.
        const ScanItem* stored = results.items(caches).constData();

        results.toggle(caches, idOf("b"));
        QVERIFY(model.setData(model.index(0), false, ScanItemsModel::SelectedRole));
        results.selectAll(caches, true);
        results.selectAllEverywhere(false);
        // An equal address after single and bulk changes shows that none of them detached the
        // list.
        QCOMPARE(results.items(caches).constData(), stored);
        QCOMPARE(model.index(1).data(ScanItemsModel::SelectedRole).toBool(), false);
    }
};

// The moc include has to follow because the Q_OBJECT class is defined in this source file, not in
// a header.
DUSTORIA_GUILESS_TEST(TestScanResults)
#include "tst_scanresults.moc"
