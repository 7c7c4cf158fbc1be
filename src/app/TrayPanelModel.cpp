/*
 * Turns two optional stores into the values the panel binds to. Either store may be null or
 * already destroyed, so the readouts test the weak pointer, take the current totals or schedule
 * state, and leave the wording to TrayPanelSummary, CleanupWords and formatting. Setting a store
 * routes its signals into the single changed() signal, upon which the bindings read again.
 */
#include "TrayPanelModel.h"

#include "CleanupWords.h"
#include "Formatting.h"
#include "ScanStore.h"
#include "ScheduleStore.h"
#include "TopCategoriesModel.h"
#include "TrayPanelSummary.h"

#include <QMetaMethod>

TrayPanelModel::TrayPanelModel(QObject* parent)
    : QObject(parent), m_top(new TopCategoriesModel(3, this))
{
}

void TrayPanelModel::connectStore(QObject* store)
{
    if (!store)
        return;
    // Every notifying property of the store may change a readout.
    const QMetaObject* meta = store->metaObject();
    // A signal can be connected to another signal; changed() takes no arguments, so store signals
    // with any parameters fit it.
    const QMetaMethod onChange = metaObject()->method(metaObject()->indexOfSignal("changed()"));
    // Starting past QObject's own methods leaves out destroyed() and objectNameChanged(), while
    // signals that a store's class declares or inherits below QObject are included.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal)
            connect(store, method, this, onChange);
    }
    // Qt clears the QPointers to an object before it emits destroyed(), so the readouts already
    // see null and fall back to their empty values.
    connect(store, &QObject::destroyed, this, &TrayPanelModel::changed);
}

void TrayPanelModel::setScanStore(ScanStore* scan)
{
    // Setting the same store twice would otherwise connect its signals twice and emit changed()
    // twice for each of them.
    if (scan == m_scan)
        return;
    // The null signal and method match every connection from the old store to this object,
    // including the one to destroyed().
    if (m_scan)
        disconnect(m_scan, nullptr, this, nullptr);
    m_scan = scan;
    // The top list changes its source before changed() is emitted, so a reader of topMax then gets
    // the new store's sizes.
    m_top->setSourceModel(scan ? scan->categories() : nullptr);
    connectStore(scan);
    emit storesChanged();
    emit changed();
}

void TrayPanelModel::setScheduleStore(ScheduleStore* schedule)
{
    if (schedule == m_schedule)
        return;
    if (m_schedule)
        disconnect(m_schedule, nullptr, this, nullptr);
    m_schedule = schedule;
    connectStore(schedule);
    emit storesChanged();
    emit changed();
}

bool TrayPanelModel::hasEntries() const
{
    return m_scan && !m_scan->itemsByCategory().empty();
}

double TrayPanelModel::foundBytes() const
{
    // A double holds whole byte counts exactly up to 2^53, about 9 PB.
    return m_scan ? double(m_scan->results()->overall().size) : 0.0;
}

double TrayPanelModel::selectedBytes() const
{
    return m_scan ? double(m_scan->results()->overall().selectedSize) : 0.0;
}

double TrayPanelModel::gaugeProgress() const
{
    if (!m_scan)
        return 0.0;
    const ScanResults::Totals totals = m_scan->results()->overall();
    return TrayPanelSummary::gaugeProgress(totals.size, totals.selectedSize);
}

QString TrayPanelModel::subtitle() const
{
    // Without a scan store the schedule's last run is not consulted, and the text is "Click Scan
    // to begin".
    if (!m_scan)
        return TrayPanelSummary::subtitle(false, std::nullopt, std::nullopt, false);
    std::optional<QDateTime> lastRun;
    if (m_schedule && m_schedule->lastRun())
        lastRun = m_schedule->lastRun()->dateTime();
    return TrayPanelSummary::subtitle(m_scan->isScanning(), m_scan->scanningCategory(), lastRun,
                                      hasEntries());
}

QString TrayPanelModel::reclaimableText() const
{
    // hasEntries() is false for a null store, so the store can be used unchecked below; the same
    // holds in foundText().
    if (!hasEntries())
        return QString(TrayPanelSummary::noValue);
    return formatting::byteCount(m_scan->results()->overall().selectedSize);
}

QString TrayPanelModel::foundText() const
{
    if (!hasEntries())
        return QString(TrayPanelSummary::noValue);
    return formatting::byteCount(m_scan->results()->overall().size);
}

QString TrayPanelModel::itemsText() const
{
    if (!m_scan)
        return TrayPanelSummary::itemsText(0, 0);
    const ScanResults::Totals totals = m_scan->results()->overall();
    return TrayPanelSummary::itemsText(totals.selectedCount, totals.count);
}

QAbstractItemModel* TrayPanelModel::topCategories() const
{
    return m_top;
}

double TrayPanelModel::topMax() const
{
    return m_top->topSize();
}

bool TrayPanelModel::isScanning() const
{
    return m_scan && m_scan->isScanning();
}

bool TrayPanelModel::showScheduleStrip() const
{
    // Without a schedule store both arguments are false, which hides the strip.
    return TrayPanelSummary::showScheduleStrip(scheduleEnabled(),
                                               m_schedule && m_schedule->lastRun().has_value());
}

bool TrayPanelModel::scheduleEnabled() const
{
    return m_schedule && m_schedule->config().enabled;
}

bool TrayPanelModel::scheduleHasNext() const
{
    // scheduleEnabled() is true only with a store, so it must stay the first operand.
    return scheduleEnabled() && m_schedule->nextRun().has_value();
}

QString TrayPanelModel::scheduleLine() const
{
    // Both branches convert to one temporary optional, which lives until the call has returned.
    return TrayPanelSummary::scheduleLine(scheduleEnabled(),
                                          m_schedule ? m_schedule->nextRun() : std::nullopt);
}

QString TrayPanelModel::lastRunText() const
{
    if (!m_schedule || !m_schedule->lastRun())
        return {};
    return CleanupWords::lastRunLine(CleanupTotals::of(*m_schedule->lastRun()));
}

bool TrayPanelModel::scheduleRunning() const
{
    return m_schedule && m_schedule->isRunning();
}
