// The floor a scan is measured against: the least a program can do to sum the logical size of
// every regular file under some folders, with nothing of Dustoria in it (no Qt, no rules, no
// catalogue). Threads walk depth first with openat/getdents64/fstatat; a thread that runs out of
// roots takes folders near the top of a tree another thread is still walking.
//
//     floor_walker [--threads N] ROOT...
//
// Prints the total in bytes. Links are not followed; mounts are not checked (the bench homes
// have none). A folder it could not open or read is counted on standard error and fails the
// run, so a total that left something out is never taken for a floor.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int bufferSize = 32 * 1024;
constexpr int shareDepth = 6;

struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<int> folders; // handed-over open folders
    std::vector<const char*> roots;
    size_t nextRoot = 0;
    int busy = 0;
    std::atomic<int> waiting{0};
    std::atomic<int> queued{0};
    std::atomic<std::int64_t> total{0};
    std::atomic<std::int64_t> unopened{0};
};

class Walker {
public:
    explicit Walker(Shared& s) : s_(s) {}

    std::int64_t walk(int fd, int depth)
    {
        // A thread's first folder may be one handed over, a level down.
        while (int(buffers_.size()) <= depth)
            buffers_.push_back(std::make_unique<char[]>(bufferSize));
        char* buffer = buffers_[depth].get();
        std::int64_t sum = 0;
        for (;;) {
            const ssize_t n = ::getdents64(fd, buffer, bufferSize);
            if (n < 0)
                s_.unopened.fetch_add(1, std::memory_order_relaxed);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const dirent64*>(buffer + at);
                at += e->d_reclen;
                const char* name = e->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                unsigned char type = e->d_type;
                if (type == DT_REG || type == DT_UNKNOWN) {
                    struct stat st;
                    if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                        continue;
                    if (S_ISREG(st.st_mode)) {
                        sum += st.st_size;
                        continue;
                    }
                    if (!S_ISDIR(st.st_mode))
                        continue;
                    type = DT_DIR;
                }
                if (type != DT_DIR)
                    continue;
                const int child =
                    ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child < 0) {
                    s_.unopened.fetch_add(1, std::memory_order_relaxed);
                    continue;
                }
                if (depth < shareDepth && s_.waiting.load(std::memory_order_relaxed) >
                                              s_.queued.load(std::memory_order_relaxed)) {
                    {
                        std::lock_guard lock(s_.mutex);
                        s_.folders.push_back(child);
                        s_.queued.fetch_add(1, std::memory_order_relaxed);
                    }
                    s_.wake.notify_one();
                    continue;
                }
                // Buffers are reused by depth, so the one of this level stays valid: deeper
                // levels use their own.
                sum += walk(child, depth + 1);
            }
        }
        ::close(fd);
        return sum;
    }

private:
    Shared& s_;
    std::vector<std::unique_ptr<char[]>> buffers_;
};

void work(Shared& s)
{
    Walker walker(s);
    std::int64_t sum = 0;
    std::unique_lock lock(s.mutex);
    for (;;) {
        int fd = -1;
        if (s.nextRoot < s.roots.size()) {
            const char* root = s.roots[s.nextRoot++];
            lock.unlock();
            fd = ::open(root, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0)
                sum += walker.walk(fd, 0);
            else if (errno != ENOENT)
                s.unopened.fetch_add(1, std::memory_order_relaxed);
            lock.lock();
            continue;
        }
        if (!s.folders.empty()) {
            fd = s.folders.back();
            s.folders.pop_back();
            s.queued.fetch_sub(1, std::memory_order_relaxed);
            lock.unlock();
            sum += walker.walk(fd, 1);
            lock.lock();
            continue;
        }
        if (--s.busy == 0) {
            s.wake.notify_all();
            break;
        }
        s.waiting.fetch_add(1, std::memory_order_relaxed);
        s.wake.wait(lock, [&] { return !s.folders.empty() || s.busy == 0; });
        s.waiting.fetch_sub(1, std::memory_order_relaxed);
        if (s.busy == 0)
            break;
        ++s.busy;
    }
    s.total.fetch_add(sum);
}

} // namespace

int main(int argc, char** argv)
{
    Shared s;
    int threads = 2;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            threads = std::max(1, std::atoi(argv[++i]));
        else
            s.roots.push_back(argv[i]);
    }
    if (s.roots.empty()) {
        std::fprintf(stderr, "usage: floor_walker [--threads N] ROOT...\n");
        return 2;
    }
    s.busy = threads;
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back([&s] { work(s); });
    work(s);
    for (auto& h : helpers)
        h.join();
    std::printf("%lld\n", static_cast<long long>(s.total.load()));
    if (const std::int64_t n = s.unopened.load(); n > 0) {
        std::fprintf(stderr, "floor_walker: %lld folders could not be opened or read\n",
                     static_cast<long long>(n));
        return 1;
    }
    return 0;
}
