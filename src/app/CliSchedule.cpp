/*
 * Carries out the schedule commands: show, set, next and run. Each builds its own ScheduleStore
 * from the shared services, and the store computes run times, applies settings and starts runs.
 * Setting checks every option on a copy of the configuration before applying it, then prints the
 * outcome through the same code as show. Running a cleanup needs an event loop, since the store
 * reports its end by signals, and the loop must be left even if no run starts.
 */
#include "Cli.h"

#include "CleanupCategory.h"
#include "CleanupWords.h"
#include "Formatting.h"
#include "LocalTime.h"
#include "LoginItems.h"
#include "Notifications.h"
#include "ScanStore.h"
#include "ScheduleStore.h"
#include "Settings.h"
#include "StartAtLogin.h"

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

// ISO 8601 in local time with its offset, e.g. 2026-07-05T03:00:00+02:00.
QString isoLocal(const QDateTime& moment)
{
    const QDateTime local = host::localTime::toLocal(moment);
    const int offset = local.offsetFromUtc();
    // The offset is in seconds and its sign is written apart, so the digits need the absolute
    // value: -12600 gives 210 minutes, then 210 / 60 = 3 and 210 % 60 = 30, written as -03:30.
    // With the sign left in, both the quotient and the remainder would be negative.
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
    // Names the catalogue does not know are still shown rather than dropped. They come out of a
    // QSet, which has no fixed order, so without the sort the output could differ from one run to
    // the next.
    QStringList unknown;
    for (const QString& name : names) {
        if (!Catalogue::fromTitle(name))
            unknown.append(name);
    }
    unknown.sort();
    return known + unknown;
}

// Joins the totals of a run into one line, with the text for skipped items at the end when there
// is one.
QString runSummary(const ScheduleRun& run)
{
    QStringList parts = CleanupWords::summaryLines(CleanupTotals::of(run));
    if (const QString skipped = CleanupWords::skippedText(run.errorCount); !skipped.isEmpty())
        parts.append(skipped);
    return parts.join(QStringLiteral(", "));
}

void printShow(const ScheduleStore& store, bool startsAtLogin, bool json, QTextStream& out)
{
    const ScheduleConfig& config = store.config();
    // The time is taken once, so the next run and the relative dates below are reckoned from the
    // same moment.
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<QDateTime> next = store.computeNextRun(now);
    const std::optional<ScheduleRun>& last = store.lastRun();

    if (json) {
        QJsonObject object;
        // The configuration is parsed back from its own JSON so that it nests as an object;
        // inserted as text it would become one quoted string.
        object.insert(QStringLiteral("config"), QJsonDocument::fromJson(config.toJson()).object());
        object.insert(QStringLiteral("nextRun"),
                      next ? QJsonValue(isoLocal(*next)) : QJsonValue(QJsonValue::Null));
        if (last) {
            QJsonObject run = QJsonDocument::fromJson(last->toJson()).object();
            // Insert replaces a value already under this key, so the date is given in the same
            // local form as nextRun.
            run.insert(QStringLiteral("date"), isoLocal(last->dateTime()));
            object.insert(QStringLiteral("lastRun"), run);
        } else {
            object.insert(QStringLiteral("lastRun"), QJsonValue(QJsonValue::Null));
        }
        object.insert(QStringLiteral("startAtLogin"), startsAtLogin);
        out << QJsonDocument(object).toJson(QJsonDocument::Indented);
        return;
    }

    // The stored weekday is a plain number that may match no day. It is then printed as that
    // number instead of a name, and only for a weekly schedule.
    const auto weekday = Schedule::weekdayFromRawValue(config.weekday);
    out << "Enabled:     " << (config.enabled ? "yes" : "no") << '\n';
    out << "Frequency:   " << Schedule::displayName(config.frequency) << '\n';
    if (config.frequency == ScheduleFrequency::weekly)
        out << "Weekday:     "
            << (weekday ? Schedule::shortName(*weekday) : QString::number(config.weekday)) << '\n';
    // Both fields are padded to two digits, so hour 3 and minute 5 print as 03:05.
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
    out << "Start at login: " << (startsAtLogin ? "yes" : "no") << '\n';
}

int runShow(const Invocation& invocation, Console& console, const Services& services)
{
    const ScheduleStore store(services.settings, services.notifications, services.clock,
                              services.locks);
    printShow(store, services.loginItems.startsAtLogin(), invocation.isSet(QStringLiteral("json")),
              console.out);
    console.out.flush();
    return 0;
}

