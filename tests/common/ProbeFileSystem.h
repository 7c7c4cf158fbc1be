#pragma once

#include "FileSystem.h"
#include "LinuxFileSystem.h"
#include "PermissionsService.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

// A file system that forwards to another (the host's unless given one), every call, treeSizes
// too, so that scans over it measure in parallel as the users' scans do. What answers as the
// test says: the disk-access probe file (whether it is there, whether it opens), a listing of
// the held folder, which waits until it is let go (a scan can be looked at under way), folders
// that do not open, owners, mounts and devices of some paths, the sandbox marker and a home
// that cannot be listed. Set these before any scan starts.
class ProbeFileSystem final : public host::FileSystem {
public:
    ProbeFileSystem() : m_base(m_host) {}
    explicit ProbeFileSystem(const host::FileSystem& base) : m_base(base) {}

    std::atomic<bool> probeExists = true;
    std::atomic<bool> probeOpens = true;
    // Paths that do not open for reading.
    QSet<QByteArray> closed;
    // With `owners` set, root owns `rootOwned` and the user 1000 every other path.
    bool owners = false;
    QSet<QByteArray> rootOwned;
    QSet<QByteArray> mounted;
    QSet<QByteArray> otherDevice;
    // The Flatpak sandbox marker is there; the home cannot be listed.
    bool sandbox = false;
    bool homeHidden = false;
    // With `recording` set (before any scan starts), every path the probe questions (kind,
    // canOpenForReading) were asked about, in order.
    bool recording = false;
    QList<QByteArray> asked() const
    {
        QMutexLocker lock(&m_mutex);
        return m_asked;
    }

    void hold(const QByteArray& dir)
    {
        QMutexLocker lock(&m_mutex);
        m_held = dir;
    }
    // A scan's walk of a tree under `path` goes on until the scan is told to stop, as the walk
    // of a very large tree would; `walkHeld` says one has begun. Only for watched scans.
    void holdWalk(const QByteArray& path)
    {
        QMutexLocker lock(&m_mutex);
        m_heldWalk = path;
    }
    mutable std::atomic<bool> walkHeld = false;

    void release()
    {
        QMutexLocker lock(&m_mutex);
        m_held.clear();
        m_released.wakeAll();
    }

    QByteArray homeDirectory() const override { return m_base.homeDirectory(); }
    QByteArray userDirectory(host::UserDirectory which) const override
    {
        return m_base.userDirectory(which);
    }
    QByteArray personalFolder(host::PersonalFolder which) const override
    {
        return m_base.personalFolder(which);
    }
    QList<QByteArray> mountPoints() const override { return m_base.mountPoints(); }
    QByteArray realPath(const QByteArray& path) const override { return m_base.realPath(path); }
    std::optional<host::FileStatus> fileStatus(const QByteArray& path, bool follow) const override
    {
        std::optional<host::FileStatus> st = m_base.fileStatus(path, follow);
        if (!st || st->kind == host::FileKind::none)
            return st;
        if (owners)
            st->owner = rootOwned.contains(path) ? 0 : 1000;
        st->mountPoint = st->mountPoint || mounted.contains(path);
        if (otherDevice.contains(path))
            st->id.device += 1;
        return st;
    }
    std::vector<host::TreeMeasure> measureTrees(const std::vector<QByteArray>& paths,
                                                const host::WalkRules& rules) const override
    {
        QByteArray heldWalk;
        {
            QMutexLocker lock(&m_mutex);
            heldWalk = m_heldWalk;
        }
        const bool held = !heldWalk.isEmpty() && rules.progress &&
                          std::any_of(paths.begin(), paths.end(), [&](const QByteArray& p) {
                              return p == heldWalk || p.startsWith(heldWalk + '/');
                          });
        if (held) {
            walkHeld = true;
            while (!rules.progress->stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return m_base.measureTrees(paths, rules);
    }
    QByteArray standardize(const QByteArray& path) const override
    {
        return m_base.standardize(path);
    }
    host::FileKind kind(const QByteArray& path, bool followLinks) const override
    {
        record(path);
        if (isProbe(path))
            return probeExists ? host::FileKind::regular : host::FileKind::none;
        if (path == PermissionsService::sandboxMarker)
            return sandbox ? host::FileKind::regular : host::FileKind::none;
        return m_base.kind(path, followLinks);
    }
    bool list(const QByteArray& dir, std::vector<QByteArray>& children) const override
    {
        {
            QMutexLocker lock(&m_mutex);
            while (!m_held.isEmpty() && dir == m_held)
                m_released.wait(&m_mutex);
        }
        if (homeHidden && dir == homeDirectory())
            return false;
        return m_base.list(dir, children);
    }
    std::int64_t treeSize(const QByteArray& path) const override { return m_base.treeSize(path); }
    std::vector<std::int64_t> treeSizes(const std::vector<QByteArray>& paths) const override
    {
        return m_base.treeSizes(paths);
    }
    std::optional<std::int64_t> modificationTimeMs(const QByteArray& path) const override
    {
        return m_base.modificationTimeMs(path);
    }
    // From now on the room on the disk answers these in turn (the last one again once they run
    // out), whatever the path; none: the base file system answers.
    void setSpaces(const QList<host::DiskSpace>& spaces)
    {
        QMutexLocker lock(&m_mutex);
        m_spaces = spaces;
        m_spaceAsked = 0;
    }
    std::optional<host::DiskSpace> diskSpace(const QByteArray& path) const override
    {
        QMutexLocker lock(&m_mutex);
        if (m_spaces.isEmpty())
            return m_base.diskSpace(path);
        return m_spaces.value(m_spaceAsked++, m_spaces.last());
    }
    bool canOpenForReading(const QByteArray& path) const override
    {
        record(path);
        if (isProbe(path))
            return probeOpens;
        if (closed.contains(path))
            return false;
        return m_base.canOpenForReading(path);
    }

private:
    static bool isProbe(const QByteArray& path) { return path == PermissionsService::probeFile; }
    void record(const QByteArray& path) const
    {
        if (!recording)
            return;
        QMutexLocker lock(&m_mutex);
        m_asked.append(path);
    }

    host::LinuxFileSystem m_host;
    const host::FileSystem& m_base;
    mutable QMutex m_mutex;
    QList<host::DiskSpace> m_spaces;
    mutable qsizetype m_spaceAsked = 0;
    mutable QWaitCondition m_released;
    QByteArray m_held;
    QByteArray m_heldWalk;
    mutable QList<QByteArray> m_asked;
};
