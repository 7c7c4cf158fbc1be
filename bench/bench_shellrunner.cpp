// Shell runner costs: the first run (which asks the login shell), start-up latency of one run,
// throughput and peak memory of a command that floods its output, and whether parallel runs
// overlap. Run by hand:
//   build/dev/bench/bench_shellrunner [shell]      (default /bin/sh)
// A temporary HOME keeps the user's own login profile out of the numbers.

#include "LinuxProcessGroups.h"
#include "LinuxUserSession.h"
#include "ShellRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

long peakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    const host::LinuxUserSession session;
    const ShellRunner shell(session, std::make_shared<host::LinuxProcessGroups>(),
                            argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/bin/sh"));
    out << "shell: " << shell.shellPath() << '\n';

    // The first run also asks the login shell for its environment; later runs reuse it.
    QElapsedTimer first;
    first.start();
    shell.run(QStringLiteral("true"), 20).waitForFinished();
    out << "first run, login shell asked: " << first.nsecsElapsed() / 1000 << " us\n";

    std::vector<qint64> times;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer clock;
        clock.start();
        shell.run(QStringLiteral("true"), 20).waitForFinished();
        times.push_back(clock.nsecsElapsed() / 1000);
    }
    std::sort(times.begin(), times.end());
    out << "one trivial run: median " << times[times.size() / 2] << " us, p90 "
        << times[times.size() * 9 / 10] << " us (50 runs)\n";

    const long rssBefore = peakRssKiB();
    QElapsedTimer clock;
    clock.start();
    const ShellResult flood =
        shell
            .run(QStringLiteral("head -c 500000000 /dev/zero | tr '\\0' x & "
                                "head -c 500000000 /dev/zero | tr '\\0' y >&2; wait"),
                 120)
            .result();
    const double seconds = clock.nsecsElapsed() / 1e9;
    out << "flood of 2 x 500 MB: " << QString::number(seconds, 'f', 2) << " s ("
        << QString::number(1000 / seconds, 'f', 0) << " MB/s), kept " << flood.stdout.size()
        << " + " << flood.stderr.size() << " chars, peak RSS " << rssBefore / 1024 << " -> "
        << peakRssKiB() / 1024 << " MiB\n";

    clock.restart();
    QList<QFuture<ShellResult>> runs;
    for (int i = 0; i < 8; ++i)
        runs.append(shell.run(QStringLiteral("sleep 1"), 20));
    for (auto& run : runs)
        run.waitForFinished();
    out << "8 parallel runs of 'sleep 1': " << clock.elapsed() << " ms wall\n";
    return 0;
}