// Changes a copy of the current configuration, so options that are not given keep their values. A
// bad value returns from inside the loop, before applyConfig, and leaves the saved settings as
// they were.
int runSet(const Invocation& invocation, Console& console, const Services& services)
{
    ScheduleStore store(services.settings, services.notifications, services.clock, services.locks);
    ScheduleConfig config = store.config();
    const auto bad = [&console](const QString& option, const QString& value, const char* expected) {
        return console.badInput(
            QStringLiteral("dustoria schedule set: invalid --%1 '%2' (expected %3)\n")
                .arg(option, value, QString::fromUtf8(expected)));
    };

    // Empty means the option was not given, which must stay distinct from false: only a given
    // value touches the login entry.
    std::optional<bool> startAtLogin;
    // Everything is checked before anything is saved.
    for (const auto& [name, value] : invocation.options) {
        if (name == QLatin1String("enabled")) {
            if (value == QLatin1String("true"))
                config.enabled = true;
            else if (value == QLatin1String("false"))
                config.enabled = false;
            else
                return bad(name, value, "true or false");
        } else if (name == QLatin1String("frequency")) {
            const auto f = Schedule::frequencyFromRawValue(value);
            if (!f)
                return bad(name, value, "daily or weekly");
            config.frequency = *f;
        } else if (name == QLatin1String("time")) {
            // The hour may have one digit but the minutes need two: 7:05 gives hour 7 and minute
            // 5, while 7:5 and 24:00 are refused. Static, so the pattern is built once.
            static const QRegularExpression pattern(
                QStringLiteral("^([01]?[0-9]|2[0-3]):([0-5][0-9])$"));
            const QRegularExpressionMatch m = pattern.match(value);
            if (!m.hasMatch())
                return bad(name, value, "HH:MM, 00:00 to 23:59");
            config.hour = m.captured(1).toInt();
            config.minute = m.captured(2).toInt();
        } else if (name == QLatin1String("weekday")) {
            std::optional<Weekday> day;
            bool isNumber = false;
            const int n = value.toInt(&isNumber);
            // A value that reads as a number is never tried as a name. Both ways leave day empty
            // when nothing matches, so the single check below covers them; names match in either
            // case, as in Mon or MON.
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
        } else if (name == QLatin1String("categories")) {
            // The given titles replace the whole set instead of adding to it. Parts are trimmed
            // and blank ones skipped, so "A, ,B" gives two titles to look up, and a value of only
            // commas and spaces leaves no category chosen.
            QSet<QString> titles;
            const QStringList parts = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString& part : parts) {
                const QString title = part.trimmed();
                if (title.isEmpty())
                    continue;
                if (!Catalogue::fromTitle(title)) {
                    // The message lists every known title, so the user can correct the name
                    // without another command.
                    QStringList all;
                    for (CleanupCategory c : Catalogue::allCases())
                        all.append(Catalogue::title(c));
                    return console.badInput(
                        QStringLiteral("dustoria schedule set: unknown category '%1' (known: %2)\n")
                            .arg(title, all.join(QStringLiteral(", "))));
                }
                titles.insert(title);
            }
            config.includedCategories = titles;
        } else if (name == QLatin1String("start-at-login")) {
            if (value == QLatin1String("true"))
                startAtLogin = true;
            else if (value == QLatin1String("false"))
                startAtLogin = false;
            else
                return bad(name, value, "true or false");
        }
    }

    // The same path as the schedule screen: publish, save, reschedule.
    store.applyConfig(config);
    // The settings are read back and compared with what was asked for, which is how a failed save
    // is noticed here. A field that does not survive saving and loading unchanged would make this
    // fail, so a new one must be stored as well as compared.
    if (ScheduleConfig::load(services.settings) != config) {
        console.write(console.err,
                      QStringLiteral("dustoria schedule set: could not save the settings to %1\n")
                          .arg(services.settings.fileName()));
        return 1;
    }
    host::LoginItems& login = services.loginItems;
    // Reached only once the schedule has been saved. If the login entry then fails, the command
    // returns 1 but the new schedule stays in force.
    if (startAtLogin) {
        QString error = login.setStartsAtLogin(*startAtLogin);
        // An empty error is not enough: the state is read again, and an entry that still differs
        // from the request is reported as a failure.
        if (error.isEmpty() && login.startsAtLogin() != *startAtLogin)
            error = QStringLiteral("the autostart entry %1 did not change").arg(login.location());
        if (!error.isEmpty()) {
            console.write(console.err, QStringLiteral("dustoria schedule set: %1\n").arg(error));
            return 1;
        }
    }
    // Asked afresh because the option may not have been given; the value also decides whether the
    // reminder below is printed.
    const bool startsAtLogin = login.startsAtLogin();
    printShow(store, startsAtLogin, false, console.out);
    if (config.enabled && !startsAtLogin)
        console.out << '\n'
                    << StartAtLogin::scheduleNeedsItText()
                    << " To start Dustoria in the background at login:\n"
                       "  dustoria schedule set --start-at-login true\n";
    console.out.flush();
    return 0;
}

