/*
 * Checks what host::DBusNotifications sends over D-Bus by playing the receiving end: a fake object
 * is registered under the notification service's own name and path, records each Notify call, and
 * the test compares the recorded arguments. The first test gives the name back when it ends, and
 * the second depends on that, since it needs a bus on which nobody owns the name. Without a
 * session bus the whole class is skipped.
 */
#include "DBusNotifications.h"
#include "TestSuite.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QtTest>

// Stands in for the desktop's notification server on a private session bus.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call {
        QString appName;
        uint replacesId;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout;
    };
    QList<Call> calls;

public slots:
    // The parameter types give the D-Bus signature callers must match: susssasa{sv}i in, u out.
    // Changing one makes the call miss this slot.
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout)
    {
        calls.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
        // The size after the append serves as the id, so the first call gets 1, and 0, which the
        // protocol keeps for "replaces nothing", is not handed out.
        return uint(calls.size());
    }
    QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("sound")}; }
};

class TestNotifications : public QObject {
    Q_OBJECT

    static constexpr const char* serviceName = "org.freedesktop.Notifications";

private slots:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (run under dbus-run-session)");
    }

    void postsTheRunSummary_data()
    {
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("body");
        // A subtitle goes on a line of its own below the body; an empty one must add no trailing
        // newline, as the next row checks.
        QTest::newRow("with skipped items")
            << "1 skipped"
            << QStringLiteral("Freed 1.5 kB \u2022 3 items moved to Trash\n1 skipped");
        QTest::newRow("nothing skipped")
            << "" << QStringLiteral("Freed 1.5 kB \u2022 3 items moved to Trash");
    }
    void postsTheRunSummary()
    {
        QFETCH(QString, subtitle);
        QFETCH(QString, body);
        // The server gets its own connection, as a real one would be another process.
        QDBusConnection server =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("server"));
        FakeNotificationServer fake;
        QVERIFY(server.registerObject("/org/freedesktop/Notifications", &fake,
                                      QDBusConnection::ExportAllSlots));
        if (!server.registerService(serviceName))
            QSKIP("a notification server already owns the name on this bus");
        // Declared after fake, so it runs first on the way out, also when a failed check returns
        // early: the name and path are gone before the object dies.
        const auto release = qScopeGuard([&] {
            server.unregisterService(serviceName);
            server.unregisterObject("/org/freedesktop/Notifications");
            QDBusConnection::disconnectFromBus(QStringLiteral("server"));
        });

        host::DBusNotifications notifications;
        notifications.post("Dustoria", QStringLiteral("Freed 1.5 kB \u2022 3 items moved to Trash"),
                           subtitle);
        notifications.flush(5000);
        // Runs the event loop while it waits, which lets the slot of fake, living in this thread,
        // be called.
        QTRY_COMPARE(fake.calls.size(), 1);
        const FakeNotificationServer::Call& call = fake.calls.first();
        QCOMPARE(call.appName, "Dustoria");
        QCOMPARE(call.summary, "Dustoria");
        QCOMPARE(call.body, body);
        // 0 asks for a new notification; the -1 below leaves the display time to the server.
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.actions, QStringList{});
        QCOMPARE(call.hints.value("sound-name").toString(), "message-new-instant");
        QCOMPARE(call.expireTimeout, -1);
    }

    void withoutAServerNothingHappens()
    {
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName));
        host::DBusNotifications notifications;
        notifications.post("Dustoria", "body", "1 skipped");
        QElapsedTimer clock;
        clock.start();
        notifications.flush(5000);
        // The error reply ends the wait; it does not sit out the timeout.
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));

        // Not even a bus.
        host::DBusNotifications offline(QDBusConnection(QStringLiteral("never connected")));
        // No reply can come on a connection that was never opened; getting past both calls is the
        // whole check.
        offline.post("Dustoria", "body", QString());
        offline.flush(1000);
    }
};

DUSTORIA_GUILESS_TEST(TestNotifications)
#include "tst_notifications.moc"
