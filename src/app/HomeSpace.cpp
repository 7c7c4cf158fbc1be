/*
 * Measures the home's disk and keeps the latest figures, telling listeners only when one of them
 * differs. Construction, a repeating timer and, once `follow` is called, the end of a scan or a
 * cleanup all lead to `refresh`. Each measurement also drives the low-space warning through
 * `m_warned`, which the notification sets and which enough room or a new threshold clears.
 */
#include "HomeSpace.h"

#include "FileSystem.h"
#include "Formatting.h"
#include "Notifications.h"
#include "ScanStore.h"
#include "Settings.h"

HomeSpace::HomeSpace(const host::FileSystem& fs, host::Settings& settings,
                     host::Notifications& notifications, QObject* parent)
    : QObject(parent), m_fs(&fs), m_settings(&settings), m_notifications(&notifications)
{
    bool ok = false;
    const qint64 stored = settings.value(warnBelowKey).value_or(QByteArray()).toLongLong(&ok);
    // Absent, unreadable and negative values all become 0, which is off. This is settled before
    // the first measurement, so that one can already warn.
    m_warnBelow = ok && stored > 0 ? stored : 0;
    refresh();
    m_recheck.setInterval(recheckEvery);
    connect(&m_recheck, &QTimer::timeout, this, &HomeSpace::refresh);
    m_recheck.start();
}

void HomeSpace::follow(ScanStore& scans)
{
    connect(&scans, &ScanStore::isScanningChanged, this, [this, &scans] {
        if (!scans.isScanning())
            refresh();
    });
    connect(&scans, &ScanStore::isCleaningChanged, this, [this, &scans] {
        if (!scans.isCleaning())
            refresh();
    });
}

void HomeSpace::setWarnBelow(double bytes)
{
    const std::int64_t next = bytes > 0 ? std::int64_t(bytes) : 0;
    if (next == m_warnBelow)
        return;
    // Saved before it is applied: on failure the old threshold stays in force and nothing is
    // signalled.
    if (!m_settings->setValue(warnBelowKey, QByteArray::number(qint64(next))))
        return;
    m_warnBelow = next;
    // A new threshold is judged afresh at the next measurement.
    m_warned = false;
    emit warnBelowChanged();
}

void HomeSpace::refresh()
{
    const std::optional<host::DiskSpace> space = m_fs->diskSpace(m_fs->homeDirectory());
    const bool known = space && space->total > 0;
    const std::int64_t total = known ? space->total : 0;
    // With total 100, free 20 and available 15, used is 80; the 5 between free and available count
    // in neither figure.
    const std::int64_t used = known ? space->total - space->free : 0;
    const std::int64_t available = known ? space->available : 0;
    if (known != m_known || total != m_total || used != m_used || available != m_available) {
        m_known = known;
        m_total = total;
        m_used = used;
        m_available = available;
        emit changed();
    }
    if (!known || m_warnBelow <= 0)
        return;
    // Room exactly at the threshold is enough, and arms the warning again.
    if (available >= m_warnBelow) {
        m_warned = false;
        return;
    }
    if (m_warned)
        return;
    m_warned = true;
    m_notifications->post(
        QStringLiteral("Dustoria"),
        QStringLiteral("Only %1 is free on the home's disk.").arg(formatting::byteCount(available)),
        QStringLiteral("Free space is low"));
}
