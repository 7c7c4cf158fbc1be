/*
 * Turns the scan and schedule stores into the short readouts of the panel. Nothing is cached: each
 * getter asks the stores when called and leaves most of the wording to `MenuBarSummary` and
 * `CleanupWords`. A single `changed` signal, wired to the stores' own signals by `connectStore`,
 * tells readers to ask again. Either store may be absent, and every getter has an answer for that.
 */
#include "MenuBarModel.h"

#include "CleanupWords.h"
#include "Formatting.h"
#include "MenuBarSummary.h"
#include "ScanStore.h"
#include "ScheduleStore.h"
#include "TopCategoriesModel.h"

#include <QMetaMethod>

MenuBarModel::MenuBarModel(QObject* parent)
    : QObject(parent), m_top(new TopCategoriesModel(3, this))
{
}

void MenuBarModel::connectStore(QObject* store)
{
    if (!store)
        return;
    // Every notifying property of the store may change a readout.
    const QMetaObject* meta = store->metaObject();
    // The model's own signal serves as the receiving method, so a store's signal is passed
    // straight on. Signals with arguments fit as well, since a receiver may take fewer.
    const QMetaMethod onChange = metaObject()->method(metaObject()->indexOfSignal("changed()"));
    // Starting past QObject's own methods leaves out its signals, such as `objectNameChanged`, but
    // takes in those of classes between QObject and the store. A store that sends three signals
    // for one change causes three `changed`.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal)
            connect(store, method, this, onChange);
    }
    // `destroyed` is QObject's own and so was passed over by the loop; it is connected apart to
    // have the readouts asked for again when the store goes.
    connect(store, &QObject::destroyed, this, &MenuBarModel::changed);
}

void MenuBarModel::setScanStore(ScanStore* scan)
{
    if (scan == m_scan)
        return;
    // Cuts every connection from the old store to this object, `destroyed` included; otherwise a
    // replaced store would go on triggering updates.
    if (m_scan)
        disconnect(m_scan, nullptr, this, nullptr);
    m_scan = scan;
    // The top categories follow the same store, and lose their source when it is taken away.
    m_top->setSourceModel(scan ? scan->categories() : nullptr);
    connectStore(scan);
    emit storesChanged();
    emit changed();
}

void MenuBarModel::setScheduleStore(ScheduleStore* schedule)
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

bool MenuBarModel::hasEntries() const
{
    // Looks at the map's entries, not at items: a category present with an empty list counts, so
    // the texts then show a size instead of `noValue`.
    return m_scan && !m_scan->itemsByCategory().empty();
}

double MenuBarModel::foundBytes() const
{
    return m_scan ? double(m_scan->results()->overall().size) : 0.0;
}

double MenuBarModel::selectedBytes() const
{
    return m_scan ? double(m_scan->results()->overall().selectedSize) : 0.0;
}

double MenuBarModel::gaugeProgress() const
{
    if (!m_scan)
        return 0.0;
    const ScanResults::Totals totals = m_scan->results()->overall();
    // The gauge gets both sizes from one `overall()` call, so they belong to the same state of the
    // results.
    return MenuBarSummary::gaugeProgress(totals.size, totals.selectedSize);
}

QString MenuBarModel::subtitle() const
{
    if (!m_scan)
        return MenuBarSummary::subtitle(false, std::nullopt, std::nullopt, false);
    // Stays empty both without a schedule store and before any run, so the subtitle treats the two
    // alike.
    std::optional<QDateTime> lastRun;
    if (m_schedule && m_schedule->lastRun())
        lastRun = m_schedule->lastRun()->dateTime();
    return MenuBarSummary::subtitle(m_scan->isScanning(), m_scan->scanningCategory(), lastRun,
                                    hasEntries());
}

QString MenuBarModel::reclaimableText() const
{
    if (!hasEntries())
        return QString(MenuBarSummary::noValue);
    // `hasEntries` is false without a scan store, so the pointer is good here.
    return formatting::byteCount(m_scan->results()->overall().selectedSize);
}

QString MenuBarModel::foundText() const
{
    if (!hasEntries())
        return QString(MenuBarSummary::noValue);
    return formatting::byteCount(m_scan->results()->overall().size);
}

QString MenuBarModel::itemsText() const
{
    if (!m_scan)
        return MenuBarSummary::itemsText(0, 0);
    const ScanResults::Totals totals = m_scan->results()->overall();
    return MenuBarSummary::itemsText(totals.selectedCount, totals.count);
}

QAbstractItemModel* MenuBarModel::topCategories() const
{
    return m_top;
}

double MenuBarModel::topMax() const
{
    return m_top->topSize();
}

bool MenuBarModel::isScanning() const
{
    return m_scan && m_scan->isScanning();
}

bool MenuBarModel::showScheduleStrip() const
{
    // The last run is passed along with the enabled flag, so a schedule that is switched off but
    // has run can be told from one that never did.
    return MenuBarSummary::showScheduleStrip(scheduleEnabled(),
                                             m_schedule && m_schedule->lastRun().has_value());
}

bool MenuBarModel::scheduleEnabled() const
{
    return m_schedule && m_schedule->config().enabled;
}

bool MenuBarModel::scheduleHasNext() const
{
    // The order matters: `scheduleEnabled` is false without a store, which keeps `nextRun` from
    // being called through a null pointer.
    return scheduleEnabled() && m_schedule->nextRun().has_value();
}

QString MenuBarModel::scheduleLine() const
{
    return MenuBarSummary::scheduleLine(scheduleEnabled(),
                                        m_schedule ? m_schedule->nextRun() : std::nullopt);
}

QString MenuBarModel::lastRunText() const
{
    if (!m_schedule || !m_schedule->lastRun())
        return {};
    // The stored run is first reduced to totals, the form in which the words are made.
    return CleanupWords::lastRunLine(CleanupTotals::of(*m_schedule->lastRun()));
}

bool MenuBarModel::scheduleRunning() const
{
    return m_schedule && m_schedule->isRunning();
}
