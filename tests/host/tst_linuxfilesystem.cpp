#include "LinuxFileSystem.h"
#include "LinuxTreeWalk.h"
#include "MountView.h"
#include "TempHome.h"
#include "TestSuite.h"

#include <QtTest>

#include <algorithm>
#include <dirent.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>

#include <thread>

namespace {

// As root every directory is readable. Dropping the calling thread's effective DAC
// capabilities (capabilities are per thread on Linux) makes permission bits count again;
// the permitted set is kept so the destructor can raise them back.
class WithoutDacOverride {
public:
    WithoutDacOverride()
    {
        if (::geteuid() != 0)
            return;
        header.version = _LINUX_CAPABILITY_VERSION_3;
        header.pid = 0;
        if (::syscall(SYS_capget, &header, saved) != 0)
            qFatal("capget failed");
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        if (::syscall(SYS_capset, &header, lowered) != 0)
            qFatal("capset failed");
        active = true;
    }
    ~WithoutDacOverride()
    {
        if (active)
            ::syscall(SYS_capset, &header, saved);
    }

private:
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
    bool active = false;
};

int openFdCount()
{
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d))
            ++n;
        ::closedir(d);
    }
    return n;
}

void writeSizedAt(int dirFd, const char* name, off_t size)
{
    const int fd = ::openat(dirFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::ftruncate(fd, size) != 0)
        qFatal("cannot create %s", name);
    ::close(fd);
}

// A soft descriptor limit that leaves exactly `free` numbers unused; the old one comes back
// when it goes out of scope.
class DescriptorLimit {
public:
    explicit DescriptorLimit(int free)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        std::vector<int> open;
        if (DIR* d = ::opendir("/proc/self/fd")) {
            const int own = ::dirfd(d);
            while (const dirent* e = ::readdir(d)) {
                if (e->d_name[0] != '.' && std::atoi(e->d_name) != own)
                    open.push_back(std::atoi(e->d_name));
            }
            ::closedir(d);
        }
        rlim_t limit = 0;
        for (int unused = 0; unused < free; ++limit) {
            if (std::count(open.begin(), open.end(), int(limit)) == 0)
                ++unused;
        }
        const rlimit low{limit, saved_.rlim_max};
        ok_ = ::setrlimit(RLIMIT_NOFILE, &low) == 0;
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    bool ok_ = false;
};

// Another thread that asks for work at every `every`-th folder the walk opens, and keeps what
// it is handed to walk afterwards.
class EagerSharing final : public host::WalkSharing {
public:
    explicit EagerSharing(int every) : every_(every) {}
    bool wantsWork() const override { return ++asked_ % every_ == 0; }
    void share(int dirFd) override { handed.push_back(dirFd); }

    std::vector<int> handed;

private:
    int every_;
    mutable int asked_ = 0;
};

