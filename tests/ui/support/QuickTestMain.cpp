// Runner for the Qt Quick tests: the Dustoria module plus the test-only `Dustoria.Test` types.

#include "ScreenFixtures.h"
#include "TestHome.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

// The module is linked in statically, so its plugin has to be imported by name; without this line
// the QML import of Dustoria would not resolve.
Q_IMPORT_QML_PLUGIN(DustoriaPlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    // Runs before any engine exists: default settings locations derive from these names, and a
    // Controls style can only be chosen before the first control loads.
    void applicationAvailable()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Dustoria"));
        QCoreApplication::setApplicationName(QStringLiteral("Dustoria"));
        QQuickStyle::setStyle(QStringLiteral("Basic"));
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        // Lets imports resolve to modules compiled into the resources.
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterType<TestHome>("Dustoria.Test", 1, 0, "TestHome");
        qmlRegisterType<ScreenFixtures>("Dustoria.Test", 1, 0, "ScreenFixtures");
    }
};

QUICK_TEST_MAIN_WITH_SETUP(dustoria_ui, Setup)

#include "QuickTestMain.moc"
