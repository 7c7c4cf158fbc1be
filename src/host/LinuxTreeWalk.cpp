#include "LinuxTreeWalk.h"

#include <QHash>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace host {

namespace {

constexpr int bufferSize = 32 * 1024;

// Entries a walk counts on its own before adding them to the shared progress count: a few
// milliseconds of a warm walk, far below the 100 ms at which the count is shown.
constexpr std::int64_t progressBatch = 4096;

// Marks a listed folder already handed to another thread, for the walk to pass over; no
// d_type has this value.
constexpr unsigned char handedOver = 0xff;

// One directory on the walk's path from the starting directory to the current one.
struct Frame {
    int fd = -1;      // -1 while closed to spare descriptors
    dev_t dev = 0;    // identity, recorded when the descriptor is closed, so that reopening
    ino_t ino = 0;    // through ".." can be checked to reach the same directory
    off_t resume = 0; // position after the last entry taken from the buffer
    int length = 0;   // bytes of dirent records in the buffer
    int offset = 0;   // next record in the buffer
    int unshared = 0; // records before this one hold no folder to hand over
    // A folder it lists went to another thread.
    bool handedFrom = false;
    // Folders handed over while listed ahead in the buffer when the descriptor was closed,
    // (inode, position) in order: the buffer read again after reopening lists them afresh.
    std::vector<std::pair<ino_t, off_t>> handedAhead;
    bool unsearchable = false; // reported as a folder whose entries cannot be looked at
};

// Whether the folder `name` in `dirFd`, listed with inode `ino`, is one the rules leave out by
// name or by identity. A folder of another file system never gets this far, so the identity
// is the inode on the walk's own device: no system call.
bool isLeftOut(const char* name, ino_t ino, const WalkScope& scope)
{
    const WalkRules& rules = *scope.rules;
    if (rules.skipNames.matches(name))
        return true;
    for (const FileId& skipped : rules.skipFolders) {
        if (skipped.inode == ino && skipped.device == scope.device)
            return true;
    }
    return false;
}

// openat2 with RESOLVE_NO_XDEV refuses to step onto another mount (a bind mount included) in
// the same call that opens the folder; where the kernel lacks it, the folder is opened and its
// device compared.
std::atomic<bool> noOpenat2{false};

int openOnSameMount(int dirFd, const char* name, dev_t device)
{
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    if (!noOpenat2.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = flags;
        how.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_MAGICLINKS;
        const long fd = ::syscall(SYS_openat2, dirFd, name, &how, sizeof how);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
            return int(fd);
        noOpenat2.store(true, std::memory_order_relaxed);
    }
    const int fd = ::openat(dirFd, name, flags);
    if (fd < 0)
        return fd;
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO, &sx) != 0 ||
        makedev(sx.stx_dev_major, sx.stx_dev_minor) != device ||
        ((sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
         (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT))) {
        ::close(fd);
        errno = EXDEV;
        return -1;
    }
    return fd;
}

// Levels one walk keeps open; fewer than maxOpenDirectories under a low descriptor limit.
std::atomic<int> openWindow{maxOpenDirectories};

bool outOfDescriptors()
{
    return errno == EMFILE || errno == ENFILE;
}

// Waits a millisecond for a descriptor another thread gives back, up to a fifth of a second in
// all; errno stays that of the failed open.
bool waitForDescriptor(int& waits)
{
    constexpr int maxWaits = 200;
    if (waits >= maxWaits)
        return false;
    ++waits;
    const int saved = errno;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    errno = saved;
    return true;
}

// Tells whether a walk spends its time asleep, waiting for the disk, rather than computing:
// the thread's voluntary context switches over a number of directory reads. A walk that is
// only preempted (a busy machine) is computing, and more threads would not help it. Walks of a
// few folders are never timed.
class WaitMeter {
public:
    // Counts a directory read; true when the reads since the last answer slept often.
    bool read()
    {
        ++reads_;
        if (reads_ < firstRead || (reads_ - firstRead) % readsPerCheck != 0)
            return false;
        const long now = sleeps();
        const long slept = now - sleepsBefore_;
        const bool timed = reads_ > firstRead;
        sleepsBefore_ = now;
        return timed && slept >= readsPerCheck / 4;
    }

private:
    static long sleeps()
    {
        struct rusage usage;
        return ::getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_nvcsw : 0;
    }

