/*
 * Keeps a throwaway home and a set of application stores wired together over it, and lets QML
 * tests fill that home, scan it and steer what the stores see. reset() is the centre: it takes the
 * old stores down, swaps the home and builds new stores, and the constructor calls it so that an
 * object is usable at once. Pointers taken from the properties before a reset are dead after it.
 * Home-relative paths go through absolute(), so they share one percent-decoding rule. The stores
 * work on a wrapped file system, through which a listing can be held or the access probe given an
 * answer.
 */
#include "TestHome.h"

#include "JournalArchive.h"

#include <QDeadlineTimer>
#include <QFutureWatcher>
#include <QQmlEngine>
#include <QSettings>

#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TestHome::TestHome(QObject* parent) : QObject(parent)
{
    m_desktop.changed = [this] { emit desktopChanged(); };
    // Must exist before reset(), which uses it at once.
    m_fileSystem = std::make_unique<ProbeFileSystem>(m_linuxFileSystem);
    reset();
}

TestHome::~TestHome()
{
    // A scan may be waiting in a held listing, so it is let go before its store is destroyed.
    m_fileSystem->release();
    destroyStores();
    // The engine's Desktop can outlive this object, while the recorder it points to is a member
    // here.
    if (m_desktopSingleton)
        m_desktopSingleton->setServices(nullptr);
}

// The constructor runs before the engine is known, so its tray host was made without one and gets
// it here. Later resets pass the remembered engine on. An object created outside QML has no
// engine, and nothing is connected.
void TestHome::componentComplete()
{
    if (QQmlEngine* engine = qmlEngine(this)) {
        m_engine = engine;
        if (m_trayHost)
            m_trayHost->setEngine(engine);
        m_desktopSingleton = Desktop::of(*engine);
        if (m_desktopSingleton)
            m_desktopSingleton->setServices(&m_desktop);
    }
}

// Users go before what they use: the history model before the journal store, the journal store
// before the scan store, and the keep list last because the scan store was given a plain pointer
// to it. Leaving this to ~QObject would be too late, as the members the stores refer to are
// destroyed earlier. The guarded pointers are null on the first call, which makes the deletes
// harmless.
void TestHome::destroyStores()
{
    // The panel goes before the stores it shows.
    delete m_trayHost.data();
    delete m_keptStore.data();
    delete m_homeSpace.data();
    delete m_navigation.data();
    delete m_historyModel.data();
    delete m_journalStore.data();
    delete m_permissions.data();
    delete m_scheduleStore.data();
    delete m_startAtLogin.data();
    delete m_scanStore.data();
    m_keepList.reset();
}

void TestHome::reset()
{
    m_fileSystem->release();
    destroyStores();
    m_home.reset(); // restores the environment before the next one saves it
    m_home = std::make_unique<TempHome>();
    // Has to come before the settings object below is made: a new path does not affect QSettings
    // objects that already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QFile::decodeName(m_home->path(".config")));
    clearDesktop();
    m_fileSystem->probeExists = false; // no answer: "unknown"
    // Everything that was given the old settings object is gone by now, so it can be replaced.
    m_settings = std::make_unique<host::QtSettings>();
    m_keepList = std::make_unique<KeepList>(*m_settings);
    // From here on the stores are made in the order they depend on each other; each one takes
    // references to those made before it.
    m_scanStore =
        new ScanStore(HostAccess{*m_fileSystem, m_trash, Catalogue::hostProfile, m_keepList.get()},
                      m_journals, this);
    m_journalStore = new JournalStore(*m_scanStore, m_journals, this);
    m_historyModel = new HistoryModel(*m_journalStore, this);
    m_scheduleStore = new ScheduleStore(*m_settings, m_notifications, m_clock, m_locks, this);
    m_startAtLogin = new StartAtLogin(m_loginItems, this);
    // The platform text is read only here, so a change waits for the next reset. Any text other
    // than exactly "linux" selects the macOS profile.
    m_permissions = new PermissionState(*m_fileSystem, m_scanStore->results(),
                                        m_permissionsPlatform == QStringLiteral("linux")
                                            ? CatalogueProfile::linuxDesktop
                                            : CatalogueProfile::macOS,
                                        this);
    m_navigation = new Navigation(*m_scanStore, this);
    m_homeSpace = new HomeSpace(*m_fileSystem, *m_settings, m_notifications, this);
    m_homeSpace->follow(*m_scanStore);
    m_trayHost = new TrayHost(
        {m_scanStore, m_scheduleStore, m_navigation, m_permissions, m_homeSpace}, this);
    m_trayHost->setEngine(m_engine);
    m_keptStore = new KeptStore(*m_keepList, *m_scanStore, this);
    // Comes last, so that bindings which re-read the properties find the complete new set.
    emit resetDone();
}