std::vector<QByteArray> sorted(std::vector<QByteArray> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

class TestLinuxFileSystem : public QObject {
    Q_OBJECT

    host::LinuxFileSystem fs;

private slots:
    void treeSizeSumsRegularFilesAtAnyDepth()
    {
        TempHome home;
        home.file("item/a", 10);
        home.file("item/.hidden/b", 20);
        home.file("item/x/y/z/c", 300);
        home.file("item/x/empty", 0);
        home.folder("item/empty/dir");
        home.file("item/App.app/Contents/MacOS/app", 4000);
        QCOMPARE(fs.treeSize(home.path("item")), 4330);
        QCOMPARE(fs.treeSize(home.path("item/x/y/z/c")), 300);
        QCOMPARE(fs.treeSize(home.path("item/empty")), 0);
        QCOMPARE(fs.treeSize(home.path("missing")), 0);
    }

    void linksAreNeverFollowed()
    {
        TempHome home;
        home.file("outside/big", 1'000'000);
        home.file("item/real", 7);
        ::symlink(home.path("outside/big").constData(), home.path("item/to-file").constData());
        ::symlink(home.path("outside").constData(), home.path("item/to-dir").constData());
        ::symlink(".", home.path("item/loop").constData());
        ::symlink("..", home.path("item/up").constData());
        ::symlink("nowhere", home.path("item/dangling").constData());
        ::symlink(home.path("outside").constData(), home.path("linked-item").constData());
        QCOMPARE(fs.treeSize(home.path("item")), 7);
        QCOMPARE(fs.treeSize(home.path("item/to-file")), 0);
        QCOMPARE(fs.treeSize(home.path("linked-item")), 0);
    }

    void specialFilesAreNeverOpened()
    {
        TempHome home;
        home.file("item/data", 5);
        // Opening a FIFO for reading would block until a writer appears: a hang, not a pass.
        QCOMPARE(::mkfifo(home.path("item/pipe").constData(), 0644), 0);
        QCOMPARE(::mkfifo(home.path("lone-pipe").constData(), 0644), 0);
        const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = home.path("item/sock");
        QVERIFY(socketPath.size() < qsizetype(sizeof address.sun_path));
        std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        QCOMPARE(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        QCOMPARE(fs.treeSize(home.path("item")), 5);
        QCOMPARE(fs.treeSize(home.path("lone-pipe")), 0);
        ::close(sock);
    }

    void hardLinksCountOncePerEntry()
    {
        // Logical size is the sum over the entries seen, so a file linked twice inside one item
        // counts twice, and it counts in every item that holds one of its names.
        TempHome home;
        const QByteArray original = home.file("item/original", 1000);
        QCOMPARE(::link(original.constData(), home.path("item/second-name").constData()), 0);
        home.folder("other");
        QCOMPARE(::link(original.constData(), home.path("other/third-name").constData()), 0);
        QCOMPARE(fs.treeSize(home.path("item")), 2000);
        QCOMPARE(fs.treeSize(home.path("other")), 1000);
    }

    void sparseFilesCountTheirLogicalSize()
    {
        TempHome home;
        home.folder("item/models");
        const qint64 size = 20LL * 1000 * 1000 * 1000;
        const int dir = ::open(home.path("item/models").constData(), O_RDONLY | O_DIRECTORY);
        writeSizedAt(dir, "weights.bin", size);
        ::close(dir);
        QCOMPARE(fs.treeSize(home.path("item")), size);
        QCOMPARE(fs.treeSize(home.path("item/models/weights.bin")), size);
    }

    void oddNamesAreListedAndMeasured()
    {
        TempHome home;
        const QByteArray latin1 = "caf\xe9";
        const QByteArray newline = "two\nlines";
        const QByteArray lone = "\xff\xfe";
        home.file("dir/" + latin1, 3);
        home.file("dir/" + newline + "/inner", 4);
        home.file("dir/" + lone, 5);
        home.file("dir/.hidden", 6);
        std::vector<QByteArray> children;
        QVERIFY(fs.list(home.path("dir"), children));
        QCOMPARE(sorted(children), sorted({home.path("dir/" + latin1), home.path("dir/" + newline),
                                           home.path("dir/" + lone), home.path("dir/.hidden")}));
        QCOMPARE(fs.treeSize(home.path("dir/" + latin1)), 3);
        QCOMPARE(fs.treeSize(home.path("dir/" + newline)), 4);
        QCOMPARE(fs.treeSize(home.path("dir")), 18);
    }

    void listingReachesThroughALinkedRootButFailsOnNonDirectories()
    {
        TempHome home;
        home.file("elsewhere/cache/a", 1);
        home.file("plain", 1);
        ::symlink(home.path("elsewhere/cache").constData(), home.path("moved").constData());
        std::vector<QByteArray> children{"stale"};
        QVERIFY(fs.list(home.path("moved/"), children));
        QCOMPARE(children, std::vector<QByteArray>{home.path("moved/a")});
        QVERIFY(!fs.list(home.path("plain"), children));
        QVERIFY(children.empty());
        QVERIFY(!fs.list(home.path("missing"), children));
    }

    void unreadableFoldersAreSkipped()
    {
        TempHome home;
        home.file("item/readable", 10);
        home.file("item/locked/secret", 1000);
        home.file("item/locked/deeper/more", 1000);
        home.file("item/no-search/inner/file", 500);
        ::chmod(home.path("item/locked").constData(), 0);
        ::chmod(home.path("item/no-search").constData(), 0444); // listable, not enterable
        std::int64_t size = -1;
        bool listed = true;
        std::vector<QByteArray> children;
        {
            WithoutDacOverride asUser;
            size = fs.treeSize(home.path("item"));
            listed = fs.list(home.path("item/locked"), children);
        }
        QCOMPARE(size, 10);
        QVERIFY(!listed);
    }

    // Measuring under rules names what it could not read, in the spelling it was given (here
    // through a link), whichever thread met it; the size is what could be read.
    void unreadableFoldersAreNamed()
    {
        TempHome home;
        home.file("real/item/readable", 10);
        home.file("real/item/locked/secret", 1000);
        home.file("real/item/open/locked-deeper/more", 1000);
        home.file("real/item/no-search/file", 500);
        home.file("real/locked-item/x", 5);
        for (const char* locked :
             {"real/item/locked", "real/item/open/locked-deeper", "real/locked-item"})
            ::chmod(home.path(locked).constData(), 0);
        ::chmod(home.path("real/item/no-search").constData(), 0444);
        QCOMPARE(::symlink("real", home.path("link").constData()), 0);
        const host::WalkRules rules;
        for (int threads : {1, 2, 6}) {
            std::vector<host::TreeMeasure> measured;
            {
                WithoutDacOverride asUser;
                measured = host::measureTrees(
                    {home.path("link/item"), home.path("link/locked-item")}, threads, rules);
            }
            QCOMPARE(measured[0].size, 10);
            QList<QByteArray> names = measured[0].unreadable;
            std::sort(names.begin(), names.end());
            QCOMPARE(names, (QList<QByteArray>{home.path("link/item/locked"),
                                               home.path("link/item/no-search"),
                                               home.path("link/item/open/locked-deeper")}));
            QCOMPARE(measured[1].unreadable, QList<QByteArray>{home.path("link/locked-item")});
        }
        for (const char* locked : {"real/item/locked", "real/item/open/locked-deeper",
                                   "real/locked-item", "real/item/no-search"})
            ::chmod(home.path(locked).constData(), 0755);
    }

    void parallelMeasuringMatchesOneByOne_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("1 thread") << 1;
        QTest::newRow("2 threads") << 2;
        QTest::newRow("8 threads") << 8;
    }
    void parallelMeasuringMatchesOneByOne()
    {
        // One large tree among small entries: idle threads take over its folders, and every
        // byte must still land in the total of the path it belongs to.
        QFETCH(int, threads);
        TempHome home;
        std::int64_t bigExpected = 0;
        for (int a = 0; a < 6; ++a) {
            for (int b = 0; b < 6; ++b) {
                for (int c = 0; c < 6; ++c) {
                    const qint64 size = a * 100 + b * 10 + c + 1;
                    home.file(QByteArray("big/") + char('a' + a) + '/' + char('a' + b) + '/' +
                                  char('a' + c) + "/f",
                              size);
                    bigExpected += size;
                }
            }
        }
        home.file("small/x", 3);
        home.file("lone-file", 11);
        home.folder("empty");
        ::mkfifo(home.path("pipe").constData(), 0644);
        ::symlink(home.path("big").constData(), home.path("link").constData());
        const std::vector<QByteArray> paths{
            home.path("small"), home.path("big"),  home.path("lone-file"), home.path("missing"),
            home.path("pipe"),  home.path("link"), home.path("empty"),     home.path("big/c")};
        std::vector<std::int64_t> oneByOne;
        for (const QByteArray& p : paths)
            oneByOne.push_back(fs.treeSize(p));
        QCOMPARE(oneByOne[1], bigExpected);
        for (int round = 0; round < 20; ++round)
            QCOMPARE(host::measureTrees(paths, threads), oneByOne);
    }

    // The walk hands over folders it has listed but not reached yet, from the top of its path
    // down: each is then walked by the one it went to and by nobody else (also when the folder
    // listing it was closed and read again); one the rules leave out is not measured, and a
    // marked name is seen whoever walks the folder holding it.
    void handedOverFoldersAreWalkedOnce_data()
    {
        QTest::addColumn<int>("every");
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<std::int64_t>("size"); // -1: marked
        const std::int64_t all = 1 + 5 * (10 + 2 * 100 + 4000) + 20 + 3000;
        for (int every : {1, 2, 3, 7}) {
            const QByteArray n = QByteArray::number(every);
            QTest::newRow("asked at every " + n + ", no rules") << every << QByteArray() << all;
            QTest::newRow("asked at every " + n + ", left out")
                << every << QByteArray("name") << all - 20;
            QTest::newRow("asked at every " + n + ", marked")
                << every << QByteArray("mark") << std::int64_t(-1);
        }
    }
    void handedOverFoldersAreWalkedOnce()
    {
        QFETCH(int, every);
        QFETCH(QByteArray, rule);
        QFETCH(std::int64_t, size);
        TempHome home;
        home.file("item/own", 1);
        // Each folder also leads deeper than the walk keeps descriptors open: the folders
        // above are closed on the way down and read again on the way back, after some of what
        // they list has been handed over.
        QByteArray chain;
        for (int i = 0; i < host::maxOpenDirectories + 4; ++i)
            chain += "/level";
        for (char a = 'a'; a < 'f'; ++a) {
            home.file(QByteArray("item/") + a + "/ten", 10);
            for (char b = 'a'; b < 'c'; ++b)
                home.file(QByteArray("item/") + a + '/' + b + "/deep/hundred", 100);
            home.file(QByteArray("item/") + a + "/x" + chain + "/end", 4000);
        }
        home.file("item/.Trash-1000/files/x", 20);
        home.file("item/work/.git/objects/pack", 3000);

        host::WalkRules rules;
        if (rule == "name")
            rules.skipNames.add(".Trash-1000");
        if (rule == "mark")
            rules.markNames.add(".git");
        struct stat st;
        QCOMPARE(::stat(home.path("item").constData(), &st), 0);
        std::atomic<bool> marked = false;
        const host::WalkScope scope{&rules, st.st_dev, &marked, nullptr};
        EagerSharing sharing(every);
        const int fd = ::open(home.path("item").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        std::int64_t total = host::walkTreeSize(fd, &sharing, &scope);
        int handed = 0;
        while (!sharing.handed.empty()) {
            const int next = sharing.handed.back();
            sharing.handed.pop_back();
            ++handed;
            total += host::walkTreeSize(next, &sharing, &scope);
        }
        QVERIFY(handed > 0);
        QCOMPARE(marked.load(), size < 0);
        if (size >= 0)
            QCOMPARE(total, size);
    }

    void treesDeeperThanPathMaxAreMeasuredInFull()
    {
        // 160 levels of 40-byte names: paths of about 6.5 kB, beyond PATH_MAX, and deeper than
        // the walker keeps descriptors open, so levels are closed and found again on the way
        // back. Each level holds files on both sides of its subfolder in listing order (the
        // order is the file system's), with sizes that make a lost or repeated entry visible.
        TempHome home;
        const int depth = 160;
        static_assert(depth > host::maxOpenDirectories * 3);
        const std::string name(40, 'd');
        const QByteArray top = home.folder("deep");
        std::int64_t expected = 0;
        int dir = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < depth; ++level) {
            for (int k = 0; k < 4; ++k) {
                const std::string file = "f" + std::to_string(k);
                const off_t size = off_t(level) * 8 + k + 1;
                writeSizedAt(dir, file.c_str(), size);
                expected += size;
            }
            QCOMPARE(::mkdirat(dir, name.c_str(), 0755), 0);
            const int next = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(dir);
            dir = next;
        }
        writeSizedAt(dir, "bottom", 1'000'000);
        expected += 1'000'000;
        ::close(dir);

        const int fdsBefore = openFdCount();
        QCOMPARE(fs.treeSize(top), expected);
        QCOMPARE(openFdCount(), fdsBefore);
    }

    // With few descriptors to spare, two measurements at once (as two category scans) still
    // count every file of trees deeper than the spare descriptors: walks give back their
    // ancestors' descriptors and wait for each other's rather than leave folders out.
    void walksShareAFewDescriptors_data()
    {
        QTest::addColumn<int>("free");
        QTest::addColumn<int>("threads");
        QTest::newRow("6 free, 1 thread each") << 6 << 1;
        QTest::newRow("6 free, 4 threads each") << 6 << 4;
        QTest::newRow("3 free, 4 threads each") << 3 << 4;
    }
    void walksShareAFewDescriptors()
    {
        QFETCH(int, free);
        QFETCH(int, threads);
        TempHome home;
        std::vector<QByteArray> first, second;
        std::vector<host::TreeMeasure> expectedFirst, expectedSecond;
        for (int tree = 0; tree < 6; ++tree) {
            const QByteArray top = home.folder("tree" + QByteArray::number(tree));
            std::int64_t expected = 0;
            int dir = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            for (int level = 0; level < 30; ++level) {
                const off_t size = off_t(tree) * 1000 + level + 1;
                writeSizedAt(dir, "f", size);
                expected += size;
                QCOMPARE(::mkdirat(dir, "d", 0755), 0);
                const int next = ::openat(dir, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                ::close(dir);
                dir = next;
            }
            ::close(dir);
            (tree % 2 ? second : first).push_back(top);
            (tree % 2 ? expectedSecond : expectedFirst).push_back({expected, false, {}});
        }

        std::vector<host::TreeMeasure> measuredFirst, measuredSecond;
        {
            const host::WalkRules rules;
            const DescriptorLimit limit(free);
            QVERIFY(limit.ok());
            std::thread other([&] { measuredSecond = host::measureTrees(second, threads, rules); });
            measuredFirst = host::measureTrees(first, threads, rules);
            other.join();
        }
        QCOMPARE(measuredFirst, expectedFirst);
        QCOMPARE(measuredSecond, expectedSecond);
    }

    // Under walk rules, folders left out by name or by identity are not measured, a marked
    // name is reported however deep or late it comes, and every thread count agrees.
    void walkRulesLeaveOutAndMark_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<std::int64_t>("size"); // -1: marked (the size no longer matters)
        QTest::newRow("no rules") << QByteArray("none") << std::int64_t(1 + 20 + 300 + 4000);
        QTest::newRow("left out by name") << QByteArray("name") << std::int64_t(1 + 300 + 4000);
        QTest::newRow("left out by identity")
            << QByteArray("identity") << std::int64_t(1 + 20 + 4000);
        QTest::newRow("marked deep down") << QByteArray("mark-deep") << std::int64_t(-1);
        QTest::newRow("marked by prefix") << QByteArray("mark-prefix") << std::int64_t(-1);
        QTest::newRow("mark names absent")
            << QByteArray("mark-absent") << std::int64_t(1 + 20 + 300 + 4000);
    }
    void walkRulesLeaveOutAndMark()
    {
        QFETCH(QByteArray, rule);
        QFETCH(std::int64_t, size);
        TempHome home;
        home.file("item/own", 1);
        home.file("item/.Trash-1000/files/x", 20);
        home.file("item/cache/blob", 300);
        QByteArray deep = "item/deep";
        for (int i = 0; i < host::maxOpenDirectories + 12; ++i)
            deep += "/level";
        home.file(deep + "/found-me", 4000);
        home.file("item/cache/keys/id_ed25519.pub", 0);
        for (int i = 0; i < 40; ++i)
            home.folder("item/wide/f" + QByteArray::number(i));

        host::WalkRules rules;
        rules.oneFileSystem = true;
        if (rule == "name")
            rules.skipNames.add(".Trash-1000");
        if (rule == "identity")
            rules.skipFolders.push_back(fs.fileStatus(home.path("item/cache"), false)->id);
        if (rule == "mark-deep")
            rules.markNames.add("found-me");
        if (rule == "mark-prefix")
            rules.markNames.add("id_ed25519", true);
        if (rule == "mark-absent") {
            rules.markNames = host::NameSet{".git", "node_modules"};
            rules.markNames.add("id_rsa", true);
        }

        for (int threads : {1, 2, 6}) {
            const std::vector<host::TreeMeasure> measured =
                host::measureTrees({home.path("item"), home.path("item/own")}, threads, rules);
            QCOMPARE(measured.size(), size_t(2));
            QCOMPARE(measured[0].marked, size < 0);
            if (size >= 0)
                QCOMPARE(measured[0].size, size);
            QCOMPARE(measured[1], (host::TreeMeasure{1, false, {}}));
        }
    }

    // A watched walk counts every entry it looks at once, whichever thread walks its folder,
    // and a walk told to stop opens no more folders.
    void watchedWalksCountEntriesAndStop()
    {
        TempHome home;
        for (char a = 'a'; a < 'g'; ++a) {
            for (char b = 'a'; b < 'g'; ++b)
                home.file(QByteArray("item/") + a + '/' + b, 10);
        }
        home.file("lone", 5);
        const std::vector<QByteArray> paths{home.path("item"), home.path("lone")};
        for (int threads : {1, 2, 6}) {
            host::WalkProgress progress;
            host::WalkRules rules;
            rules.progress = &progress;
            const std::vector<host::TreeMeasure> measured =
                host::measureTrees(paths, threads, rules);
            QCOMPARE(measured[0].size, 360);
            QCOMPARE(progress.entries.load(), 6 + 36);

            host::WalkProgress stopped;
            stopped.stop = true;
            rules.progress = &stopped;
            const std::vector<host::TreeMeasure> cut = host::measureTrees(paths, threads, rules);
            QCOMPARE(cut[0].size, 0);
            QCOMPARE(cut[1].size, 5);
            QCOMPARE(stopped.entries.load(), 0);
        }
    }

    // The walk stays on the file system it starts on, as du -x: neither another file system
    // mounted inside nor a bind mount of the same one is entered; the status says which
    // folders are mount points. In a private mount view.
    void walkStaysOnItsFileSystem()
    {
        PRIVATE_MOUNT_VIEW();
        TempHome home;
        QVERIFY(MountView::mountTmpfs(home.path("item")));
        home.file("item/own", 5);
        QVERIFY(MountView::mountTmpfs(home.path("item/other")));
        home.file("item/other/big", 7000);
        home.file("item/source/data", 30);
        QVERIFY(MountView::bind(home.path("item/source"), home.path("item/view")));

        host::WalkRules rules;
        QCOMPARE(fs.measureTrees({home.path("item")}, rules).front(),
                 (host::TreeMeasure{35, false, {}}));
        rules.oneFileSystem = false;
        QCOMPARE(fs.measureTrees({home.path("item")}, rules).front(),
                 (host::TreeMeasure{35 + 7000 + 30, false, {}}));
        for (const char* mount : {"item", "item/other", "item/view"})
            QVERIFY2(fs.fileStatus(home.path(mount), false)->mountPoint, mount);
        QVERIFY(!fs.fileStatus(home.path("item/source"), false)->mountPoint);
        QVERIFY(fs.mountPoints().contains(home.path("item/view")));
    }

    void fileStatusTellsWhatIsThere()
    {
        TempHome home;
        const QByteArray file = home.file("dir/file", 12);
        ::symlink(file.constData(), home.path("link").constData());
        QCOMPARE(fs.fileStatus(file, false)->kind, host::FileKind::regular);
        QCOMPARE(fs.fileStatus(file, false)->size, 12);
        QCOMPARE(fs.fileStatus(home.path("link"), false)->kind, host::FileKind::symlink);
        QCOMPARE(fs.fileStatus(home.path("link"), true)->id, fs.fileStatus(file, false)->id);
        QCOMPARE(fs.fileStatus(home.path("missing"), false)->kind, host::FileKind::none);
        QCOMPARE(fs.fileStatus(home.path("dir/file/below"), false)->kind, host::FileKind::none);
        QVERIFY(fs.fileStatus("/", false)->mountPoint);
        QVERIFY(!fs.fileStatus(home.path("dir"), false)->mountPoint);
        QCOMPARE(fs.realPath(home.path("link")), file);
        QVERIFY(fs.realPath(home.path("missing")).isEmpty());
    }

    void mountInfoNamesAreDecoded()
    {
        const QByteArray text =
            "22 1 0:21 / / rw,relatime - ext4 /dev/sda1 rw\n"
            "35 22 0:30 / /home/ada/My\\040Disk rw - tmpfs tmpfs rw\n"
            "36 22 0:31 / /home/ada/tab\\011and\\012newline\\134 rw - tmpfs tmpfs rw\n"
            "37 22 0:32 /sub /home/ada/bind rw - ext4 /dev/sda1 rw\n"
            "garbage\n";
        QCOMPARE(host::LinuxFileSystem::parseMountInfo(text),
                 (QList<QByteArray>{"/", "/home/ada/My Disk", "/home/ada/tab\tand\nnewline\\",
                                    "/home/ada/bind"}));
    }
};

DUSTORIA_GUILESS_TEST(TestLinuxFileSystem)
#include "tst_linuxfilesystem.moc"