    static constexpr int firstRead = 16;
    static constexpr int readsPerCheck = 64;
    int reads_ = 0;
    long sleepsBefore_ = 0;
};

class Walker {
public:
    std::int64_t run(int rootFd, WalkSharing* sharing, const WalkScope* scope)
    {
        std::int64_t total = 0;
        frames_.clear();
        lowestOpen_ = 0;
        WalkProgress* progress = scope ? scope->rules->progress : nullptr;
        // Entries looked at since the count was last handed over. Handed over in batches: the
        // count is shared by every thread, and an add per read kept its line moving between
        // cores (the stop flag beside it too).
        std::int64_t seen = 0;
        WaitMeter waits;
        push(rootFd);
        while (!frames_.empty()) {
            const int depth = int(frames_.size()) - 1;
            Frame& f = frames_[depth];
            char* buffer = bufferFor(depth);
            if (f.offset >= f.length) {
                // A marked tree is not offered: the rest of its size does not matter, whichever
                // thread found the mark.
                if (scope && scope->marked->load(std::memory_order_relaxed)) {
                    closeAll();
                    break;
                }
                if (progress) {
                    if (seen >= progressBatch)
                        progress->entries.fetch_add(std::exchange(seen, 0),
                                                    std::memory_order_relaxed);
                    if (progress->stop.load(std::memory_order_relaxed)) {
                        closeAll();
                        break;
                    }
                }
                if (sharing && waits.read())
                    sharing->readsWait();
                const ssize_t n = ::getdents64(f.fd, buffer, bufferSize);
                if (n <= 0) {
                    if (!pop())
                        break;
                    continue;
                }
                f.length = int(n);
                f.offset = 0;
                f.unshared = 0;
                if (!f.handedAhead.empty())
                    markHandedAgain(f, buffer);
            }
            const int entryAt = f.offset;
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + entryAt);
            f.offset += entry->d_reclen;
            f.resume = entry->d_off;
            const char* name = entry->d_name;
            if (isSelfOrParent(name))
                continue;
            ++seen;
            if (scope && scope->rules->markNames.matches(name)) {
                scope->marked->store(true, std::memory_order_relaxed);
                closeAll();
                break;
            }

            unsigned char type = entry->d_type;
            if (type == DT_REG || type == DT_UNKNOWN) {
                struct stat st;
                if (::fstatat(f.fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                    // A folder that can be listed but not entered hides the sizes it lists.
                    if (errno == EACCES && scope && scope->unreadable && !f.unsearchable) {
                        f.unsearchable = true;
                        scope->unreadable->unreadable(f.fd, nullptr);
                    }
                    continue; // vanished or unreadable
                }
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
            if (scope && isLeftOut(name, entry->d_ino, *scope))
                continue;
            // Another thread waits: it gets the folder nearest the top not walked yet, which
            // holds the most left to do; handing over each folder on the way down kept it
            // coming back for one small folder after another.
            if (sharing && sharing->wantsWork() &&
                handOverShallowest(*sharing, scope, depth, entryAt))
                continue; // this folder was the one handed over
            int child;
            int waits = 0;
            do {
                child = openFolder(f.fd, name, scope);
            } while (child < 0 && makeRoomForDescriptor(waits));
            if (child < 0) {
                // Left unread: what a folder owned by another user (sudo's leftovers) holds, or
                // one no descriptor could be found for.
                if ((errno == EACCES || errno == EPERM || outOfDescriptors()) && scope &&
                    scope->unreadable)
                    scope->unreadable->unreadable(f.fd, name);
                continue;
            }
            if (sharing && depth < maxShareDepth && sharing->wantsWork()) {
                sharing->share(child);
                continue;
            }
            push(child); // `f` may dangle from here on
        }
        if (progress && seen > 0)
            progress->entries.fetch_add(seen, std::memory_order_relaxed);
        return total;
    }

private:
    static int openFolder(int dirFd, const char* name, const WalkScope* scope)
    {
        return scope && scope->rules->oneFileSystem
                   ? openOnSameMount(dirFd, name, scope->device)
                   : ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }

    // Hands over the first folder listed but not yet reached in the shallowest open level that
    // has one; in the current level, from the entry at `entryAt`, which is being taken. True
    // when that entry itself went. A folder the rules leave out or whose name is marked, or one
    // that cannot be opened here, stays where it is for the walk to meet as usual.
    bool handOverShallowest(WalkSharing& sharing, const WalkScope* scope, int depth, int entryAt)
    {
        const int last = std::min(depth, maxShareDepth - 1);
        for (int d = lowestOpen_; d <= last; ++d) {
            Frame& f = frames_[d];
            char* buffer = bufferFor(d);
            for (int at = std::max(d == depth ? entryAt : f.offset, f.unshared); at < f.length;) {
                auto* entry = reinterpret_cast<dirent64*>(buffer + at);
                const int start = at;
                at += entry->d_reclen;
                f.unshared = at;
                const char* name = entry->d_name;
                if (entry->d_type != DT_DIR || isSelfOrParent(name))
                    continue;
                if (scope && (scope->rules->markNames.matches(name) ||
                              isLeftOut(name, entry->d_ino, *scope)))
                    continue;
                const int child = openFolder(f.fd, name, scope);
                if (child < 0)
                    continue;
                entry->d_type = handedOver;
                f.handedFrom = true;
                sharing.share(child);
                return d == depth && start == entryAt;
            }
        }
        return false;
    }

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
        if (int(frames_.size()) - lowestOpen_ >= openWindow.load(std::memory_order_relaxed))
            closeOldest();
        Frame f;
        f.fd = fd;
        frames_.push_back(f);
    }

