#include "Cli.h"

#include "CleanupCategory.h"
#include "CleanupWords.h"
#include "Formatting.h"
#include "LocalTime.h"
#include "Notifications.h"
#include "ScanStore.h"
#include "ScheduleStore.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace cli {

namespace {

const char* const scheduleUsage =
    "Usage:\n"
    "  dustoria schedule show [--json]\n"
    "  dustoria schedule set [--enabled true|false] [--frequency daily|weekly]\n"
    "                        [--time HH:MM] [--weekday 1-7|sun..sat]\n"
    "                        [--categories \"Title,Title,...\"]\n"
    "  dustoria schedule next [--after ISO-8601]\n"
    "  dustoria schedule run\n";

// ISO 8601 in local time with its offset, e.g. 2026-07-05T03:00:00+02:00.
QString isoLocal(const QDateTime& moment)
{
    const QDateTime local = host::localTime::toLocal(moment);
    const int offset = local.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Known categories in catalogue order, then unknown names as they sort.
QStringList orderedCategories(const QSet<QString>& names)
{
    QStringList known;
    for (CleanupCategory c : Catalogue::allCases()) {
        if (names.contains(Catalogue::title(c)))
            known.append(Catalogue::title(c));
    }
    QStringList unknown;
    for (const QString& name : names) {
        if (!Catalogue::fromTitle(name))
            unknown.append(name);
    }
    unknown.sort();
    return known + unknown;
}

QString runSummary(const ScheduleRun& run)
{
    QStringList parts = CleanupWords::summaryLines(CleanupTotals::of(run));
    if (const QString skipped = CleanupWords::skippedText(run.errorCount); !skipped.isEmpty())
        parts.append(skipped);
    return parts.join(QStringLiteral(", "));
}

void printShow(const ScheduleStore& store, bool json, QTextStream& out)
{
    const ScheduleConfig& config = store.config();
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<QDateTime> next = store.computeNextRun(now);
    const std::optional<ScheduleRun>& last = store.lastRun();

    if (json) {
        QJsonObject object;
        object.insert(QStringLiteral("config"), QJsonDocument::fromJson(config.toJson()).object());
        object.insert(QStringLiteral("nextRun"),
                      next ? QJsonValue(isoLocal(*next)) : QJsonValue(QJsonValue::Null));
        if (last) {
            QJsonObject run = QJsonDocument::fromJson(last->toJson()).object();
            run.insert(QStringLiteral("date"), isoLocal(last->dateTime()));
            object.insert(QStringLiteral("lastRun"), run);
        } else {
            object.insert(QStringLiteral("lastRun"), QJsonValue(QJsonValue::Null));
        }
        out << QJsonDocument(object).toJson(QJsonDocument::Indented);
        return;
    }

    const auto weekday = Schedule::weekdayFromRawValue(config.weekday);
    out << "Enabled:     " << (config.enabled ? "yes" : "no") << '\n';
    out << "Frequency:   " << Schedule::displayName(config.frequency) << '\n';
    if (config.frequency == ScheduleFrequency::weekly)
        out << "Weekday:     "
            << (weekday ? Schedule::shortName(*weekday) : QString::number(config.weekday)) << '\n';
    out << "Time:        "
        << QStringLiteral("%1:%2")
               .arg(config.hour, 2, 10, QLatin1Char('0'))
               .arg(config.minute, 2, 10, QLatin1Char('0'))
        << '\n';
    const QStringList categories = orderedCategories(config.includedCategories);
    out << "Categories:  "
        << (categories.isEmpty() ? QStringLiteral("(none)") : categories.join(QStringLiteral(", ")))
        << '\n';
    out << "Next run:    ";
    if (next)
        out << isoLocal(*next) << " (" << formatting::relativeDate(*next, now) << ")\n";
    else
        out << "none\n";
    out << "Last run:    ";
    if (last) {
        out << formatting::dateTime(last->dateTime()) << " ("
            << formatting::relativeDate(last->dateTime(), now) << "): " << runSummary(*last)
            << '\n';
    } else {
        out << "never\n";
    }
}

// Splits "--name value" and "--name=value" into pairs; false (with a message) on anything
// else.
bool parseOptions(const QStringList& args, const QStringList& withValue, const QStringList& flags,
                  QList<QPair<QString, QString>>& options, QTextStream& err)
{
    for (int i = 0; i < args.size(); ++i) {
        QString name = args[i];
        QString value;
        bool hasValue = false;
        if (const qsizetype eq = name.indexOf(QLatin1Char('='));
            name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        if (flags.contains(name) && !hasValue) {
            options.append({name, QString()});
            continue;
        }
        if (!withValue.contains(name)) {
            err << "dustoria schedule: unknown option '" << args[i] << "'\n" << scheduleUsage;
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                err << "dustoria schedule: " << name << " needs a value\n";
                return false;
            }
            value = args[++i];
        }
        options.append({name, value});
    }
    return true;
}

int runShow(const QStringList& args, QTextStream& out, QTextStream& err, const Services& services)
{
    QList<QPair<QString, QString>> options;
    if (!parseOptions(args, {}, {QStringLiteral("--json")}, options, err))
        return 2;
    const ScheduleStore store(services.settings, services.notifications);
    printShow(store, !options.isEmpty(), out);
    return 0;
}

int runSet(const QStringList& args, QTextStream& out, QTextStream& err, const Services& services)
{
    QList<QPair<QString, QString>> options;
    const QStringList names = {QStringLiteral("--enabled"), QStringLiteral("--frequency"),
                               QStringLiteral("--time"), QStringLiteral("--weekday"),
                               QStringLiteral("--categories")};
    if (!parseOptions(args, names, {}, options, err))
        return 2;
    if (options.isEmpty()) {
        err << "dustoria schedule set: nothing to set\n" << scheduleUsage;
        return 2;
    }

    ScheduleStore store(services.settings, services.notifications);
    ScheduleConfig config = store.config();
    const auto bad = [&err](const QString& option, const QString& value, const char* expected) {
        err << "dustoria schedule set: invalid " << option << " '" << value << "' (expected "
            << expected << ")\n";
        return 2;
    };

    // Everything is checked before anything is saved.
    for (const auto& [name, value] : std::as_const(options)) {
        if (name == QLatin1String("--enabled")) {
            if (value == QLatin1String("true"))
                config.enabled = true;
            else if (value == QLatin1String("false"))
                config.enabled = false;
            else
                return bad(name, value, "true or false");
        } else if (name == QLatin1String("--frequency")) {
            const auto f = Schedule::frequencyFromRawValue(value);
            if (!f)
                return bad(name, value, "daily or weekly");
            config.frequency = *f;
        } else if (name == QLatin1String("--time")) {
            static const QRegularExpression pattern(
                QStringLiteral("^([01]?[0-9]|2[0-3]):([0-5][0-9])$"));
            const QRegularExpressionMatch m = pattern.match(value);
            if (!m.hasMatch())
                return bad(name, value, "HH:MM, 00:00 to 23:59");
            config.hour = m.captured(1).toInt();
            config.minute = m.captured(2).toInt();
        } else if (name == QLatin1String("--weekday")) {
            std::optional<Weekday> day;
            bool isNumber = false;
            const int n = value.toInt(&isNumber);
            if (isNumber) {
                day = Schedule::weekdayFromRawValue(n);
            } else {
                for (Weekday d : Schedule::allWeekdays()) {
                    if (value.compare(Schedule::shortName(d), Qt::CaseInsensitive) == 0)
                        day = d;
                }
            }
            if (!day)
                return bad(name, value, "1-7 (1 = Sunday) or sun, mon, tue, wed, thu, fri, sat");
            config.weekday = int(*day);
        } else if (name == QLatin1String("--categories")) {
            QSet<QString> titles;
            const QStringList parts = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString& part : parts) {
                const QString title = part.trimmed();
                if (title.isEmpty())
                    continue;
                if (!Catalogue::fromTitle(title)) {
                    err << "dustoria schedule set: unknown category '" << title << "' (known: ";
                    QStringList all;
                    for (CleanupCategory c : Catalogue::allCases())
                        all.append(Catalogue::title(c));
                    err << all.join(QStringLiteral(", ")) << ")\n";
                    return 2;
                }
                titles.insert(title);
            }
            config.includedCategories = titles;
        }
    }

    // The same path as the schedule screen: publish, save, reschedule.
    store.applyConfig(config);
    if (ScheduleConfig::load(services.settings) != config) {
        err << "dustoria schedule set: could not save the settings to "
            << services.settings.fileName()
            << '\n';
        return 1;
    }
    printShow(store, false, out);
    return 0;
}

int runNext(const QStringList& args, QTextStream& out, QTextStream& err, const Services& services)
{
    QList<QPair<QString, QString>> options;
    if (!parseOptions(args, {QStringLiteral("--after")}, {}, options, err))
        return 2;
    QDateTime after = QDateTime::currentDateTime();
    if (!options.isEmpty()) {
        const QString text = options.last().second;
        after = QDateTime::fromString(text, Qt::ISODate);
        if (!after.isValid()) {
            err << "dustoria schedule next: invalid --after '" << text
                << "' (expected ISO 8601, e.g. 2026-07-05T03:00:00+02:00)\n";
            return 2;
        }
        // Without an offset the text is read as local wall-clock time, which Qt's local time
        // takes from the C library as the computation does.
    }
    const ScheduleStore store(services.settings, services.notifications);
    const std::optional<QDateTime> next = store.computeNextRun(after);
    out << (next ? isoLocal(*next) : QStringLiteral("none")) << '\n';
    return 0;
}

int runRun(QTextStream& out, QTextStream& err, const Services& services)
{
    host::Notifications& notifications = services.notifications;
    ScanStore scanStore(services.access);
    ScheduleStore store(services.settings, notifications);

    QEventLoop loop;
    bool finished = false;
    QString refused;
    QObject::connect(&store, &ScheduleStore::runFinished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&store, &ScheduleStore::runRefused, &loop, [&](const QString& reason) {
        refused = reason;
        loop.quit();
    });
    store.attach(&scanStore); // may itself catch up a missed run; then runNow is ignored
    store.runNow();
    // A run that did not start would leave the loop waiting for ever.
    QTimer::singleShot(0, &loop, [&] {
        if (!store.isRunning() && !finished)
            loop.quit();
    });
    loop.exec();
    if (!refused.isEmpty()) {
        err << refused << '\n';
        return 1;
    }
    if (!finished || !store.lastRun()) {
        err << "dustoria schedule run: the run did not start\n";
        return 1;
    }
    notifications.flush(3000);

    const ScheduleStore::NotificationText text = ScheduleStore::notificationText(*store.lastRun());
    out << text.body << '\n';
    if (!text.subtitle.isEmpty())
        out << text.subtitle << '\n';
    return store.lastRun()->errorCount > 0 ? 1 : 0;
}

} // namespace

int runSchedule(const QStringList& args, QTextStream& out, QTextStream& err,
                const Services& services)
{
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (command == QLatin1String("show"))
        return runShow(rest, out, err, services);
    if (command == QLatin1String("set"))
        return runSet(rest, out, err, services);
    if (command == QLatin1String("next"))
        return runNext(rest, out, err, services);
    if (command == QLatin1String("run")) {
        if (!rest.isEmpty()) {
            err << "dustoria schedule run: unexpected argument '" << rest.first() << "'\n";
            return 2;
        }
        return runRun(out, err, services);
    }
    if (command.isEmpty())
        err << "dustoria schedule: a command is needed\n" << scheduleUsage;
    else
        err << "dustoria schedule: unknown command '" << command << "'\n" << scheduleUsage;
    return 2;
}

int runSchedule(const QStringList& args, const Services& services)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runSchedule(args, out, err, services);
}

} // namespace cli
