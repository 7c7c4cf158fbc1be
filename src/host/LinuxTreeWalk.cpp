#include "LinuxTreeWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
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
    std::int64_t run(int rootFd)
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
            if (child >= 0)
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

std::int64_t walkTreeSize(int dirFd)
{
    thread_local Walker walker;
    return walker.run(dirFd);
}

} // namespace host
