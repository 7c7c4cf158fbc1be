#include "LinuxTreeWalk.h"

#include <QThread>
#include <QThreadPool>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace host {

namespace {

constexpr int bufferSize = 32 * 1024;

// One directory on the walk's path from the starting directory to the current one.
struct Frame {
    int fd = -1;      // -1 while closed to spare descriptors
    dev_t dev = 0;    // identity, recorded when the descriptor is closed, so that reopening
    ino_t ino = 0;    // through ".." can be checked to reach the same directory
    off_t resume = 0; // position after the last entry taken from the buffer
    int length = 0;   // bytes of dirent records in the buffer
    int offset = 0;   // next record in the buffer
};

class Walker {
public:
    std::int64_t run(int rootFd, WalkSharing* sharing)
    {
        std::int64_t total = 0;
        frames_.clear();
        lowestOpen_ = 0;
        push(rootFd);
        while (!frames_.empty()) {
            const int depth = int(frames_.size()) - 1;
            Frame& f = frames_[depth];
            char* buffer = bufferFor(depth);
            if (f.offset >= f.length) {
                const ssize_t n = ::getdents64(f.fd, buffer, bufferSize);
                if (n <= 0) {
                    if (!pop())
                        break;
                    continue;
                }
                f.length = int(n);
                f.offset = 0;
            }
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + f.offset);
            f.offset += entry->d_reclen;
            f.resume = entry->d_off;
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;

            unsigned char type = entry->d_type;
            if (type == DT_REG || type == DT_UNKNOWN) {
                struct stat st;
                if (::fstatat(f.fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue; // vanished or unreadable
                if (S_ISREG(st.st_mode)) {
                    total += st.st_size;
                    continue;
                }
                if (!S_ISDIR(st.st_mode))
                    continue;
                type = DT_DIR;
            }
            if (type != DT_DIR)
                continue; // links, FIFOs, sockets and devices add nothing and are never opened
            const int child = ::openat(f.fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0)
                continue;
            if (sharing && depth < maxShareDepth && sharing->wantsWork()) {
                sharing->share(child);
                continue;
            }
            push(child); // `f` may dangle from here on
        }
        return total;
    }

private:
    char* bufferFor(int depth)
    {
        // Open frames are a contiguous window of at most maxOpenDirectories levels, so the
        // depth modulo the window size names a buffer no other open frame uses.
        auto& slot = buffers_[depth % maxOpenDirectories];
        if (!slot)
            slot = std::make_unique<char[]>(bufferSize);
        return slot.get();
    }

    void push(int fd)
    {
        if (int(frames_.size()) - lowestOpen_ >= maxOpenDirectories) {
            Frame& oldest = frames_[lowestOpen_];
            struct stat st;
            if (::fstat(oldest.fd, &st) == 0) {
                oldest.dev = st.st_dev;
                oldest.ino = st.st_ino;
            }
            ::close(oldest.fd);
            oldest.fd = -1;
            ++lowestOpen_;
        }
        Frame f;
        f.fd = fd;
        frames_.push_back(f);
    }

    // Leaves the current directory. False when the walk cannot go on (a closed ancestor could
    // not be reached again).
    bool pop()
    {
        const int depth = int(frames_.size()) - 1;
        const int childFd = frames_[depth].fd;
        bool ok = true;
        if (depth > 0 && depth - 1 < lowestOpen_)
            ok = reopenParent(depth - 1, childFd);
        ::close(childFd);
        frames_.pop_back();
        if (!ok) {
            closeAll();
            return false;
        }
        return true;
    }

    bool reopenParent(int depth, int childFd)
    {
        Frame& parent = frames_[depth];
        const int fd = ::openat(childFd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_dev != parent.dev || st.st_ino != parent.ino ||
            ::lseek(fd, parent.resume, SEEK_SET) < 0) {
            // Moved away while we were below it: what is left of it cannot be found again.
            ::close(fd);
            return false;
        }
        parent.fd = fd;
        parent.length = 0;
        parent.offset = 0;
        lowestOpen_ = depth;
        return true;
    }

    void closeAll()
    {
        for (int i = lowestOpen_; i < int(frames_.size()); ++i)
            ::close(frames_[i].fd);
        frames_.clear();
        lowestOpen_ = 0;
    }

    std::vector<Frame> frames_;
    int lowestOpen_ = 0;
    std::unique_ptr<char[]> buffers_[maxOpenDirectories];
};

} // namespace

std::int64_t walkTreeSize(int dirFd, WalkSharing* sharing)
{
    thread_local Walker walker;
    return walker.run(dirFd, sharing);
}

std::int64_t pathTreeSize(const QByteArray& path, WalkSharing* sharing)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return 0;
    if (S_ISREG(st.st_mode))
        return st.st_size;
    if (!S_ISDIR(st.st_mode))
        return 0; // links are not followed; FIFOs, sockets and devices are never opened
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    return walkTreeSize(fd, sharing);
}

