#pragma once

#include "ScanStore.h"
#include "ScheduleStore.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QVariant>

class TopCategoriesModel;

// The tray panel's readouts, read from the stores' running totals (nothing is kept): whenever
// either store publishes, `changed` tells the panel to read again. The largest categories are
// a sorting view of the scan store's categories.
class TrayPanelModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(ScanStore* scanStore READ scanStore WRITE setScanStore NOTIFY storesChanged)
    Q_PROPERTY(
        ScheduleStore* scheduleStore READ scheduleStore WRITE setScheduleStore NOTIFY storesChanged)

    Q_PROPERTY(bool hasEntries READ hasEntries NOTIFY changed)
    Q_PROPERTY(double foundBytes READ foundBytes NOTIFY changed)
    Q_PROPERTY(double selectedBytes READ selectedBytes NOTIFY changed)
    Q_PROPERTY(double gaugeProgress READ gaugeProgress NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString reclaimableText READ reclaimableText NOTIFY changed)
    Q_PROPERTY(QString foundText READ foundText NOTIFY changed)
    Q_PROPERTY(QString itemsText READ itemsText NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* topCategories READ topCategories CONSTANT)
    Q_PROPERTY(double topMax READ topMax NOTIFY changed)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY changed)

    Q_PROPERTY(bool showScheduleStrip READ showScheduleStrip NOTIFY changed)
    Q_PROPERTY(bool scheduleEnabled READ scheduleEnabled NOTIFY changed)
    Q_PROPERTY(bool scheduleHasNext READ scheduleHasNext NOTIFY changed)
    Q_PROPERTY(QString scheduleLine READ scheduleLine NOTIFY changed)
    Q_PROPERTY(QString lastRunText READ lastRunText NOTIFY changed)
    Q_PROPERTY(bool scheduleRunning READ scheduleRunning NOTIFY changed)

public:
    explicit TrayPanelModel(QObject* parent = nullptr);

    ScanStore* scanStore() const { return m_scan; }
    ScheduleStore* scheduleStore() const { return m_schedule; }
    void setScanStore(ScanStore* store);
    void setScheduleStore(ScheduleStore* store);

    bool hasEntries() const;
    double foundBytes() const;
    double selectedBytes() const;
    double gaugeProgress() const;
    QString subtitle() const;
    // The selected bytes as text, or the placeholder before anything was scanned.
    QString reclaimableText() const;
    QString foundText() const;
    QString itemsText() const;
    // Rows of the scan store's categories (roles category, title, size, ...), at most three,
    // largest first.
    QAbstractItemModel* topCategories() const;
    // The size that fills a top-category bar: the largest entry's, 1 when there is none.
    double topMax() const;
    bool isScanning() const;

    bool showScheduleStrip() const;
    bool scheduleEnabled() const;
    bool scheduleHasNext() const;
    QString scheduleLine() const;
    // What the last run moved and deleted ("Last run moved 3 GB to the Trash"), empty without
    // a recorded run.
    QString lastRunText() const;
    bool scheduleRunning() const;

signals:
    void storesChanged();
    void changed();

private:
    void connectStore(QObject* store);

    TopCategoriesModel* m_top;
    QPointer<ScanStore> m_scan;
    QPointer<ScheduleStore> m_schedule;
};
