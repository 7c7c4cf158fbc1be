// When the window draws with Qt Quick's software renderer instead of OpenGL.

#include "Rendering.h"
#include "TestSuite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtTest>

// The first two tests leave the process as it was; the last one changes its renderer, and Qt Test
// runs the slots in the order they are declared.
class TestRendering : public QObject {
    Q_OBJECT

private slots:
    void prefersSoftware_data()
    {
        // Each variable is written as NAME=value. The rows fix the precedence: a non-empty
        // renderer choice by the user comes first, then Mesa's setting, then whether there is a
        // graphics device.
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<bool>("graphicsDevice");
        QTest::addColumn<bool>("software");
        QTest::newRow("a graphics device") << QStringList{} << true << false;
        QTest::newRow("no graphics device") << QStringList{} << false << true;
        QTest::newRow("Mesa told to rasterise in software")
            << QStringList{QStringLiteral("LIBGL_ALWAYS_SOFTWARE=1")} << true << true;
        // The space and the capital are part of the value, so the comparison has to ignore both.
        QTest::newRow("Mesa's other words for yes")
            << QStringList{QStringLiteral("LIBGL_ALWAYS_SOFTWARE= Yes")} << true << true;
        QTest::newRow("Mesa told not to")
            << QStringList{QStringLiteral("LIBGL_ALWAYS_SOFTWARE=0")} << true << false;
        QTest::newRow("the user chose the default renderer")
            << QStringList{QStringLiteral("QT_QUICK_BACKEND=rhi")} << false << false;
        QTest::newRow("the user chose a graphics API")
            << QStringList{QStringLiteral("QSG_RHI_BACKEND=opengl")} << false << false;
        // Both settings are present and a device exists, so false can only come from the user's
        // choice winning.
        QTest::newRow("the user's choice over Mesa's setting")
            << QStringList{QStringLiteral("QMLSCENE_DEVICE=rhi"),
                           QStringLiteral("LIBGL_ALWAYS_SOFTWARE=1")}
            << true << false;
        QTest::newRow("a choice left empty is no choice")
            << QStringList{QStringLiteral("QT_QUICK_BACKEND=")} << false << true;
    }
    void prefersSoftware()
    {
        QFETCH(QStringList, variables);
        QFETCH(bool, graphicsDevice);
        QFETCH(bool, software);
        // Starts empty, so variables set for the test run itself cannot change a row's result.
        QProcessEnvironment environment;
        for (const QString& variable : variables) {
            // Splits at the first equals sign. "QT_QUICK_BACKEND=" is inserted with an empty
            // value, which is how the last row gets a variable that is set but empty.
            const qsizetype equals = variable.indexOf(QLatin1Char('='));
            environment.insert(variable.left(equals), variable.mid(equals + 1));
        }
        QCOMPARE(Rendering::prefersSoftware(environment, graphicsDevice), software);
    }

    // Importing the effects maps Qt's shader compiler for good (7 MB resident): only the files
    // loaded where effects are drawn may import them.
    void onlyEffectFilesImportEffects()
    {
        const QString ui =
            qEnvironmentVariable("DUSTORIA_TEST_SOURCE_DIR") + QStringLiteral("/../src/ui");
        QDirIterator files(ui, {QStringLiteral("*.qml")}, QDir::Files,
                           QDirIterator::Subdirectories);
        int effects = 0;
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            if (!file.readAll().contains("import Qt5Compat.GraphicalEffects"))
                continue;
            // Only the folder directly holding the file counts: effects/A.qml passes,
            // effects/more/A.qml does not. The path is the failure message, as the loop covers
            // many files.
            QVERIFY2(QFileInfo(path).dir().dirName() == QLatin1String("effects"), qPrintable(path));
            ++effects;
        }
        // Without this, a wrong source folder or a changed import line would let the test pass
        // having checked nothing.
        QVERIFY(effects > 0);
    }

    // Last: the choice holds for the rest of the process.
    void softwareChosenDrawsWithoutEffects()
    {
        // A renderer set from outside would already decide the matter, and the first check below
        // expects effects to be available.
        if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            QSKIP("the environment chose a renderer");
        QVERIFY(Rendering::shaderEffects());
        // The empty environment holds no choice, so the missing device alone decides for software.
        Rendering::choose(QProcessEnvironment(), /*graphicsDevice=*/false);
        QVERIFY(!Rendering::shaderEffects());
        // Qt Quick takes its backend when the first window is made, so the window must come after
        // the choice. Showing it proves that the renderer really used is the software one, not
        // just that the flag changed.
        QQuickWindow window;
        window.resize(64, 64);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The interface is asked for its API only once it exists, hence the wait instead of a
        // single check.
        QTRY_VERIFY(window.rendererInterface());
        QCOMPARE(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    }
};

DUSTORIA_TEST(TestRendering)
#include "tst_rendering.moc"
