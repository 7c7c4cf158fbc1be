#include "KeepList.h"
#include "KeptStore.h"
#include "LinuxHost.h"
#include "QtSettings.h"
#include "ScanStore.h"
#include "TempHome.h"
#include "TestSuite.h"
#include "WaitFor.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <algorithm>

namespace {

QList<QByteArray> names(const QList<ScanItem>& items)
{
    QList<QByteArray> out;
    for (const ScanItem& item : items)
        out.append(item.path.mid(item.path.lastIndexOf('/') + 1));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// "Always keep" and the Kept screen's list, over a real scan of a temporary home.
class TestKeptStore : public QObject {
    Q_OBJECT

private slots:
    // Keeping an item takes it out of the results at once, keeps it out of the next scan and
    // out of the same process's cleanups; removing it lets the next scan offer it again.
    void alwaysKeepAndRemove()
    {
        TempHome home;
        LinuxHost machine;
        home.file(".cache/app/f", 30);
        home.file(".cache/other/f", 20);
        host::QtSettings settings(QFile::decodeName(home.path("keep.conf")));
        KeepList keep(settings);
        ScanStore store(
            HostAccess{machine.files, machine.trash, CatalogueProfile::linuxDesktop, &keep});
        KeptStore kept(keep, store);
        QAbstractItemModelTester tester(&kept);
        const QList<CleanupCategory> caches{CleanupCategory::userCaches};
        waitFor(store.scan(caches));
        QCOMPARE(names(store.items(CleanupCategory::userCaches)),
                 (QList<QByteArray>{"app", "other"}));
        QCOMPARE(kept.count(), 0);

        QString appId;
        for (const ScanItem& item : store.items(CleanupCategory::userCaches)) {
            if (item.path.endsWith("/app"))
                appId = item.id.toString();
        }
        QVERIFY(!kept.keepItem(int(CleanupCategory::userCaches), QUuid::createUuid().toString()));
        QVERIFY(kept.keepItem(int(CleanupCategory::userCaches), appId));
        QCOMPARE(names(store.items(CleanupCategory::userCaches)), QList<QByteArray>{"other"});
        QCOMPARE(store.results()->overall().size, 20);
        QCOMPARE(kept.count(), 1);
        QCOMPARE(kept.data(kept.index(0), KeptStore::PathRole).toString(), "~/.cache/app");
        QCOMPARE(kept.data(kept.index(0), KeptStore::RawPathRole).toByteArray(),
                 home.path(".cache/app"));
        QCOMPARE(kept.data(kept.index(0), KeptStore::ExistsRole).toBool(), true);
        // Stored: a list read anew has it.
        host::QtSettings again(QFile::decodeName(home.path("keep.conf")));
        QCOMPARE(KeepList(again).paths(), QList<QByteArray>{home.path(".cache/app")});

        waitFor(store.scan(caches));
        QCOMPARE(names(store.items(CleanupCategory::userCaches)), QList<QByteArray>{"other"});

        QVERIFY(kept.remove(0));
        QCOMPARE(kept.count(), 0);
        QVERIFY(!kept.remove(0));
        waitFor(store.scan(caches));
        QCOMPARE(names(store.items(CleanupCategory::userCaches)),
                 (QList<QByteArray>{"app", "other"}));
    }

    // A path kept from the command line shows once the list is read again; one that is gone
    // is still listed, as not there.
    void keptElsewhereAndGone()
    {
        TempHome home;
        LinuxHost machine;
        host::QtSettings settings(QFile::decodeName(home.path("keep.conf")));
        KeepList keep(settings);
        ScanStore store(
            HostAccess{machine.files, machine.trash, CatalogueProfile::linuxDesktop, &keep});
        KeptStore kept(keep, store);
        host::QtSettings terminal(QFile::decodeName(home.path("keep.conf")));
        QCOMPARE(KeepList(terminal).add("/nowhere/at all"), KeepList::Change::changed);
        QCOMPARE(kept.count(), 0);
        kept.refresh();
        QCOMPARE(kept.count(), 1);
        QCOMPARE(kept.data(kept.index(0), KeptStore::PathRole).toString(), "/nowhere/at all");
        QCOMPARE(kept.data(kept.index(0), KeptStore::ExistsRole).toBool(), false);
    }
};

DUSTORIA_GUILESS_TEST(TestKeptStore)
#include "tst_keptstore.moc"
