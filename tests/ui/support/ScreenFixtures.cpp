/*
 * Gives Qt Quick tests a controlled shell environment and schedule stores with chosen contents.
 * The constructor writes a small login shell into the fixture's own temporary folder, and every
 * tool run goes through it; installTools() then writes the scripts and the .profile that this
 * shell reads. The home is looked up at each call, so files land in whichever home is current.
 * scheduleStoreWith() takes stored documents as JSON text, and the two run document helpers
 * produce that text for its second argument.
 */
#include "ScreenFixtures.h"

#include "LinuxProcessGroups.h"
#include "QtSettings.h"
#include "ScheduleConfig.h"
#include "ScheduleRun.h"
#include "ShellRunner.h"

#include <QDir>
#include <QFile>

static void writeFile(const QString& path, const QByteArray& bytes);

namespace {

QString testShellPath(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("test-login-shell"));
}

} // namespace

// m_shellDir is declared before m_shell, so the folder exists when the runner gets its path. The
// shell itself is only written in the body below.
ScreenFixtures::ScreenFixtures(QObject* parent)
    : QObject(parent),
      m_shell(m_session, std::make_shared<host::LinuxProcessGroups>(), testShellPath(m_shellDir)),
      m_toolShell(m_shell)
{
    const QString shell = testShellPath(m_shellDir);
    // Accepts exactly the call form of a login shell run and exits with 97 otherwise. For example,
    // "-l -c 'docker ps'" becomes /bin/sh -l -c 'docker ps', where -l makes sh read the .profile.
    writeFile(shell, "#!/bin/sh\n"
                     "[ \"$1\" = -l ] && [ \"$2\" = -c ] || exit 97\n"
                     "exec /bin/sh -l -c \"$3\"\n");
    // Only the home's .profile decides what is found, never the machine's /usr/local/bin or
    // Homebrew folders.
    m_shell.setSearchPathPrefix({});
    // A newly written file has no execute bit, and the kernel would refuse to start it. Reading
    // stays allowed because the interpreter opens the script itself.
    QFile::setPermissions(shell, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

ScreenFixtures::~ScreenFixtures()
{
    // As a child, the store would otherwise be deleted by ~QObject, after the settings, clock and
    // locks it was given are gone.
    delete m_scheduleStore.data();
}

QString ScreenFixtures::home() const
{
    return QFile::decodeName(qgetenv("HOME"));
}

// The path must contain a slash, since everything before the last one is created as the folder. A
// failed open or a short write aborts the whole test run.
static void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("ScreenFixtures: cannot write %s", qPrintable(path));
}

void ScreenFixtures::installTools(const QVariantMap& scripts)
{
    QDir(home() + QStringLiteral("/fakebin")).removeRecursively();
    QDir().mkpath(home() + QStringLiteral("/fakebin"));
    for (auto it = scripts.cbegin(); it != scripts.cend(); ++it) {
        const QString path = home() + QStringLiteral("/fakebin/") + it.key();
        // { docker: "echo hi" } becomes a file docker with the lines "#!/bin/sh" and "echo hi".
        writeFile(path, "#!/bin/sh\n" + it.value().toString().toUtf8() + '\n');
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
    }
    // PATH is replaced, not extended, so nothing inherited from the test process remains. $HOME is
    // expanded by the shell when it reads the file.
    writeFile(home() + QStringLiteral("/.profile"),
              "PATH=\"$HOME/fakebin:/usr/bin:/bin\"; export PATH\n");
}

void ScreenFixtures::touch(const QString& relative)
{
    // A file that already exists is emptied.
    writeFile(home() + QLatin1Char('/') + relative, {});
}

QString ScreenFixtures::read(const QString& relative) const
{
    QFile f(home() + QLatin1Char('/') + relative);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

ScheduleStore* ScreenFixtures::scheduleStoreWith(const QString& configJson,
                                                 const QString& lastRunJson)
{
    // The old store goes first, because the settings it was given are replaced next.
    delete m_scheduleStore.data();
    // The settings of the home in place now.
    m_settings = std::make_unique<host::QtSettings>();
    if (!configJson.isEmpty())
        m_settings->setValue(Schedule::configKey, configJson.toUtf8());
    if (!lastRunJson.isEmpty())
        m_settings->setValue(Schedule::lastRunKey, lastRunJson.toUtf8());
    // Made after the values are written, as it loads them. Having a parent also keeps the QML
    // engine from taking ownership of the returned object.
    m_scheduleStore = new ScheduleStore(*m_settings, m_notifications, m_clock, m_locks, this);
    return m_scheduleStore;
}

QString ScreenFixtures::runDocument(double secondsAgo, double freedBytes, double deletedCount,
                                    double errorCount)
{
    // QML numbers arrive as doubles; the casts drop any fraction.
    ScheduleRun run = ScheduleRun::make(std::int64_t(freedBytes), std::int64_t(deletedCount),
                                        std::int64_t(errorCount));
    run.date -= secondsAgo;
    return QString::fromUtf8(run.toJson());
}

QString ScreenFixtures::splitRunDocument(double secondsAgo, double movedBytes, double movedCount,
                                         double erasedBytes, double erasedCount, double errorCount)
{
    CleanupResult totals;
    totals.movedBytes = std::int64_t(movedBytes);
    totals.movedCount = std::int64_t(movedCount);
    totals.erasedBytes = std::int64_t(erasedBytes);
    totals.erasedCount = std::int64_t(erasedCount);
    // The totals are derived so that they always agree with the parts: 3000 bytes moved and 1000
    // erased give 4000 freed, and 2 items moved plus 1 erased give 3 deleted.
    totals.freedBytes = totals.movedBytes + totals.erasedBytes;
    totals.deletedCount = totals.movedCount + totals.erasedCount;
    ScheduleRun run = ScheduleRun::make(totals, std::int64_t(errorCount));
    run.date -= secondsAgo;
    return QString::fromUtf8(run.toJson());
}
