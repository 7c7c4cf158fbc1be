// Which /dev layouts count as a graphics device the window can draw with.

#include "GraphicsDevices.h"
#include "TestSuite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Builds a small imitation of /dev in a temporary folder for each data row and compares the answer
// of host::hasGraphicsDevice() with the row's, so the machine's real devices play no part.
class TestGraphicsDevices : public QObject {
    Q_OBJECT

private slots:
    void devices_data()
    {
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<bool>("device");
        QTest::newRow("no /dev/dri (a container, Xvfb)") << QStringList{} << false;
        QTest::newRow("only the by-path links' folder")
            << QStringList{QStringLiteral("dri/by-path/")} << false;
        QTest::newRow("a render node") << QStringList{QStringLiteral("dri/renderD128")} << true;
        QTest::newRow("a primary node alone") << QStringList{QStringLiteral("dri/card0")} << true;
        QTest::newRow("NVIDIA's control node") << QStringList{QStringLiteral("nvidiactl")} << true;
        QTest::newRow("something else in dri")
            << QStringList{QStringLiteral("dri/controlD64x")} << false;
    }
    void devices()
    {
        QFETCH(QStringList, nodes);
        QFETCH(bool, device);
        QTemporaryDir dev;
        QVERIFY(dev.isValid());
        for (const QString& node : nodes) {
            const QString path = dev.filePath(node);
            // A trailing slash marks a folder: "dri/by-path/" leaves dri with a subfolder and no
            // node.
            if (node.endsWith(QLatin1Char('/'))) {
                QVERIFY(QDir().mkpath(path));
                continue;
            }
            // Opening a file doesn't create its parents, so "dri/card0" needs dri first; for
            // "nvidiactl" the parent already exists and mkpath() still succeeds.
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            // Leaves an empty regular file, so the rows expecting true need a check that doesn't
            // insist on a character device.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(host::hasGraphicsDevice(dev.path()), device);
    }
};

DUSTORIA_GUILESS_TEST(TestGraphicsDevices)
#include "tst_graphicsdevices.moc"