int runNext(const Invocation& invocation, Console& console, const Services& services)
{
    QDateTime after = QDateTime::currentDateTime();
    if (invocation.isSet(QStringLiteral("after"))) {
        const QString text = invocation.value(QStringLiteral("after"));
        // Text that cannot be read gives an invalid date, which is caught before it reaches the
        // computation.
        after = QDateTime::fromString(text, Qt::ISODate);
        if (!after.isValid()) {
            return console.badInput(
                QStringLiteral("dustoria schedule next: invalid --after '%1' (expected ISO 8601, "
                               "e.g. 2026-07-05T03:00:00+02:00)\n")
                    .arg(text));
        }
        // Without an offset the text is read as local wall-clock time, which Qt's local time
        // takes from the C library as the computation does.
    }
    const ScheduleStore store(services.settings, services.notifications, services.clock,
                              services.locks);
    const std::optional<QDateTime> next = store.computeNextRun(after);
    // No next run is an ordinary answer: it prints none and still returns 0.
    console.write(console.out, (next ? isoLocal(*next) : QStringLiteral("none")) + u'\n');
    return 0;
}

// Starts a run and waits for it in a local event loop. Returns 1 if the run was refused, did not
// start or finished with errors, otherwise 0.
int runRun(Console& console, const Services& services)
{
    host::Notifications& notifications = services.notifications;
    // Declared before the store that receives its address in attach, so it is destroyed after it.
    ScanStore scanStore(services.access, services.journals);
    ScheduleStore store(services.settings, notifications, services.clock, services.locks);

    QEventLoop loop;
    bool finished = false;
    QString refused;
    // Both signals are connected before attach and runNow, since either call may start a run and a
    // signal sent before its connection would be lost. The loop is the context object, so the
    // connections end with it.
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
        // This runs on the loop's first turn, after attach and runNow have returned. It also
        // covers a refusal signalled before exec, because quitting a loop that is not yet running
        // has no effect.
        if (!store.isRunning() && !finished)
            loop.quit();
    });
    loop.exec();
    // A refusal is handled first because it carries its own reason; the check after it catches a
    // run that neither finished nor was refused.
    if (!refused.isEmpty()) {
        console.write(console.err, refused + u'\n');
        return 1;
    }
    if (!finished || !store.lastRun()) {
        console.write(console.err,
                      QStringLiteral("dustoria schedule run: the run did not start\n"));
        return 1;
    }
    notifications.flush(3000);

    // The terminal gets the same wording as the notification, with the subtitle on its own line
    // only when there is one.
    const ScheduleStore::NotificationText text = ScheduleStore::notificationText(*store.lastRun());
    console.write(console.out, text.body + u'\n' +
                                   (text.subtitle.isEmpty() ? QString() : text.subtitle + u'\n'));
    // A run that finished but counted errors still prints its result, and tells a calling script
    // through status 1.
    return store.lastRun()->errorCount > 0 ? 1 : 0;
}

} // namespace

int runSchedule(const Invocation& invocation, Console& console, const Services& services)
{
    const QString& command = invocation.subcommand;
    if (command == QLatin1String("show"))
        return runShow(invocation, console, services);
    if (command == QLatin1String("set"))
        return runSet(invocation, console, services);
    if (command == QLatin1String("next"))
        return runNext(invocation, console, services);
    // A subcommand matching none of the names above starts a cleanup, so a new one must be tested
    // for before this line.
    return runRun(console, services);
}

} // namespace cli
