#pragma once

#include "PermissionStatus.h"

#include <QObject>
#include <QString>

namespace host {
class FileSystem;
} // namespace host

// What the program may read, as the permission probe last found it. Checked once when made and
// again on request ("Check again", the window coming back to the front); the sidebar, the
// overview's banner, the permissions screen and the tray panel all read this one answer.
class PermissionState : public QObject {
    Q_OBJECT
    // "granted", "denied" or "unknown" (the probe cannot tell).
    Q_PROPERTY(QString fullDiskAccess READ fullDiskAccessName NOTIFY changed)

public:
    // `files` must outlive the object.
    explicit PermissionState(const host::FileSystem& files, QObject* parent = nullptr);

    PermissionStatus fullDiskAccess() const { return m_fullDiskAccess; }
    QString fullDiskAccessName() const;

    // Probes again; observers are told even when the answer did not change.
    Q_INVOKABLE void recheck();

signals:
    void changed();

private:
    const host::FileSystem& m_files;
    PermissionStatus m_fullDiskAccess = PermissionStatus::unknown;
};
