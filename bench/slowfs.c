// A read-only FUSE view of a folder in which every metadata request waits a fixed time first,
// as a request to a file server does: a stand-in for a home on NFS or SMB, to measure how a walk
// behaves when it is bound by round trips rather than by CPU.
//
//     slowfs SOURCE MOUNTPOINT -o delay_us=N [fuse options, e.g. -f -o max_threads=64]
//
// The kernel caches nothing (attribute and entry timeouts are zero), so every lookup, stat and
// directory read of a walk pays the delay. Built and run by bench/bench_slowfs.sh.

#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static struct {
    char* source;
    unsigned delay_us;
} options;

static const struct fuse_opt option_spec[] = {
    {"delay_us=%u", offsetof(typeof(options), delay_us), 0},
    FUSE_OPT_END,
};

static void wait_round_trip(void)
{
    if (options.delay_us == 0)
        return;
    struct timespec t = {options.delay_us / 1000000, (options.delay_us % 1000000) * 1000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

static int source_path(const char* path, char* out)
{
    int n = snprintf(out, PATH_MAX, "%s%s", options.source, path);
    return n >= PATH_MAX ? -ENAMETOOLONG : 0;
}

static void* slow_init(struct fuse_conn_info* conn, struct fuse_config* cfg)
{
    (void)conn;
    cfg->use_ino = 1;
    cfg->entry_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    return NULL;
}

static int slow_getattr(const char* path, struct stat* st, struct fuse_file_info* fi)
{
    (void)fi;
    char real[PATH_MAX];
    int r = source_path(path, real);
    if (r != 0)
        return r;
    wait_round_trip();
    return lstat(real, st) == 0 ? 0 : -errno;
}

static int slow_readlink(const char* path, char* buf, size_t size)
{
    char real[PATH_MAX];
    int r = source_path(path, real);
    if (r != 0)
        return r;
    wait_round_trip();
    ssize_t n = readlink(real, buf, size - 1);
    if (n < 0)
        return -errno;
    buf[n] = 0;
    return 0;
}

static int slow_opendir(const char* path, struct fuse_file_info* fi)
{
    char real[PATH_MAX];
    int r = source_path(path, real);
    if (r != 0)
        return r;
    wait_round_trip();
    DIR* d = opendir(real);
    if (!d)
        return -errno;
    fi->fh = (uint64_t)(uintptr_t)d;
    return 0;
}

// The whole listing in one reply: a file server sends a folder's names in a few round trips,
// so one delay stands for all of them.
static int slow_readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t offset,
                        struct fuse_file_info* fi, enum fuse_readdir_flags flags)
{
    (void)path;
    (void)offset;
    (void)flags;
    DIR* d = (DIR*)(uintptr_t)fi->fh;
    wait_round_trip();
    struct dirent* e;
    while ((e = readdir(d)) != NULL) {
        struct stat st;
        memset(&st, 0, sizeof st);
        st.st_ino = e->d_ino;
        st.st_mode = (mode_t)DTTOIF(e->d_type);
        if (fill(buf, e->d_name, &st, 0, 0))
            break;
    }
    return 0;
}

static int slow_releasedir(const char* path, struct fuse_file_info* fi)
{
    (void)path;
    closedir((DIR*)(uintptr_t)fi->fh);
    return 0;
}

static int slow_open(const char* path, struct fuse_file_info* fi)
{
    (void)path;
    (void)fi;
    return -EACCES; // a walk reads no file contents
}

static const struct fuse_operations operations = {
    .init = slow_init,
    .getattr = slow_getattr,
    .readlink = slow_readlink,
    .opendir = slow_opendir,
    .readdir = slow_readdir,
    .releasedir = slow_releasedir,
    .open = slow_open,
};

int main(int argc, char* argv[])
{
    struct fuse_args args = FUSE_ARGS_INIT(argc, argv);
    if (fuse_opt_parse(&args, &options, option_spec, NULL) != 0)
        return 2;
    // The first argument that is not an option is the source; fuse_main takes the rest.
    int source = -1;
    for (int i = 1; i < args.argc; ++i) {
        if (args.argv[i][0] != '-' && (i == 1 || strcmp(args.argv[i - 1], "-o") != 0)) {
            source = i;
            break;
        }
    }
    if (source < 0) {
        fprintf(stderr, "usage: slowfs SOURCE MOUNTPOINT -o delay_us=N [fuse options]\n");
        return 2;
    }
    options.source = realpath(args.argv[source], NULL);
    if (!options.source) {
        perror(args.argv[source]);
        return 2;
    }
    for (int i = source; i + 1 < args.argc; ++i)
        args.argv[i] = args.argv[i + 1];
    --args.argc;
    return fuse_main(args.argc, args.argv, &operations, NULL);
}
