/*
 * Runs this executable again as child processes to check how host::SessionInstance lets one
 * instance at a time win. main branches on an environment variable: set, the process claims the
 * instance and reports over stdout in runChild; unset, it runs the tests. start launches a child
 * on the private bus or with an address that leads nowhere, and firstLine reads its reports one at
 * a time. The dbus-daemon serves all tests, while the children of a row are killed after it, so no
 * row meets an older holder.
 */
#include "SessionInstance.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

// One instance per session, with real processes: this executable started again as a stand-in
// for the window, on a private session bus and with no session bus at all (the lock file).
namespace {

const QString testId = QStringLiteral("io.github.dustoria.InstanceTest");
constexpr char childVariable[] = "DUSTORIA_INSTANCE_CHILD";

// The stand-in: claims the instance, says how it went, then (as the instance) says each time
// it is asked to show itself, until it is killed.
int runChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    host::SessionInstance instance(testId, qgetenv("DUSTORIA_INSTANCE_LOCK"));
    QTextStream out(stdout);
    switch (instance.claim()) {
    case host::AppInstance::Claim::handedOver:
        out << "handedOver\n";
        return 0;
    case host::AppInstance::Claim::alreadyRunning:
        out << "alreadyRunning\n";
        return 0;
    case host::AppInstance::Claim::first:
        break;
    }
    out << "first\n";
    // The parent waits for this line while the process lives on, so it cannot be left to the
    // stream's destructor as in the two returning cases.
    out.flush();
    instance.onActivate([&out] {
        out << "activated\n";
        out.flush();
    });
    return app.exec();
}

} // namespace

class TestSessionInstance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_bus;
    QString m_busAddress;
    // Owns the processes; the pointers start returns stay valid until cleanup clears this list.
    std::vector<std::unique_ptr<QProcess>> m_children;

    // Starts the stand-in on the bus of `mode` ("bus" or "none").
    QProcess* start(const QString& mode)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("DUSTORIA_INSTANCE_LOCK"),
                   m_dir.filePath(QStringLiteral("i.lock")));
        // The variable is set to a dead address, not removed, as a D-Bus client with no address
        // may look for a session bus elsewhere.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   mode == QLatin1String("bus") ? m_busAddress
                                                : QStringLiteral("unix:path=/nonexistent"));
        process->setProcessEnvironment(env);
        // Only stdout is captured, so a warning on stderr cannot upset the comparisons with
        // readAll.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(), {});
        m_children.push_back(std::move(process));
        return m_children.back().get();
    }
    // The stand-in's first line.
    static QByteArray firstLine(QProcess* process)
    {
        // A read may bring half a line, hence the loop. Each call takes one line off, so a second
        // call gives the next one. If the child ends or stays silent for 30 seconds, the text in
        // brackets is returned and makes the caller's comparison fail with the output shown.
        while (!process->canReadLine()) {
            if (!process->waitForReadyRead(30000))
                return "(nothing: " + process->readAll() + ')';
        }
        return process->readLine().trimmed();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // --nofork keeps the daemon as the direct child, so that kill in cleanupTestCase reaches
        // it; --print-address makes it write its address to stdout, where it is read below.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"),
                     QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
        QVERIFY2(m_bus.waitForStarted(), "no dbus-daemon");
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 30000);
        m_busAddress = QString::fromUtf8(m_bus.readLine().trimmed());
        QVERIFY(!m_busAddress.isEmpty());
    }
    void cleanup()
    {
        // Runs after every row. SIGKILL ends a stopped process too, so a row that failed before
        // its SIGCONT leaves none behind; the wait makes sure the holder is gone before the next
        // row starts.
        for (auto& child : m_children) {
            child->kill();
            child->waitForFinished();
        }
        m_children.clear();
    }
    void cleanupTestCase()
    {
        m_bus.kill();
        m_bus.waitForFinished();
    }

    void objectPathFollowsTheId()
    {
        QCOMPARE(host::SessionInstance::objectPath(QStringLiteral("io.github.dustoria.Dustoria")),
                 QStringLiteral("/io/github/dustoria/Dustoria"));
        // A D-Bus path element may hold letters, digits and underscores only, so the hyphen turns
        // into an underscore while dots become slashes.
        QCOMPARE(host::SessionInstance::objectPath(QStringLiteral("org.example.my-app")),
                 QStringLiteral("/org/example/my_app"));
    }

    void secondLaunchHandsOver_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("activates");
        QTest::newRow("session bus") << QStringLiteral("bus") << QByteArray("handedOver") << true;
        QTest::newRow("no session bus")
            << QStringLiteral("none") << QByteArray("alreadyRunning") << false;
    }
    // The second launch ends at once with status 0; on the bus the first is asked to show itself.
    void secondLaunchHandsOver()
    {
        QFETCH(QString, mode);
        QFETCH(QByteArray, second);
        QFETCH(bool, activates);
        QProcess* first = start(mode);
        QCOMPARE(firstLine(first), QByteArray("first"));

        // Two launches, to see that the instance still answers after the first handover.
        for (int launch = 0; launch < 2; ++launch) {
            QProcess* later = start(mode);
            QVERIFY(later->waitForFinished(30000));
            QCOMPARE(later->exitStatus(), QProcess::NormalExit);
            QCOMPARE(later->exitCode(), 0);
            QCOMPARE(later->readAll().trimmed(), second);
            if (activates)
                QCOMPARE(firstLine(first), QByteArray("activated"));
        }
        QCOMPARE(first->state(), QProcess::Running);
        QVERIFY(!first->canReadLine());
    }

    void endedInstanceDoesNotBlock_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("signal");
        QTest::newRow("session bus, killed") << QStringLiteral("bus") << int(SIGKILL);
        QTest::newRow("no session bus, killed") << QStringLiteral("none") << int(SIGKILL);
        // Stopped, it keeps its name but cannot answer: the next launch takes the name over.
        QTest::newRow("session bus, stopped") << QStringLiteral("bus") << int(SIGSTOP);
    }
    void endedInstanceDoesNotBlock()
    {
        QFETCH(QString, mode);
        QFETCH(int, signal);
        QProcess* first = start(mode);
        QCOMPARE(firstLine(first), QByteArray("first"));
        ::kill(pid_t(first->processId()), signal);
        if (signal == SIGKILL)
            QVERIFY(first->waitForFinished(30000));

        QProcess* next = start(mode);
        QCOMPARE(firstLine(next), QByteArray("first"));
        // And it is the instance a later launch reaches.
        QProcess* later = start(mode);
        QVERIFY(later->waitForFinished(30000));
        QCOMPARE(later->exitCode(), 0);
        if (mode == QLatin1String("bus")) {
            QCOMPARE(later->readAll().trimmed(), QByteArray("handedOver"));
            // Reaching next shows that the name has moved to it and does not still lead to first.
            QCOMPARE(firstLine(next), QByteArray("activated"));
        } else {
            QCOMPARE(later->readAll().trimmed(), QByteArray("alreadyRunning"));
        }
        if (signal == SIGSTOP)
            ::kill(pid_t(first->processId()), SIGCONT);
    }
};

int main(int argc, char** argv)
{
    // Comes before the application object is made, as runChild makes its own and there may be only
    // one per process.
    if (qEnvironmentVariableIsSet(childVariable))
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestSessionInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sessioninstance.moc"
