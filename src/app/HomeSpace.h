#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

namespace host {
class FileSystem;
class Notifications;
class Settings;
} // namespace host

class ScanStore;

// The home's file system as the dashboard and the tray panel show it: its size, what is used
// and what the user may still fill, measured again after every scan run and every cleanup and,
// since other programs fill the disk too, every few minutes while Dustoria waits in the tray.
// With a threshold set ("Warn when free space falls below …", off by default) a measurement
// that finds less room than that sends one desktop notification, and no other until the room
// has risen above the threshold again.
class HomeSpace : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool known READ known NOTIFY changed)
    Q_PROPERTY(double total READ total NOTIFY changed)
    Q_PROPERTY(double used READ used NOTIFY changed)
    Q_PROPERTY(double available READ available NOTIFY changed)
    // In bytes; 0 is off.
    Q_PROPERTY(double warnBelow READ warnBelow WRITE setWarnBelow NOTIFY warnBelowChanged)

public:
    static inline const QString warnBelowKey = QStringLiteral("disk/warnBelow");

    // The services must outlive the object. Measures once at once.
    HomeSpace(const host::FileSystem& fs, host::Settings& settings,
              host::Notifications& notifications, QObject* parent = nullptr);

    // How often the disk is measured without a scan or a cleanup: a statvfs call, cheap enough
    // to keep the warning timely.
    static constexpr std::chrono::minutes recheckEvery{5};

    // Measures again whenever a scan run or a cleanup of `scans` ends.
    void follow(ScanStore& scans);

    bool known() const { return m_known; }
    double total() const { return double(m_total); }
    double used() const { return double(m_used); }
    double available() const { return double(m_available); }
    double warnBelow() const { return double(m_warnBelow); }
    void setWarnBelow(double bytes);

    // For tests: how often the disk is measured on its own.
    void setRecheckInterval(std::chrono::milliseconds interval) { m_recheck.setInterval(interval); }

    // Measures now, and warns when the room fell below the threshold.
    Q_INVOKABLE void refresh();

signals:
    void changed();
    void warnBelowChanged();

private:
    const host::FileSystem* m_fs;
    host::Settings* m_settings;
    host::Notifications* m_notifications;
    bool m_known = false;
    std::int64_t m_total = 0;
    std::int64_t m_used = 0;
    std::int64_t m_available = 0;
    std::int64_t m_warnBelow = 0;
    // Told already for this time below the threshold.
    bool m_warned = false;
    QTimer m_recheck;
};
