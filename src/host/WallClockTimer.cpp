#include "WallClockTimer.h"

#include "LocalTime.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace host {

namespace {

qint64 nowMs(clockid_t clock)
{
    timespec ts{};
    ::clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// Where the system time zone is configured; a change to either re-plans.
const QStringList zoneFiles = {QStringLiteral("/etc/localtime"), QStringLiteral("/etc/timezone")};

// What local wall-clock moments depend on: the zone and its rules as they are now.
QByteArray zoneSignature()
{
    return localTime::zoneSignature();
}

} // namespace

WallClockTimer::WallClockTimer(QObject* parent) : QObject(parent)
{
    m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        m_notifier->setEnabled(false);
        connect(m_notifier, &QSocketNotifier::activated, this, &WallClockTimer::onReadable);
    }
    // The zone files are replaced (not edited) when the zone changes, which a watch on the file
    // alone would lose after the first time; watch their folder as well.
    m_zoneSignature = zoneSignature();
    m_zoneWatcher = new QFileSystemWatcher(this);
    m_zoneWatcher->addPath(QStringLiteral("/etc"));
    watchZoneFiles();
    connect(m_zoneWatcher, &QFileSystemWatcher::directoryChanged, this,
            &WallClockTimer::onZoneMaybeChanged);
    connect(m_zoneWatcher, &QFileSystemWatcher::fileChanged, this,
            &WallClockTimer::onZoneMaybeChanged);
}

WallClockTimer::~WallClockTimer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void WallClockTimer::start(const QDateTime& when)
{
    m_armedMonotonicMs = nowMs(CLOCK_MONOTONIC);
    m_deadlineMs = when.toMSecsSinceEpoch();
    m_active = true;
    arm();
}

void WallClockTimer::cancel()
{
    m_active = false;
    if (m_fd >= 0) {
        const itimerspec off{};
        ::timerfd_settime(m_fd, 0, &off, nullptr);
        m_notifier->setEnabled(false);
    }
}

QDateTime WallClockTimer::deadline() const
{
    return m_active ? QDateTime::fromMSecsSinceEpoch(m_deadlineMs) : QDateTime();
}

void WallClockTimer::arm()
{
    if (m_fd < 0)
        return;
    // The floor is one second of elapsed time since arming, whatever the wall clock did.
    const qint64 sinceArming = nowMs(CLOCK_MONOTONIC) - m_armedMonotonicMs;
    const qint64 floorMs = nowMs(CLOCK_REALTIME) + qMax<qint64>(0, minimumDelayMs - sinceArming);
    // Round up to the next millisecond boundary so the floor is never undercut by truncation.
    const qint64 at = qMax(m_deadlineMs, floorMs + 1);
    itimerspec spec{};
    spec.it_value.tv_sec = time_t(at / 1000);
    spec.it_value.tv_nsec = long((at % 1000) * 1'000'000);
    if (::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) != 0) {
        m_active = false;
        return;
    }
    m_notifier->setEnabled(true);
}

void WallClockTimer::onReadable()
{
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
    if (n < 0 && errno == ECANCELED) {
        // The clock was set. Keep waiting for the same moment and let the owner re-plan.
        if (m_active)
            arm();
        emit clockChanged();
        return;
    }
    if (n != ssize_t(sizeof expirations) || !m_active)
        return; // spurious wake-up, or cancelled in the meantime
    m_active = false;
    m_notifier->setEnabled(false);
    emit timeout();
}

void WallClockTimer::onZoneMaybeChanged()
{
    watchZoneFiles();
    const QByteArray signature = zoneSignature();
    if (signature == m_zoneSignature)
        return;
    m_zoneSignature = signature;
    emit clockChanged();
}

void WallClockTimer::watchZoneFiles()
{
    // A replaced file drops out of the watch list; put it back.
    const QStringList watched = m_zoneWatcher->files();
    for (const QString& file : zoneFiles) {
        if (!watched.contains(file) && QFileInfo::exists(file))
            m_zoneWatcher->addPath(file);
    }
}

std::unique_ptr<Alarm> LinuxWallClock::alarm(std::function<void()> fired,
                                             std::function<void()> clockChanged)
{
    auto timer = std::make_unique<WallClockTimer>();
    QObject::connect(timer.get(), &WallClockTimer::timeout, timer.get(), std::move(fired));
    QObject::connect(timer.get(), &WallClockTimer::clockChanged, timer.get(),
                     std::move(clockChanged));
    return timer;
}

} // namespace host