namespace {

// State shared by the threads of one measureTrees call. Helpers co-own it, so it stays valid
// however late they finish.
struct Measure {
    explicit Measure(const std::vector<QByteArray>& p) : paths(p), totals(p.size()) {}

    std::vector<QByteArray> paths;
    std::vector<std::atomic<std::int64_t>> totals;
    std::atomic<size_t> nextPath{0};

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::pair<int, size_t>> jobs; // handed-over folder, index of its path
    int busy = 0;                             // workers that may still hand over work
    std::atomic<int> waiting{0};              // workers waiting for a job
    std::atomic<int> queued{0};               // jobs.size(), readable without the lock
};

class PathSharing final : public WalkSharing {
public:
    PathSharing(Measure& m, size_t index) : m_(m), index_(index) {}
    bool wantsWork() const override
    {
        return m_.waiting.load(std::memory_order_relaxed) >
               m_.queued.load(std::memory_order_relaxed);
    }
    void share(int dirFd) override
    {
        {
            std::lock_guard lock(m_.mutex);
            m_.jobs.emplace_back(dirFd, index_);
            m_.queued.fetch_add(1, std::memory_order_relaxed);
        }
        m_.wake.notify_one();
    }

private:
    Measure& m_;
    size_t index_;
};

// Takes paths until none are left, then handed-over folders until no worker can hand over
// more. Each worker was counted busy before it started.
void work(Measure& m)
{
    for (;;) {
        const size_t i = m.nextPath.fetch_add(1, std::memory_order_relaxed);
        if (i < m.paths.size()) {
            PathSharing sharing(m, i);
            m.totals[i].fetch_add(pathTreeSize(m.paths[i], &sharing), std::memory_order_relaxed);
            continue;
        }
        std::unique_lock lock(m.mutex);
        --m.busy;
        while (m.jobs.empty()) {
            if (m.busy == 0) {
                lock.unlock();
                m.wake.notify_all();
                return;
            }
            m.waiting.fetch_add(1, std::memory_order_relaxed);
            m.wake.wait(lock);
            m.waiting.fetch_sub(1, std::memory_order_relaxed);
        }
        const auto [fd, index] = m.jobs.back();
        m.jobs.pop_back();
        m.queued.fetch_sub(1, std::memory_order_relaxed);
        ++m.busy;
        lock.unlock();
        PathSharing sharing(m, index);
        m.totals[index].fetch_add(walkTreeSize(fd, &sharing), std::memory_order_relaxed);
    }
}

class MeasurePool : public QThreadPool {
public:
    MeasurePool() { setMaxThreadCount(std::max(1, QThread::idealThreadCount())); }
};
Q_GLOBAL_STATIC(MeasurePool, measurePool)

} // namespace

std::vector<std::int64_t> measureTrees(const std::vector<QByteArray>& paths, int threads)
{
    auto m = std::make_shared<Measure>(paths);
    const int helpers = std::max(0, std::min<int>(threads - 1, int(paths.size()) - 1));
    {
        std::lock_guard lock(m->mutex);
        m->busy = 1 + helpers;
    }
    for (int h = 0; h < helpers; ++h) {
        // Only threads that are free now: waiting for a busy pool would stall the scan.
        if (!measurePool()->tryStart([m] { work(*m); })) {
            std::lock_guard lock(m->mutex);
            --m->busy;
        }
    }
    work(*m);
    std::vector<std::int64_t> sizes;
    sizes.reserve(paths.size());
    for (const auto& total : m->totals)
        sizes.push_back(total.load(std::memory_order_relaxed));
    return sizes;
}

} // namespace host
