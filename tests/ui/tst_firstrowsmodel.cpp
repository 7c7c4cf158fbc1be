// The first rows of a category's items, as the category screen shows them: every change of the
// results reaches exactly the rows shown that it changed, and a new list resets the rows around
// the change, never after it.

#include "FirstRowsModel.h"
#include "ScanItemsModel.h"
#include "ScanResults.h"
#include "TestSuite.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <functional>

namespace {

using Op = std::function<void(ScanResults&)>;

constexpr CleanupCategory caches = CleanupCategory::userCaches;
constexpr CleanupCategory logs = CleanupCategory::logs;

QUuid idOf(int n)
{
    return QUuid::createUuidV5(QUuid(), QByteArray::number(n));
}

// Five cache items, 0 and 2 not selected, and one log.
ScanResults::ItemsMap fixture()
{
    QList<ScanItem> items;
    for (int n = 0; n < 5; ++n)
        items.append(
            ScanItem{idOf(n), "/h/.cache/" + QByteArray::number(n), 100 - n, caches, n % 2 == 1});
    return {{caches, items}, {logs, {ScanItem{idOf(9), "/h/log", 1, logs, true}}}};
}

// The selection of the rows shown, as a view would last have read it: "1" selected, "0" not.
QString shownSelection(const QAbstractItemModel& model)
{
    QString flags;
    for (int row = 0; row < model.rowCount(); ++row)
        flags += model.index(row, 0).data(ScanItemsModel::SelectedRole).toBool() ? '1' : '0';
    return flags;
}

} // namespace

Q_DECLARE_METATYPE(Op)

class FirstRowsModelTest : public QObject {
    Q_OBJECT

private slots:
    // A view that reads only the rows a signal names, when it names them, ends up showing what
    // the results hold; the signals say no more than the rows shown.
    void viewRowsFollowTheResults_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QString>("shown");

        QTest::newRow("toggle a row shown") << Op([](ScanResults& r) { r.toggle(caches, idOf(2)); })
                                            << QStringList{"rows 2-2"} << "011";
        QTest::newRow("toggle a row not shown")
            << Op([](ScanResults& r) { r.toggle(caches, idOf(4)); }) << QStringList{} << "010";
        QTest::newRow("select all") << Op([](ScanResults& r) { r.selectAll(caches, true); })
                                    << QStringList{"rows 0-2"} << "111";
        QTest::newRow("deselect all") << Op([](ScanResults& r) { r.selectAll(caches, false); })
                                      << QStringList{"rows 0-2"} << "000";
        QTest::newRow("another category")
            << Op([](ScanResults& r) { r.selectAll(logs, false); }) << QStringList{} << "010";
        QTest::newRow("a shorter list") << Op([](ScanResults& r) {
            ScanResults::ItemsMap next = r.itemsByCategory();
            next[caches] = {ScanItem{idOf(7), "/h/.cache/7", 5, caches, true}};
            r.replace(next);
        }) << QStringList{"about to reset 3", "reset 1"}
                                        << "1";
        QTest::newRow("the list gone") << Op([](ScanResults& r) {
            ScanResults::ItemsMap next = r.itemsByCategory();
            next.erase(caches);
            r.replace(next);
        }) << QStringList{"about to reset 3", "reset 0"}
                                       << "";
    }

    void viewRowsFollowTheResults()
    {
        QFETCH(Op, op);
        QFETCH(QStringList, heard);
        QFETCH(QString, shown);

        ScanResults results;
        results.replace(fixture());
        ScanItemsModel items(&results, caches);
        FirstRowsModel first;
        first.setSourceModel(&items);
        first.setLimit(3);
        QAbstractItemModelTester tester(&first,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        // What a view keeps: the flags it read, re-read only for the rows it is told about.
        QString view = shownSelection(first);
        QCOMPARE(view, QStringLiteral("010"));
        QStringList signals_;
        connect(&first, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex& top, const QModelIndex& bottom) {
                    signals_ << QStringLiteral("rows %1-%2").arg(top.row()).arg(bottom.row());
                    for (int row = top.row(); row <= bottom.row(); ++row)
                        view[row] = first.index(row, 0).data(ScanItemsModel::SelectedRole).toBool()
                                        ? '1'
                                        : '0';
                });
        // Before a reset the model still answers with the rows the view has.
        connect(&first, &QAbstractItemModel::modelAboutToBeReset, this, [&] {
            signals_ << QStringLiteral("about to reset %1").arg(first.rowCount());
            QCOMPARE(shownSelection(first), view);
        });
        connect(&first, &QAbstractItemModel::modelReset, this, [&] {
            signals_ << QStringLiteral("reset %1").arg(first.rowCount());
            view = shownSelection(first);
        });

        op(results);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(signals_, heard);
        QCOMPARE(view, shown);
        QCOMPARE(shownSelection(first), shown);
        QCOMPARE(first.sourceCount(), int(results.items(caches).size()));
    }
};

DUSTORIA_TEST(FirstRowsModelTest)
#include "tst_firstrowsmodel.moc"