QString TestHome::recordCleanup(double moved, double erased, double freeAfter, double daysAgo)
{
    CleanupJournal journal;
    // Fractions of a day work: 0.5 puts the start 43200 seconds back.
    journal.started = QDateTime::currentDateTime().addSecs(-qint64(std::llround(daysAgo * 86400)));
    journal.ended = journal.started.addSecs(3);
    journal.id = CleanupJournal::newId(journal.started);
    journal.state = CleanupJournal::State::finished;
    journal.categories = {Catalogue::title(CleanupCategory::userCaches)};
    CleanupJournal::Entry entry;
    // Only the names are recorded; neither this path nor the trash location is created. The id in
    // them ties the entries to their cleanup.
    entry.path = m_home->path(".cache/moved-" + journal.id.toUtf8());
    entry.kind = CleanupJournal::Entry::Kind::moved;
    entry.bytes = std::llround(moved);
    entry.trashLocation = m_home->path(".local/share/Trash/files/moved-" + journal.id.toUtf8());
    entry.can = m_home->path(".local/share/Trash");
    entry.infoPath = entry.path;
    journal.entries.append(entry);
    // The moved entry is written even for 0 bytes, this one only above 0.
    if (erased > 0) {
        CleanupJournal::Entry gone;
        gone.path = m_home->path(".cache/erased-" + journal.id.toUtf8());
        gone.kind = CleanupJournal::Entry::Kind::erased;
        gone.bytes = std::llround(erased);
        journal.entries.append(gone);
    }
    // A negative value leaves the field as the journal was made, which stands for "not measured".
    if (freeAfter >= 0)
        journal.diskFreeAfter = std::llround(freeAfter);
    if (const QString error = JournalArchive::save(m_journals, journal); !error.isEmpty())
        qFatal("TestHome: cannot record a cleanup: %s", qPrintable(error));
    return journal.id;
}

QString TestHome::path() const
{
    return QFile::decodeName(m_home->root);
}

// "a%20b" names the file "a b", so a literal percent sign has to be written as %25. The result
// stays in bytes because Linux file names need not be valid UTF-8.
QByteArray TestHome::absolute(const QString& relative) const
{
    return m_home->path(QByteArray::fromPercentEncoding(relative.toUtf8()));
}

void TestHome::writeText(const QString& relative, const QString& text)
{
    const QByteArray p = absolute(relative);
    TempHome::mkdirs(p.left(p.lastIndexOf('/')));
    QFile f(QFile::decodeName(p));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        qFatal("TestHome: cannot write %s", p.constData());
}

QString TestHome::file(const QString& relative, double size, double ageDays)
{
    const QByteArray p = absolute(relative);
    TempHome::mkdirs(p.left(p.lastIndexOf('/')));
    // Setting the length with ftruncate writes no data, and O_TRUNC first drops what an existing
    // file held.
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::ftruncate(fd, off_t(std::llround(size))) != 0)
        qFatal("TestHome: cannot create %s", p.constData());
    // Dating comes after the resize, which would itself set the modification time to now. Access
    // and modification time get the same value: 1.5 days is 129600 seconds back. An age of 0 or
    // less keeps the current time.
    if (ageDays > 0) {
        struct timespec times[2];
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= time_t(std::llround(ageDays * 86400));
        times[1] = times[0];
        if (::futimens(fd, times) != 0)
            qFatal("TestHome: cannot date %s", p.constData());
    }
    ::close(fd);
    return QFile::decodeName(p);
}

QString TestHome::folder(const QString& relative)
{
    const QByteArray p = absolute(relative);
    TempHome::mkdirs(p);
    return QFile::decodeName(p);
}

