#pragma once

#include "CleanupCategory.h"
#include "PermissionStatus.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class ScanResults;

namespace host {
class FileSystem;
} // namespace host

// What the program may read. On macOS, as the permission probe last found it. On Linux, what the
// scans met: folders of the shown categories that could not be opened (or a sandbox without the
// home) make the results incomplete. Checked again on request ("Check again", the window coming
// back to the front); the sidebar, the overview's banner, the permissions screen and the tray
// panel all read this one answer.
class PermissionState : public QObject {
    Q_OBJECT
    // "granted", "denied" or "unknown" (the probe cannot tell; on Linux: nothing scanned yet).
    Q_PROPERTY(QString fullDiskAccess READ fullDiskAccessName NOTIFY changed)
    // "macOS" or "linux": which texts the permissions screen shows.
    Q_PROPERTY(QString platform READ platformName CONSTANT)
    // The folders that could not be read, for display, in the order of unreadablePath().
    Q_PROPERTY(QStringList unreadableFolders READ unreadableFolders NOTIFY changed)
    // The command that gives root-owned folders back to the user ("" when none qualifies).
    Q_PROPERTY(QString takeBackCommand READ takeBackCommand NOTIFY changed)
    // Inside a sandbox without the home, and the command that grants it.
    Q_PROPERTY(bool sandboxed READ sandboxed NOTIFY changed)
    Q_PROPERTY(QString sandboxGrantCommand READ sandboxGrantCommand CONSTANT)

public:
    // `files` and `results` must outlive the object; `results` is read (and, on a recheck, its
    // recorded folders updated) only for the Linux profile (without it, the answer stays
    // unknown there).
    explicit PermissionState(const host::FileSystem& files, ScanResults* results,
                             CatalogueProfile profile = Catalogue::hostProfile,
                             QObject* parent = nullptr);

    PermissionStatus fullDiskAccess() const { return m_fullDiskAccess; }
    QString fullDiskAccessName() const;
    QString platformName() const;
    QStringList unreadableFolders() const;
    // The raw path of unreadableFolders()[index]; empty out of range.
    QByteArray unreadablePath(int index) const;
    // The same for QML, wrapped so the bytes reach Desktop.reveal unchanged.
    Q_INVOKABLE QVariant rawUnreadablePath(int index) const
    {
        return QVariant::fromValue(unreadablePath(index));
    }
    QList<QByteArray> unreadablePaths() const { return m_unreadable; }
    QString takeBackCommand() const { return m_takeBackCommand; }
    bool sandboxed() const { return m_sandboxed; }
    QString sandboxGrantCommand() const;

    // Probes again (macOS) or tries the recorded folders again and forgets those that open now
    // (Linux), without a scan; observers are told even when the answer did not change.
    Q_INVOKABLE void recheck();

signals:
    void changed();

private:
    // Derives the answer from the scans' records (Linux); true when it differs from before.
    bool derive();

    const host::FileSystem& m_files;
    ScanResults* m_results;
    CatalogueProfile m_profile;
    PermissionStatus m_fullDiskAccess = PermissionStatus::unknown;
    QList<QByteArray> m_unreadable;
    QString m_takeBackCommand;
    bool m_sandboxed = false;
    bool m_rechecking = false;
};
