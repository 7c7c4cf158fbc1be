#include "RunLock.h"
#include "TempHome.h"
#include "TestSuite.h"

#include <QtTest>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The scheduled run's lock: where its file lies for every shape of the XDG variables, and that
// one holder at a time has it, across processes.
class TestRunLock : public QObject {
    Q_OBJECT

private slots:
    void fileFollowsTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("runtime"); // relative to the home; "-" unset
        QTest::addColumn<QByteArray>("state");   // likewise
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("runtime folder")
            << QByteArray("run") << QByteArray("-") << QByteArray("run/dustoria-schedule.lock");
        QTest::newRow("runtime folder wins over state")
            << QByteArray("run") << QByteArray("st") << QByteArray("run/dustoria-schedule.lock");
        QTest::newRow("no runtime folder") << QByteArray("-") << QByteArray("-")
                                           << QByteArray(".local/state/Dustoria/schedule.lock");
        QTest::newRow("runtime folder that does not exist")
            << QByteArray("gone") << QByteArray("-")
            << QByteArray(".local/state/Dustoria/schedule.lock");
        QTest::newRow("relative runtime folder")
            << QByteArray("=run") << QByteArray("-")
            << QByteArray(".local/state/Dustoria/schedule.lock");
        QTest::newRow("state folder")
            << QByteArray("-") << QByteArray("st") << QByteArray("st/Dustoria/schedule.lock");
        QTest::newRow("relative state folder") << QByteArray("-") << QByteArray("=st")
                                               << QByteArray(".local/state/Dustoria/schedule.lock");
    }
    void fileFollowsTheEnvironment()
    {
        QFETCH(QByteArray, runtime);
        QFETCH(QByteArray, state);
        QFETCH(QByteArray, expected);
        TempHome home;
        home.folder("run");
        ::chmod(home.path("run").constData(), 0700);
        home.folder("shared");
        ::chmod(home.path("shared").constData(), 01777);
        home.folder("theirs");
        ::chmod(home.path("theirs").constData(), 0700);
        if (QByteArray(QTest::currentDataTag()) == "runtime folder of another user") {
            if (::getuid() != 0)
                QSKIP("giving a folder to another user needs root");
            QCOMPARE(::chown(home.path("theirs").constData(), 65534, 65534), 0);
        }
        // "=x" is the relative path "x"; anything else is a path in the home.
        const auto set = [&](const char* name, const QByteArray& value) {
            if (value == "-")
                qunsetenv(name);
            else
                qputenv(name, value.startsWith('=') ? value.mid(1) : home.path(value));
        };
        set("XDG_RUNTIME_DIR", runtime);
        set("XDG_STATE_HOME", state);
        const QByteArray path = host::RunLock::scheduledRunPath();
        QCOMPARE(path, home.path(expected));
        const host::RunLock lock(path);
        QCOMPARE(lock.state(), host::RunLock::State::acquired);
        // A folder made for it is the user's alone.
        if (!expected.startsWith("run/")) {
            struct stat st {};
            QCOMPARE(::stat(path.left(path.lastIndexOf('/')).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, 0700u);
        }
    }

    // Another process holds it until it ends, however it ends; meanwhile nobody else gets it.
    void heldAcrossProcesses()
    {
        TempHome home;
        const QByteArray path = host::RunLock::scheduledRunPath();
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const host::RunLock lock(path);
            const char state = lock.state() == host::RunLock::State::acquired ? 'y' : 'n';
            [[maybe_unused]] const ssize_t w = ::write(ready[1], &state, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char state = 0;
        QCOMPARE(::read(ready[0], &state, 1), ssize_t(1));
        ::close(ready[0]);
        QCOMPARE(state, 'y');

        QCOMPARE(host::RunLock(path).state(), host::RunLock::State::held);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        QCOMPARE(host::RunLock(path).state(), host::RunLock::State::acquired);
    }

    // Two holders in one process are two open files: the second is refused as well, and the
    // first lets go when it is destroyed.
    void oneHolderAtATime()
    {
        TempHome home;
        const QByteArray path = host::RunLock::scheduledRunPath();
        auto first = std::make_unique<host::RunLock>(path);
        QCOMPARE(first->state(), host::RunLock::State::acquired);
        QCOMPARE(host::RunLock(path).state(), host::RunLock::State::held);
        first.reset();
        QCOMPARE(host::RunLock(path).state(), host::RunLock::State::acquired);
    }

    // A link planted where the lock file goes is not followed: nothing is made or locked at
    // its target.
    void linkIsNotFollowed()
    {
        TempHome home;
        const QByteArray path = host::RunLock::scheduledRunPath();
        const QByteArray target = home.path("elsewhere");
        QCOMPARE(::symlink(target.constData(), path.constData()), 0);
        const host::RunLock lock(path);
        QCOMPARE(lock.state(), host::RunLock::State::unavailable);
        QVERIFY(!lock.error().isEmpty());
        QVERIFY(!QFile::exists(QFile::decodeName(target)));
    }
};

DUSTORIA_GUILESS_TEST(TestRunLock)
#include "tst_runlock.moc"