void TestHome::files(const QString& folder, int count, double first, double step)
{
    // With first 10, step 4 and count 4 the sizes are 10, 6, 2 and 1, the last one raised from -2.
    // Padding the numbers to four digits keeps name order equal to creation order.
    for (int i = 0; i < count; ++i)
        file(QStringLiteral("%1/item-%2").arg(folder).arg(i, 4, 10, QLatin1Char('0')),
             std::max(1.0, first - step * i));
}

bool TestHome::exists(const QString& relative) const
{
    // Follows symbolic links, so a link whose target is missing counts as absent.
    return ::access(absolute(relative).constData(), F_OK) == 0;
}

bool TestHome::scanAndWait(int timeoutMs)
{
    if (!m_scanStore)
        return false;
    QFuture<void> future = m_scanStore->scanAll();
    QDeadlineTimer deadline(timeoutMs);
    // Events are pumped instead of blocking on the future, because the store needs this thread's
    // event loop to go on. A timeout only ends the wait; the scan is not cancelled.
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Let the store publish what the scan's continuation queued.
    QCoreApplication::processEvents();
    return future.isFinished();
}

void TestHome::holdListing(const QString& relative)
{
    m_fileSystem->hold(absolute(relative));
}

void TestHome::releaseListing()
{
    m_fileSystem->release();
}

QStringList TestHome::revealedPaths() const
{
    QStringList list;
    // Slashes stay readable while other special bytes are escaped: "/h/a b" becomes "/h/a%20b".
    // The encoded text is pure ASCII, so Latin-1 decoding loses nothing.
    for (const QByteArray& p : m_desktop.revealedPaths)
        list.append(QString::fromLatin1(p.toPercentEncoding("/")));
    return list;
}

void TestHome::clearDesktop()
{
    m_desktop.openedUrls.clear();
    m_desktop.revealedPaths.clear();
    m_desktop.copiedTexts.clear();
    m_desktop.revealWorks = true;
    emit desktopChanged();
}

void TestHome::recordUnreadable(const QStringList& relatives)
{
    QList<QByteArray> folders;
    for (const QString& relative : relatives)
        folders.append(absolute(relative));
    // The permission state was built on this same results object, so the "linux" permission can be
    // tested without a folder that really refuses to open.
    m_scanStore->results()->setUnreadable(CleanupCategory::userCaches, folders);
}

void TestHome::setFullDiskAccess(const QString& status, bool refresh)
{
    // "granted" sets both flags, "unknown" clears both, and "denied" means the probed item exists
    // but does not open. Any other text acts like "denied".
    m_fileSystem->probeExists = status != QLatin1String("unknown");
    m_fileSystem->probeOpens = status == QLatin1String("granted");
    if (refresh && m_permissions)
        m_permissions->recheck();
}

void TestHome::makeWindowOnOpen(const QVariantMap& overrides)
{
    // The properties are collected now, with the current stores. A reset makes a new tray host, so
    // this has to be called again after it.
    m_trayHost->setMainWindowSource(QUrl(QStringLiteral("qrc:/qt/qml/Dustoria/MainWindow.qml")),
                                    windowProperties(overrides));
}

QVariantMap TestHome::windowProperties(const QVariantMap& overrides)
{
    QVariantMap properties{{QStringLiteral("scanStore"), QVariant::fromValue(scanStore())},
                           {QStringLiteral("scheduleStore"), QVariant::fromValue(scheduleStore())},
                           {QStringLiteral("startAtLogin"), QVariant::fromValue(startAtLogin())},
                           {QStringLiteral("toolShell"), QVariant::fromValue(toolShell())},
                           {QStringLiteral("navigation"), QVariant::fromValue(navigation())},
                           {QStringLiteral("permissions"), QVariant::fromValue(permissions())},
                           {QStringLiteral("trayHost"), QVariant::fromValue(trayHost())},
                           {QStringLiteral("keptStore"), QVariant::fromValue(keptStore())},
                           {QStringLiteral("journalStore"), QVariant::fromValue(journalStore())},
                           {QStringLiteral("historyModel"), QVariant::fromValue(historyModel())},
                           {QStringLiteral("homeSpace"), QVariant::fromValue(homeSpace())}};
    // Inserting last lets an override replace the store of the same name; names not listed above
    // are added.
    properties.insert(overrides);
    return properties;
}
