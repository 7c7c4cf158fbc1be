#pragma once

#include "FileSystem.h"

#include <QByteArray>

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace host {

// "." and "..", which every listing of a folder passes over.
inline bool isSelfOrParent(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Receives the subtrees a walk hands over to other threads.
class WalkSharing {
public:
    // True when another thread is waiting for work. Asked before each descent: must be cheap.
    virtual bool wantsWork() const = 0;
    // Takes over an open directory; its size belongs to the same total as the walk's.
    virtual void share(int dirFd) = 0;
    // The walk's thread keeps going to sleep for its reads (a cold cache): more reads in flight
    // than there are cores would finish sooner.
    virtual void readsWait() {}

protected:
    ~WalkSharing() = default;
};

// Receives the folders a walk could not open for lack of permission (or, after waiting, of a
// descriptor). Rare: it may allocate.
class UnreadableSink {
public:
    // `name` in the open folder `parentFd` (AT_FDCWD: `name` is a path); with no name, that
    // folder itself (it can be listed, not entered).
    virtual void unreadable(int parentFd, const char* name) = 0;

protected:
    ~UnreadableSink() = default;
};

// The rules one walk follows, and where it reports a marked name and unreadable folders.
struct WalkScope {
    const WalkRules* rules = nullptr;
    // The device of the entry the walk started from (for WalkRules::oneFileSystem).
    dev_t device = 0;
    std::atomic<bool>* marked = nullptr;
    UnreadableSink* unreadable = nullptr;
};

// Logical size of everything under an open directory: the sum of st_size of every regular file
// at any depth. Walks with directory descriptors only (openat/getdents64/fstatat), so depth is
// not bounded by PATH_MAX or by the call stack; links are never followed, special files are
// never opened, unreadable or vanishing entries are skipped. Takes ownership of `dirFd`.
// Per thread, the walker reuses its buffers between calls: nothing is allocated per file.
// With `sharing`, subfolders near the top of the walk may be handed over instead of walked;
// their sizes are then not part of the returned value. With a scope, folders its rules leave
// out are not entered, a marked name sets *scope->marked, and a folder that cannot be opened for
// lack of permission is reported to scope->unreadable. Out of descriptors, the walk closes
// ancestors it can reopen and waits for other threads' before it reports a folder it cannot open.
std::int64_t walkTreeSize(int dirFd, WalkSharing* sharing = nullptr,
                          const WalkScope* scope = nullptr);

// Logical size of the entry at `path` without following it if it is a link: a regular file's
// size, a folder's walkTreeSize, 0 for anything else or when it cannot be read.
std::int64_t pathTreeSize(const QByteArray& path, WalkSharing* sharing = nullptr);

// pathTreeSize of each path, measured by the calling thread and up to `threads - 1` helpers,
// which also split large trees between them. The result does not depend on the threads.
std::vector<std::int64_t> measureTrees(const std::vector<QByteArray>& paths, int threads);

// The same under `rules`: what they leave out is not measured, and each path says whether a
// marked name was met inside it and which of its folders could not be opened.
std::vector<TreeMeasure> measureTrees(const std::vector<QByteArray>& paths, int threads,
                                      const WalkRules& rules);

// Threads a measurement starts with: one per core, which is fastest on a warm cache. While its
// walks keep sleeping for their reads (a cold cache), it grows one thread at a time up to
// waitingThreadsPerCore per core (bench/README.md).
int walkThreads();
inline constexpr int threadsPerCore = 1;
inline constexpr int maxWalkThreads = 32;
// Threads per core a measurement grows to, one at a time, while its walks keep sleeping for
// their reads: a cold cache on a local disk.
inline constexpr int waitingThreadsPerCore = 8;

// Threads a measurement of trees on the file system of `path` uses: walkThreads() on local
// disks; where every directory read and status is a round trip to a server or to a process
// (NFS, SMB, Ceph, AFS, 9P, FUSE), the walk waits instead of computing and more requests in
// flight make it faster, up to maxWalkThreads (capped by the descriptor limit as well).
int walkThreadsOn(const QByteArray& path);

// The number of directory descriptors one walk keeps open at most; deeper levels are closed
// and reopened through ".." on the way back up.
inline constexpr int maxOpenDirectories = 48;

// Only folders this close to the start of a walk are handed to other threads: deeper ones are
// usually too small to be worth the hand-over.
inline constexpr int maxShareDepth = 6;

} // namespace host
