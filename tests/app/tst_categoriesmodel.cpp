/*
 * Drives the two list models of cleanup categories through a real ScanResults and checks the rows,
 * the entries and the signals that come out. Data flows one way: the tests change the results,
 * CategoriesModel turns them into category totals, and TopCategoriesModel ranks that model's rows.
 * The tests read both models through the CategoriesModel roles. Each test builds its own results
 * and models, and attaches a model tester before it changes the results, so that each update is
 * also checked for consistent row signals.
 */
#include "CategoriesModel.h"
#include "LinuxFileSystem.h"
#include "ScanItemsModel.h"
#include "ScanResults.h"
#include "TestSuite.h"
#include "TopCategoriesModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

// Per category (catalogue index), the sizes of its items.
using Sizes = QMap<int, QList<qint64>>;
using Expected = QList<QPair<int, qint64>>;

namespace {

ScanResults::ItemsMap mapOf(const Sizes& sizes)
{
    ScanResults::ItemsMap items;
    for (auto it = sizes.begin(); it != sizes.end(); ++it) {
        // Looking the category up inserts it, even when no sizes follow. `{4, {}}` therefore gives
        // a category that was scanned and found empty, which differs from one missing from the
        // map.
        QList<ScanItem>& list = items[CleanupCategory(it.key())];
        for (qint64 size : it.value())
            list.append({QUuid::createUuid(), "/x", size, CleanupCategory(it.key()), true});
    }
    return items;
}

// The path is derived from the size, so two items of equal size share a path and differ only in
// their id.
ScanItem made(std::int64_t size, CleanupCategory category, bool selected = true)
{
    return ScanItem{QUuid::createUuid(), "/h/x" + QByteArray::number(size), size, category,
                    selected};
}

// Categories of the given sizes (catalogue index -> bytes), one item each.
ScanResults::ItemsMap sized(const QMap<int, std::int64_t>& sizes)
{
    ScanResults::ItemsMap map;
    // Each category gets exactly one item, so a size of 0 here means one zero-byte item, not an
    // empty list as in mapOf().
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
        map[CleanupCategory(it.key())] = {made(it.value(), CleanupCategory(it.key()))};
    return map;
}

// Returns the categories in row order, so a comparison checks the ranking as well as the
// membership. It takes the base model type because the top model answers the same role.
QList<int> categoriesOf(const QAbstractItemModel& model)
{
    QList<int> out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, 0).data(CategoriesModel::CategoryRole).toInt();
    return out;
}

} // namespace

class TestCategoriesModel : public QObject {
    Q_OBJECT

