#include "Desktop.h"
#include "LinuxDesktopServices.h"
#include "TestSuite.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(DustoriaPlugin)

// The portal's own connection: a separate one, as the real portal is another process (a
// connection does not hear the signals it sends itself).
QDBusConnection portalBus()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
}

// Stands in for the desktop portal's settings on a private session bus.
class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // The color-scheme value answered; nothing when the portal does not know the key.
    std::optional<uint> scheme;

    void change(uint value)
    {
        scheme = value;
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(value));
        portalBus().send(signal);
    }

public slots:
    // As the portal does, the value comes wrapped in one variant more than it has.
    QDBusVariant Read(const QString& space, const QString& key, const QDBusMessage& message)
    {
        if (space != QLatin1String("org.freedesktop.appearance") ||
            key != QLatin1String("color-scheme") || !scheme) {
            message.setDelayedReply(true);
            portalBus().send(
                message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                         QStringLiteral("Requested setting not found")));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*scheme)));
    }
};

class TestDesktopScheme : public QObject {
    Q_OBJECT

    FakePortalSettings m_portal;

private slots:
    void initTestCase()
    {
        QDBusConnection bus = portalBus();
        if (!bus.isConnected())
            QSKIP("no session bus (run under dbus-run-session)");
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &m_portal,
                                   QDBusConnection::ExportAllSlots));
        if (!bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
            QSKIP("a desktop portal already runs on this bus");
    }

    // What the desktop says first, then a change while the program runs.
    void followsThePortal_data()
    {
        // -1: the portal does not know the key; for the expectation, the palette decides.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("firstDark");
        QTest::addColumn<uint>("then");
        QTest::addColumn<bool>("thenDark");
        QTest::newRow("dark, then light") << 1 << 1 << 2u << false;
        QTest::newRow("light, then dark") << 2 << 0 << 1u << true;
        QTest::newRow("no preference, then dark") << 0 << -1 << 1u << true;
        // An older portal without the key answers with an error: nothing is heard until a
        // change is signalled.
        QTest::newRow("unknown key, then dark") << -1 << -1 << 1u << true;
    }
    void followsThePortal()
    {
        QFETCH(int, first);
        QFETCH(int, firstDark);
        QFETCH(uint, then);
        QFETCH(bool, thenDark);
        m_portal.scheme = first < 0 ? std::nullopt : std::optional<uint>(uint(first));
        const bool paletteDark =
            QGuiApplication::palette().color(QPalette::Window).lightness() < 128;

        LinuxDesktopServices services;
        Desktop desktop;
        QSignalSpy changes(&desktop, &Desktop::darkSchemeChanged);
        QCOMPARE(desktop.darkScheme(), paletteDark);
        desktop.setServices(&services);
        if (firstDark >= 0) {
            if (bool(firstDark) != paletteDark)
                QTRY_COMPARE(changes.size(), 1);
            QTRY_COMPARE(desktop.darkScheme(), bool(firstDark));
        } else {
            QTest::qWait(300);
            QCOMPARE(desktop.darkScheme(), paletteDark);
        }
        m_portal.change(then);
        QTRY_COMPARE(desktop.darkScheme(), thenDark);
        // Another setting of the same namespace changes nothing.
        const int heard = changes.size();
        QDBusMessage other = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        other << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("accent-color")
              << QVariant::fromValue(QDBusVariant(uint(thenDark ? 2 : 1)));
        portalBus().send(other);
        QTest::qWait(200);
        QCOMPARE(desktop.darkScheme(), thenDark);
        QCOMPARE(changes.size(), heard);
    }

    // The tray panel's colours follow what the window's engine hears from the desktop.
    void panelFollowsTheDesktop()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        m_portal.scheme = 1;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import Dustoria\nimport QtQml\n"
                          "QtObject { readonly property bool dark: PanelTheme.dark }\n",
                          QUrl());
        std::unique_ptr<QObject> panel(component.create());
        QVERIFY2(panel, qPrintable(component.errorString()));
        LinuxDesktopServices services;
        Desktop* desktop = Desktop::of(engine);
        QVERIFY(desktop);
        desktop->setServices(&services);
        QTRY_VERIFY(panel->property("dark").toBool());
        m_portal.change(2);
        QTRY_VERIFY(!panel->property("dark").toBool());
        m_portal.change(1);
        QTRY_VERIFY(panel->property("dark").toBool());
        desktop->setServices(nullptr);
    }
};

DUSTORIA_TEST(TestDesktopScheme)
#include "tst_desktopscheme.moc"
