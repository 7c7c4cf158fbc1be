/*
 * Lets a test stop a cleanup in the middle of its first move to the Trash, act while it is held,
 * and then let it finish. Everything is forwarded to a real LinuxTrash, so files really move. The
 * flags and the counter are atomic because the moving thread and the test's thread share them.
 */
#pragma once

#include "LinuxTrash.h"

#include <atomic>
#include <chrono>
#include <thread>

// The real Trash, whose first move waits until the test lets it go.
class HeldTrash final : public host::Trash {
public:
    std::atomic<bool> entered = false;
    std::atomic<bool> released = false;
    std::atomic<int> moves = 0;
    host::TrashOutcome moveToTrash(const QByteArray& p) override
    {
        // The post-increment lets exactly one caller see 0, so later moves pass straight through,
        // even while the first is held.
        if (moves++ == 0) {
            // Set before the wait, so a test can watch for it and know nothing has moved yet.
            // Another thread must then set released, or this loop never ends.
            entered = true;
            while (!released)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return real.moveToTrash(p);
    }
    bool isInTrash(const QByteArray& p) const override { return real.isInTrash(p); }
    host::TrashOutcome erase(const QByteArray& p) override { return real.erase(p); }
    host::TrashOutcome eraseIn(const QByteArray& f, const QByteArray& p) override
    {
        return real.eraseIn(f, p);
    }
    int removeOrphanedInfo(const QByteArray& f) override { return real.removeOrphanedInfo(f); }
    std::optional<host::TrashInfo> trashInfo(const QByteArray& p) const override
    {
        return real.trashInfo(p);
    }
    host::PutBackOutcome putBack(const QByteArray& l, const host::TrashInfo& i,
                                 const host::FileId& id, const QByteArray& h) override
    {
        return real.putBack(l, i, id, h);
    }
    QByteArray homeCan() const override { return real.homeCan(); }
    QList<QByteArray> deviceCans(const QByteArray& t) const override { return real.deviceCans(t); }

private:
    host::LinuxTrash real;
};