    // Rows are indexed by category on macOS, where every category is shown.
    const host::LinuxFileSystem files;

private slots:
    // On Linux the categories that have no place there are no rows, yet keep their entries
    // (a stored schedule may name one); hints are the system's own.
    void linuxRowsAreTheShownCategories()
    {
        // Declared before the model that is given its address, so it is destroyed after it. The
        // other tests keep this order too.
        ScanResults results;
        CategoriesModel model(&results, files, CatalogueProfile::linuxDesktop);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The category is read from its role, not taken from the row number: once hidden
        // categories are left out, the two no longer agree.
        QList<int> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.index(row).data(CategoriesModel::CategoryRole).toInt();
        QList<int> shown;
        for (CleanupCategory c : Catalogue::shown(CatalogueProfile::linuxDesktop))
            shown << int(c);
        QCOMPARE(rows, shown);
        QVERIFY(!rows.contains(int(CleanupCategory::derivedData)));
        // entry() takes the catalogue index, not a row, so it still finds a category that has no
        // row.
        QCOMPARE(model.entry(int(CleanupCategory::derivedData))->title(),
                 QStringLiteral("Xcode DerivedData"));
        QVERIFY(model.entry(int(CleanupCategory::appContainerCaches))->hint().contains("Flatpak"));

        // A hidden category's totals change no row.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        results.replace(
            {{CleanupCategory::derivedData,
              {ScanItem{QUuid::createUuid(), "/h/x", 5, CleanupCategory::derivedData, true}}}});
        QVERIFY(changed.isEmpty());
        QCOMPARE(model.entry(int(CleanupCategory::derivedData))->count(), 1);
    }

    // One row per category in catalogue order; a change updates only the rows whose totals
    // moved, in place, and the entries views hold follow.
    void rowsFollowTheResults()
    {
        ScanResults results;
        CategoriesModel model(&results, files, CatalogueProfile::macOS);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), Catalogue::categoryCount);
        // This index is read again near the end, after the results were replaced. That works
        // because updates leave the rows where they are.
        const QModelIndex trash = model.index(int(CleanupCategory::trash));
        QCOMPARE(trash.data(CategoriesModel::TitleRole).toString(), QStringLiteral("Trash"));
        QCOMPARE(trash.data(CategoriesModel::CategoryRole).toInt(), int(CleanupCategory::trash));
        QVERIFY(trash.data(CategoriesModel::AccentRole).toString().startsWith('#'));
        QCOMPARE(trash.data(CategoriesModel::AccentRole).toString().size(), 7);
        QVERIFY(!trash.data(CategoriesModel::HasEntryRole).toBool());
        CategoryEntry* logs = model.entry(int(CleanupCategory::logs));
        QCOMPARE(trash.data(CategoriesModel::ItemsRole).value<QObject*>(),
                 model.items(CleanupCategory::trash));
        // The first index below the range and the first above it both give null.
        QVERIFY(!model.entry(-1) && !model.entry(Catalogue::categoryCount));

        QSignalSpy rows(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy logsChanged(logs, &CategoryEntry::totalsChanged);
        // Logs get 40 bytes selected and 2 bytes not selected: two items, one selected, 42 bytes
        // in all and 40 selected. Pip gets an empty list, so its totals stay at zero but its
        // HasEntry role turns true, which is a row change of its own.
        ScanResults::ItemsMap map = sized({{int(CleanupCategory::logs), 40}});
        map[CleanupCategory::logs].append(made(2, CleanupCategory::logs, false));
        map[CleanupCategory::pipCache] = {};
        results.replace(map);
        QCOMPARE(rows.count(), 2); // logs, and pip's new (empty) entry
        QCOMPARE(logsChanged.count(), 1);
        QCOMPARE(logs->count(), 2);
        QCOMPARE(logs->selectedCount(), 1);
        QCOMPARE(logs->sizeValue(), 42.0);
        QCOMPARE(logs->selectedSizeValue(), 40.0);
        QVERIFY(model.entry(int(CleanupCategory::pipCache))->hasEntry());
        QCOMPARE(model.index(int(CleanupCategory::logs)).data(CategoriesModel::SizeRole).toDouble(),
                 42.0);

        rows.clear();
        results.selectAll(CleanupCategory::logs, false);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows[0][0].toModelIndex().row(), int(CleanupCategory::logs));
        QCOMPARE(logs->selectedSizeValue(), 0.0);
        // Pip has no items to deselect, so its totals stay equal and no signal may follow; the
        // count remains the 1 from the logs.
        results.selectAll(CleanupCategory::pipCache, false); // nothing moves
        QCOMPARE(rows.count(), 1);

        rows.clear();
        model.setScanningCategory(CleanupCategory::logs);
        QVERIFY(logs->scanning());
        // One category at most is being scanned, so marking the next one also clears the last.
        // Each switch therefore touches two rows.
        model.setScanningCategory(CleanupCategory::trash);
        QVERIFY(!logs->scanning());
        QVERIFY(trash.data(CategoriesModel::ScanningRole).toBool());
        model.setScanningCategory(std::nullopt);
        QCOMPARE(rows.count(), 4); // on, off + on, off
    }

    // The three largest categories of at least one byte, largest first, equal sizes in
    // catalogue order: the rule the tray panel shows.
    void topCategoriesRule_data()
    {
        QTest::addColumn<Sizes>("sizes");
        QTest::addColumn<Expected>("expected");

        // The first two rows separate an empty map from categories that were scanned without a
        // find; neither may produce a top row.
        QTest::newRow("nothing scanned") << Sizes{} << Expected{};
        QTest::newRow("scanned, nothing found") << Sizes{{0, {}}, {4, {}}, {12, {}}} << Expected{};
        // Category 0 sums to 10 + 5 = 15 and category 8 to 3, so category 4 with its 100 leads
        // although it has a single item.
        QTest::newRow("largest first, summed over items")
            << Sizes{{0, {10, 5}}, {4, {100}}, {8, {1, 1, 1}}}
            << Expected{{4, 100}, {0, 15}, {8, 3}};
        // Category 1 leads with 70, which leaves two places for three categories of 50 bytes.
        // Catalogue order gives them to 2 and 6, and 9 drops out.
        QTest::newRow("ties keep catalogue order")
            << Sizes{{9, {50}}, {2, {50}}, {6, {50}}, {1, {70}}}
            << Expected{{1, 70}, {2, 50}, {6, 50}};
        QTest::newRow("fourth largest dropped")
            << Sizes{{0, {4}}, {1, {3}}, {2, {2}}, {3, {1}}} << Expected{{0, 4}, {1, 3}, {2, 2}};
        QTest::newRow("zero-byte categories never listed, even with room")
            << Sizes{{0, {0, 0}}, {5, {1}}, {7, {}}} << Expected{{5, 1}};
        // Category 11 only wins if the sum is kept in 64 bits: 6,000,000,000 cut to 32 bits would
        // be 1,705,032,704 and fall behind category 3.
        QTest::newRow("sizes beyond 32 bits")
            << Sizes{{3, {5'000'000'000}}, {11, {3'000'000'000, 3'000'000'000}}}
            << Expected{{11, 6'000'000'000}, {3, 5'000'000'000}};
    }
    void topCategoriesRule()
    {
        // The aliases are needed here: QFETCH is a macro and would split a type such as QMap<int,
        // ...> at its comma.
        QFETCH(Sizes, sizes);
        QFETCH(Expected, expected);
        ScanResults results;
        CategoriesModel categories(&results, files, CatalogueProfile::macOS);
        TopCategoriesModel top(3);
        top.setSourceModel(&categories);
        QAbstractItemModelTester tester(&top,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The models are already joined when the results arrive, so the top rows have to come from
        // change signals, not from a first read of the source.
        results.replace(mapOf(sizes));
        Expected actual;
        for (int row = 0; row < top.rowCount(); ++row) {
            const QModelIndex at = top.index(row, 0);
            // The role carries the size as a double, which is exact for whole numbers up to 2^53,
            // so the cast back loses nothing at these sizes.
            actual.append({at.data(CategoriesModel::CategoryRole).toInt(),
                           qint64(at.data(CategoriesModel::SizeRole).toDouble())});
        }
        QCOMPARE(actual, expected);
        QCOMPARE(top.count(), int(expected.size()));
        // Without rows topSize() is 1 rather than 0, so a share computed against it never divides
        // by zero.
        QCOMPARE(top.topSize(), expected.isEmpty() ? 1.0 : double(expected.first().second));
    }

    // The top rows change as the sizes do: a category grows into the top three, another
    // drops out, deselecting changes nothing.
    void topCategoriesFollowChanges()
    {
        ScanResults results;
        CategoriesModel categories(&results, files, CatalogueProfile::macOS);
        TopCategoriesModel top(3);
        top.setSourceModel(&categories);
        QAbstractItemModelTester tester(&top,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy count(&top, &TopCategoriesModel::countChanged);
        results.replace(sized({{0, 30}, {1, 20}, {2, 10}, {3, 5}}));
        QCOMPARE(categoriesOf(top), (QList<int>{0, 1, 2}));
        QVERIFY(count.count() > 0);

        // Ranking uses the whole size of a category, not its selected part, so the order holds
        // with nothing selected.
        results.selectAllEverywhere(false);
        QCOMPARE(categoriesOf(top), (QList<int>{0, 1, 2}));

        // Works on a copy and hands it back whole. Category 3 grows to 5 + 100 = 105 and takes the
        // lead, category 0 is emptied and leaves, and 1 and 2 keep their order with 20 and 10.
        ScanResults::ItemsMap next = results.itemsByCategory();
        next[CleanupCategory(3)].append(made(100, CleanupCategory(3)));
        next[CleanupCategory(0)] = {};
        results.replace(next);
        QCOMPARE(categoriesOf(top), (QList<int>{3, 1, 2}));
        QCOMPARE(top.topSize(), 105.0);

        results.replace({});
        QCOMPARE(top.count(), 0);
        QCOMPARE(top.topSize(), 1.0);
    }
};

DUSTORIA_GUILESS_TEST(TestCategoriesModel)
#include "tst_categoriesmodel.moc"
