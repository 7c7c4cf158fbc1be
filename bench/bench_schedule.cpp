// How long working out the next run takes, over a year of starting moments in a zone with
// daylight-saving changes. Run by hand: build/<dir>/bench/bench_schedule [zone]
#include "ScheduleConfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimeZone>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray zoneId = argc > 1 ? QByteArray(argv[1]) : QByteArray("Europe/Berlin");
    const QTimeZone zone(zoneId);
    QTextStream out(stdout);

    for (ScheduleFrequency frequency : Schedule::allFrequencies()) {
        ScheduleConfig config;
        config.enabled = true;
        config.frequency = frequency;
        config.hour = 2;
        config.minute = 30; // inside the spring-forward gap and the fall-back repeat
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 7), Qt::UTC);
        const int calls = 365 * 24;
        qint64 found = 0;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < calls; ++i)
            found += computeNextRun(config, start.addSecs(qint64(i) * 3600), zone).has_value();
        const qint64 ns = clock.nsecsElapsed();
        out << Schedule::rawValue(frequency) << " in " << zoneId << ": " << calls << " calls, "
            << found << " found, " << (ns / calls / 1000.0) << " us per call\n";
    }
    return 0;
}
