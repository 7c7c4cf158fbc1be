#pragma once

#include "TestSuite.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <sys/mount.h>

// Runs the current test function (and data row) once more in a new process with a private
// mount namespace (`unshare -m --propagation private`), where it may mount tmpfs and bind
// mounts without touching the machine. A fresh process rather than a fork: a forked child of a
// process whose thread pools already ran would wait for threads it does not have.
//
// In a test body: PRIVATE_MOUNT_VIEW(); — in the test process this runs the child, reports
// its result and returns (or skips when namespaces are not permitted); in the child it does
// nothing and the body goes on.
namespace MountView {

inline constexpr char marker[] = "DUSTORIA_IN_PRIVATE_MOUNT_VIEW";

inline bool inChild()
{
    return qEnvironmentVariableIsSet(marker);
}

// In the test process: runs the child. Empty when it passed, "SKIP: ..." when it could not
// start, otherwise its output.
inline QString runChild()
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        return QStringLiteral("SKIP: unshare is not installed");
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromLocal8Bit(QTest::currentDataTag());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(marker), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The suite runs the same class again, with the one function.
    process.start(unshare, {QStringLiteral("-m"), QStringLiteral("--propagation"),
                            QStringLiteral("private"), QCoreApplication::applicationFilePath(),
                            QString::fromLatin1(testsuite::currentClass()), function});
    if (!process.waitForFinished(240'000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("the child did not finish");
    }
    const QString output = QString::fromLocal8Bit(process.readAll());
    if (!output.contains(QLatin1String("Start testing of")))
        return QStringLiteral("SKIP: no private mount namespace here: ") + output.trimmed();
    if (output.contains(QLatin1String("SKIP   :")) && !output.contains(QLatin1String("FAIL!")))
        return QStringLiteral("SKIP: ") +
               output.section(QLatin1String("SKIP   :"), 1).section(QLatin1Char('\n'), 0, 0);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return output;
    return {};
}

// In the child: a fresh tmpfs at `where` (made if missing).
inline bool mountTmpfs(const QByteArray& where, const char* options = "size=16m,mode=0755")
{
    QDir().mkpath(QFile::decodeName(where));
    return ::mount("tmpfs", where.constData(), "tmpfs", 0, options) == 0;
}

// In the child: `source` bound over `target` (made if missing).
inline bool bind(const QByteArray& source, const QByteArray& target)
{
    QDir().mkpath(QFile::decodeName(target));
    return ::mount(source.constData(), target.constData(), nullptr, MS_BIND, nullptr) == 0;
}

} // namespace MountView

#define PRIVATE_MOUNT_VIEW()                                                                       \
    do {                                                                                           \
        if (MountView::inChild())                                                                  \
            break;                                                                                 \
        const QString report_ = MountView::runChild();                                             \
        if (report_.startsWith(QLatin1String("SKIP: ")))                                           \
            QSKIP(qPrintable(report_.mid(6)));                                                     \
        QVERIFY2(report_.isEmpty(), qPrintable(report_));                                          \
        return;                                                                                    \
    } while (false)