    // Closes the highest open ancestor; it is found again through ".." on the way back.
    void closeOldest()
    {
        Frame& oldest = frames_[lowestOpen_];
        if (oldest.handedFrom) {
            const char* buffer = bufferFor(lowestOpen_);
            for (int at = oldest.offset; at < oldest.length;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                at += entry->d_reclen;
                if (entry->d_type == handedOver)
                    oldest.handedAhead.emplace_back(entry->d_ino, entry->d_off);
            }
            std::sort(oldest.handedAhead.begin(), oldest.handedAhead.end());
        }
        struct stat st;
        if (::fstat(oldest.fd, &st) == 0) {
            oldest.dev = st.st_dev;
            oldest.ino = st.st_ino;
        }
        ::close(oldest.fd);
        oldest.fd = -1;
        ++lowestOpen_;
    }

    static void markHandedAgain(const Frame& f, char* buffer)
    {
        for (int at = 0; at < f.length;) {
            auto* entry = reinterpret_cast<dirent64*>(buffer + at);
            at += entry->d_reclen;
            if (std::binary_search(f.handedAhead.begin(), f.handedAhead.end(),
                                   std::pair<ino_t, off_t>(entry->d_ino, entry->d_off)))
                entry->d_type = handedOver;
        }
    }

    // After an open failed: true when it is worth trying again. Out of descriptors (a low
    // limit, or other walks holding them), an ancestor's descriptor is given back first, as
    // for a deep tree; with none left to give, another thread's are waited for a little.
    bool makeRoomForDescriptor(int& waits)
    {
        if (!outOfDescriptors())
            return false;
        if (int(frames_.size()) - lowestOpen_ > 1) {
            closeOldest();
            return true;
        }
        return waitForDescriptor(waits);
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
        int fd;
        int waits = 0;
        do {
            fd = ::openat(childFd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        } while (fd < 0 && outOfDescriptors() && waitForDescriptor(waits));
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

std::int64_t walkTreeSize(int dirFd, WalkSharing* sharing, const WalkScope* scope)
{
    thread_local Walker walker;
    return walker.run(dirFd, sharing, scope);
}

namespace {

// pathTreeSize with an optional scope; the scope's device is taken from the path.
std::int64_t pathTreeSizeIn(const QByteArray& path, WalkSharing* sharing, WalkScope* scope)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return 0;
    if (S_ISREG(st.st_mode))
        return st.st_size;
    if (!S_ISDIR(st.st_mode))
        return 0; // links are not followed; FIFOs, sockets and devices are never opened
    int fd;
    int waits = 0;
    do {
        fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && outOfDescriptors() && waitForDescriptor(waits));
    if (fd < 0) {
        if ((errno == EACCES || errno == EPERM || outOfDescriptors()) && scope && scope->unreadable)
            scope->unreadable->unreadable(AT_FDCWD, path.constData());
        return 0;
    }
    if (scope)
        scope->device = st.st_dev;
    return walkTreeSize(fd, sharing, scope);
}

} // namespace

std::int64_t pathTreeSize(const QByteArray& path, WalkSharing* sharing)
{
    return pathTreeSizeIn(path, sharing, nullptr);
}

namespace {

// State shared by the threads of one measureTrees call. Helpers co-own it, so it stays valid
// however late they finish.
struct Measure {
    Measure(const std::vector<QByteArray>& p, const WalkRules* r)
        : paths(p), rules(r), totals(p.size()), marked(p.size())
    {
    }

    std::vector<QByteArray> paths;
    // Owned by the caller, who waits for every walk to end before returning.
    const WalkRules* rules;
    // Threads the measurement may use, and what it may grow to while its reads wait.
    std::atomic<int> allowed{1};
    int ceiling = 1;
    std::vector<std::atomic<std::int64_t>> totals;
    std::vector<std::atomic<bool>> marked;
    // By path index, under unreadableMutex (rarely taken); only the few paths that have any,
    // since a category can have a hundred thousand paths.
    QHash<size_t, QList<QByteArray>> unreadable;
    std::mutex unreadableMutex;
    std::atomic<size_t> nextPath{0};

    std::mutex mutex;
    std::condition_variable wake;
    struct Job {
        int fd;       // the handed-over folder
        size_t index; // of the path it belongs to
        dev_t device; // of that path
    };
    std::vector<Job> jobs;
    int busy = 0;                // workers that may still hand over work
    std::atomic<int> waiting{0}; // workers waiting for a job
    std::atomic<int> queued{0};  // jobs.size(), readable without the lock
    // Helpers that may still be started when a walk has folders to hand over: one tree can
    // keep every thread busy, and a single file should not wake any.
    std::atomic<int> unstarted{0};
};

void work(const std::shared_ptr<Measure>& owner);
bool startHelper(const std::shared_ptr<Measure>& m);
int fittingThreads(int wanted);
void growPool(int threads);

// Threads walking, the callers of every measurement in flight and the pool's helpers alike:
// two measurements at once share one descriptor budget.
std::atomic<int> walking{0};

class PathSharing final : public WalkSharing {
public:
    PathSharing(const std::shared_ptr<Measure>& m, size_t index, const WalkScope& scope)
        : m_(*m), owner_(m), index_(index), scope_(scope)
    {
    }
    bool wantsWork() const override
    {
        return m_.waiting.load(std::memory_order_relaxed) >
                   m_.queued.load(std::memory_order_relaxed) ||
               m_.unstarted.load(std::memory_order_relaxed) > 0;
    }
    void share(int dirFd) override
    {
        bool idle;
        {
            std::lock_guard lock(m_.mutex);
            m_.jobs.push_back({dirFd, index_, scope_.device});
            idle = m_.waiting.load(std::memory_order_relaxed) >=
                   m_.queued.fetch_add(1, std::memory_order_relaxed) + 1;
        }
        if (idle) {
            m_.wake.notify_one();
            return;
        }
        // Nobody waits for it: a helper not started yet takes it.
        int left = m_.unstarted.load(std::memory_order_relaxed);
        while (left > 0 && !m_.unstarted.compare_exchange_weak(left, left - 1)) {
        }
        if (left > 0)
            startHelper(owner_);
    }
    void readsWait() override
    {
        int allowed = m_.allowed.load(std::memory_order_relaxed);
        if (allowed >= m_.ceiling ||
            !m_.allowed.compare_exchange_strong(allowed, allowed + 1, std::memory_order_relaxed))
            return;
        growPool(allowed + 1);
        m_.unstarted.fetch_add(1, std::memory_order_relaxed);
    }

private:
    Measure& m_;
    const std::shared_ptr<Measure>& owner_;
    size_t index_;
    const WalkScope& scope_;
};

// Names an unreadable folder met while measuring one path in that path's spelling: the folder
// it lies in is known only by descriptor, whose name the kernel gives with every link resolved.
class PathUnreadable final : public UnreadableSink {
public:
    PathUnreadable(Measure& m, size_t index) : m_(m), index_(index) {}
    void unreadable(int parentFd, const char* name) override
    {
        const QByteArray& start = m_.paths[index_];
        QByteArray path = parentFd == AT_FDCWD ? QByteArray(name) : pathOf(parentFd, name);
        // Without /proc the folder cannot be named: the item it lies in stands for it.
        if (path.isEmpty())
            path = start;
        std::lock_guard lock(m_.unreadableMutex);
        QList<QByteArray>& named = m_.unreadable[index_];
        if (!named.contains(path))
            named.append(path);
    }

private:
    // `name` in the open folder, or the folder itself for no name.
    QByteArray pathOf(int parentFd, const char* name) const
    {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", parentFd);
        QByteArray parent(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(link, parent.data(), parent.size());
        if (n <= 0 || n >= parent.size())
            return {};
        parent.truncate(n);
        const QByteArray& start = m_.paths[index_];
        char real[PATH_MAX];
        if (::realpath(start.constData(), real)) {
            const QByteArray realStart(real);
            if (parent == realStart)
                parent = start;
            else if (parent.startsWith(realStart + '/'))
                parent = start + parent.mid(realStart.size());
        }
        return name ? parent + '/' + name : parent;
    }

    Measure& m_;
    size_t index_;
};

// Takes paths until none are left, then handed-over folders until no worker can hand over
// more. Each worker was counted busy before it started.
void work(const std::shared_ptr<Measure>& owner)
{
    Measure& m = *owner;
    for (;;) {
        const size_t i = m.nextPath.fetch_add(1, std::memory_order_relaxed);
        if (i < m.paths.size()) {
            PathUnreadable unreadable(m, i);
            WalkScope scope{m.rules, 0, &m.marked[i], &unreadable};
            PathSharing sharing(owner, i, scope);
            const std::int64_t size =
                pathTreeSizeIn(m.paths[i], &sharing, m.rules ? &scope : nullptr);
            m.totals[i].fetch_add(size, std::memory_order_relaxed);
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
            // The walks near their end hand over one small folder after another: a worker
            // that slept for each would pay two context switches per folder.
            lock.unlock();
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
            while (m.queued.load(std::memory_order_relaxed) == 0 &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            lock.lock();
            if (m.jobs.empty() && m.busy > 0)
                m.wake.wait(lock);
            m.waiting.fetch_sub(1, std::memory_order_relaxed);
        }
        const Measure::Job job = m.jobs.back();
        m.jobs.pop_back();
        m.queued.fetch_sub(1, std::memory_order_relaxed);
        ++m.busy;
        lock.unlock();
        PathUnreadable unreadable(m, job.index);
        WalkScope scope{m.rules, job.device, &m.marked[job.index], &unreadable};
        PathSharing sharing(owner, job.index, scope);
        m.totals[job.index].fetch_add(walkTreeSize(job.fd, &sharing, m.rules ? &scope : nullptr),
                                      std::memory_order_relaxed);
    }
}

// Sized for local disks; a measurement on a network or user-space file system raises it.
class MeasurePool : public QThreadPool {
public:
    MeasurePool() { setMaxThreadCount(walkThreads()); }
};
Q_GLOBAL_STATIC(MeasurePool, measurePool)

// Room for `threads` helpers of one measurement (the pool is never shrunk: idle threads expire).
void growPool(int threads)
{
    static std::mutex growing;
    std::lock_guard lock(growing);
    if (threads > measurePool()->maxThreadCount())
        measurePool()->setMaxThreadCount(threads);
}

// Counted busy before it starts, so that the others cannot all finish while it is on its way.
bool startHelper(const std::shared_ptr<Measure>& m)
{
    // Taken from the descriptor budget before it starts: two measurements cannot both take the
    // last room.
    if (walking.fetch_add(1, std::memory_order_relaxed) >= fittingThreads(maxWalkThreads)) {
        walking.fetch_sub(1, std::memory_order_relaxed);
        return false;
    }
    {
        std::lock_guard lock(m->mutex);
        ++m->busy;
    }
    // Only threads that are free now: waiting for a busy pool would stall the scan.
    if (measurePool()->tryStart([m] {
            work(m);
            walking.fetch_sub(1, std::memory_order_relaxed);
        }))
        return true;
    walking.fetch_sub(1, std::memory_order_relaxed);
    std::lock_guard lock(m->mutex);
    --m->busy;
    return false;
}

// Descriptors the walks may hold: the limit, less some left for the rest of the program (a
// thread that cannot get one for its event loop aborts). Unbounded: -1.
long long descriptorRoom()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    const rlim_t spare = 64;
    return limit.rlim_cur > spare ? static_cast<long long>(limit.rlim_cur - spare) : 0;
}

// Threads the descriptor limit leaves room for, at most `wanted`: each walk holds up to
// maxOpenDirectories descriptors, and a folder it cannot open is a size it cannot count.
int fittingThreads(int wanted)
{
    const long long room = descriptorRoom();
    if (room < 0)
        return wanted;
    const long long perWalk = maxOpenDirectories + 2;
    return int(std::clamp<long long>(room / perWalk, 1, wanted));
}

// Below the room for one full walk each, the two walks a pair of scans runs share what there
// is, down to two levels open each.
void fitOpenWindow()
{
    const long long room = descriptorRoom();
    openWindow.store(room < 0 ? maxOpenDirectories
                              : int(std::clamp<long long>(room / 2, 2, maxOpenDirectories)),
                     std::memory_order_relaxed);
}

bool answersFromAfar(const QByteArray& path)
{
    struct statfs fs;
    if (path.isEmpty() || ::statfs(path.constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case CEPH_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case V9FS_MAGIC:
    case FUSE_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

std::shared_ptr<Measure> measureAll(const std::vector<QByteArray>& paths, int threads,
                                    const WalkRules* rules)
{
    growPool(threads);
    fitOpenWindow();
    const int inFlight = walking.fetch_add(1, std::memory_order_relaxed) + 1;
    const auto done = qScopeGuard([] { walking.fetch_sub(1, std::memory_order_relaxed); });
    // No more helpers than the descriptor budget has room for besides the walks in flight: a
    // folder handed over to a helper that cannot start holds its descriptor until this thread
    // gets to it.
    threads = std::clamp(fittingThreads(maxWalkThreads) - inFlight + 1, 1, std::max(1, threads));
    auto m = std::make_shared<Measure>(paths, rules);
    m->allowed.store(threads, std::memory_order_relaxed);
    m->ceiling = std::max(
        threads, fittingThreads(std::clamp(QThread::idealThreadCount() * waitingThreadsPerCore, 1,
                                           maxWalkThreads)));
    {
        std::lock_guard lock(m->mutex);
        m->busy = 1;
    }
    // One helper per further path now; the rest when a walk has folders to hand over.
    const int helpers = std::max(0, threads - 1);
    const int now = std::min<int>(helpers, int(paths.size()) - 1);
    m->unstarted.store(helpers - std::max(0, now), std::memory_order_relaxed);
    for (int h = 0; h < now; ++h)
        startHelper(m);
    work(m);
    return m;
}

} // namespace

int walkThreads()
{
    return fittingThreads(
        std::clamp(QThread::idealThreadCount() * threadsPerCore, 1, maxWalkThreads));
}

int walkThreadsOn(const QByteArray& path)
{
    return answersFromAfar(path) ? fittingThreads(maxWalkThreads) : walkThreads();
}

std::vector<std::int64_t> measureTrees(const std::vector<QByteArray>& paths, int threads)
{
    const std::shared_ptr<Measure> m = measureAll(paths, threads, nullptr);
    std::vector<std::int64_t> sizes;
    sizes.reserve(paths.size());
    for (const auto& total : m->totals)
        sizes.push_back(total.load(std::memory_order_relaxed));
    return sizes;
}

std::vector<TreeMeasure> measureTrees(const std::vector<QByteArray>& paths, int threads,
                                      const WalkRules& rules)
{
    const std::shared_ptr<Measure> m = measureAll(paths, threads, &rules);
    std::vector<TreeMeasure> out;
    out.reserve(paths.size());
    std::lock_guard lock(m->unreadableMutex);
    for (size_t i = 0; i < paths.size(); ++i)
        out.push_back({m->totals[i].load(std::memory_order_relaxed),
                       m->marked[i].load(std::memory_order_relaxed), m->unreadable.value(i)});
    return out;
}

} // namespace host
