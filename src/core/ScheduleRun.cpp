/*
 * Builds the record of a scheduled run, turns it into a JSON document and back, and keeps it in
 * the settings under a single key, so a new save replaces the record before it. Reading is strict:
 * a document with a missing required member or a member of the wrong type gives no record at all,
 * not a partly filled one. One table of names and fields serves both writing and reading of the
 * optional counts, which keeps the two directions in step.
 */
#include "ScheduleRun.h"

#include "ScheduleConfig.h"
#include "Settings.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// 2001-01-01T00:00:00Z in ms since the Unix epoch: the reference date of stored timestamps.
constexpr qint64 referenceEpochMs = 978'307'200'000;

// A missing member reads as undefined, which is not a number, so it gives nothing just like a
// wrong type. For 2.5 the two calls return 0 and 1, which differ, so it is refused; a stored 0
// returns 0 both times and passes.
std::optional<std::int64_t> integerMember(const QJsonObject& object, const char* name)
{
    const QJsonValue v = object.value(QLatin1String(name));
    if (!v.isDouble())
        return std::nullopt;
    // toInteger() falls back to its argument for fractions and out-of-range values.
    const qint64 a = v.toInteger(0);
    const qint64 b = v.toInteger(1);
    if (a != b)
        return std::nullopt;
    return a;
}

// 8-4-4-4-12 hexadecimal digits separated by hyphens, either case, no braces.
bool isCanonicalUuidText(const QString& text)
{
    if (text.size() != 36)
        return false;
    for (int i = 0; i < 36; ++i) {
        const QChar c = text.at(i);
        // Groups of 8, 4, 4 and 4 digits put the hyphens at 8, 8+5 = 13, 18 and 23.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != QLatin1Char('-'))
                return false;
        } else if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                     (c >= QLatin1Char('A') && c <= QLatin1Char('F')))) {
            return false;
        }
    }
    return true;
}

// A template so that toJson() gets pointers to const members and fromJson() writable ones. The
// pointers go into the given run, so the result must not outlive it. The names are the stored
// keys: changing one makes the count in existing documents read as absent.
template <typename Run> auto optionalMembers(Run& run)
{
    using Member = decltype(&run.movedCount);
    return std::array<std::pair<const char*, Member>, 4>{{{"movedCount", &run.movedCount},
                                                          {"movedBytes", &run.movedBytes},
                                                          {"erasedCount", &run.erasedCount},
                                                          {"erasedBytes", &run.erasedBytes}}};
}

} // namespace

ScheduleRun ScheduleRun::make(std::int64_t freedBytes, std::int64_t deletedCount,
                              std::int64_t errorCount)
{
    ScheduleRun run;
    run.id = QUuid::createUuid();
    run.date = referenceSeconds(QDateTime::currentDateTimeUtc());
    run.freedBytes = freedBytes;
    run.deletedCount = deletedCount;
    run.errorCount = errorCount;
    return run;
}

ScheduleRun ScheduleRun::make(const CleanupResult& totals, std::int64_t errorCount)
{
    // The shorter overload sets the id and date and leaves the optional members absent; they are
    // filled in here.
    ScheduleRun run = make(totals.freedBytes, totals.deletedCount, errorCount);
    run.movedCount = totals.movedCount;
    run.movedBytes = totals.movedBytes;
    run.erasedCount = totals.erasedCount;
    run.erasedBytes = totals.erasedBytes;
    if (totals.stopped)
        run.stopped = true;
    return run;
}

double ScheduleRun::referenceSeconds(const QDateTime& moment)
{
    // Half a second past the reference date gives 0.5; earlier moments give negative numbers.
    return double(moment.toMSecsSinceEpoch() - referenceEpochMs) / 1000.0;
}

QDateTime ScheduleRun::fromReferenceSeconds(double seconds)
{
    // Rounded, since a fraction such as 0.001 has no exact binary form and truncation could lose a
    // millisecond.
    const double ms = std::round(seconds * 1000.0);
    // Far outside any real date: clamp rather than overflow.
    constexpr double limit = 1e17;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::clamp(ms, -limit, limit)) + referenceEpochMs,
                                          Qt::UTC);
}

QString ScheduleRun::idText() const
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QByteArray ScheduleRun::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), idText()},
        {QStringLiteral("date"), date},
        {QStringLiteral("freedBytes"), qint64(freedBytes)},
        {QStringLiteral("deletedCount"), qint64(deletedCount)},
        {QStringLiteral("errorCount"), qint64(errorCount)},
    };
    for (const auto& [name, value] : optionalMembers(*this)) {
        // Tests presence, not value: a count of 0 is written, an absent one is not.
        if (*value)
            object.insert(QLatin1String(name), qint64(**value));
    }
    // Presence again, so a stored false is written back as false.
    if (stopped)
        object.insert(QStringLiteral("stopped"), *stopped);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<ScheduleRun> ScheduleRun::fromJson(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue date = object.value(QLatin1String("date"));
    const auto freed = integerMember(object, "freedBytes");
    const auto deleted = integerMember(object, "deletedCount");
    const auto errors = integerMember(object, "errorCount");
    // JSON text is checked before conversion because QUuid::fromString() also takes other forms,
    // such as braces, and answers a null id for text it cannot parse.
    if (!id.isString() || !isCanonicalUuidText(id.toString()) || !date.isDouble() || !freed ||
        !deleted || !errors || !std::isfinite(date.toDouble()))
        return std::nullopt;
    ScheduleRun run;
    run.id = QUuid::fromString(id.toString());
    run.date = date.toDouble();
    run.freedBytes = *freed;
    run.deletedCount = *deleted;
    run.errorCount = *errors;
    for (const auto& [name, value] : optionalMembers(run)) {
        if (!object.contains(QLatin1String(name)))
            continue;
        *value = integerMember(object, name);
        // The key exists here, so an empty result means a wrong type, null included, and the whole
        // document is refused.
        if (!*value)
            return std::nullopt;
    }
    if (object.contains(QLatin1String("stopped"))) {
        const QJsonValue stopped = object.value(QLatin1String("stopped"));
        if (!stopped.isBool())
            return std::nullopt;
        run.stopped = stopped.toBool();
    }
    return run;
}

std::optional<ScheduleRun> ScheduleRun::load(const host::Settings& settings)
{
    const std::optional<QByteArray> document = settings.value(Schedule::lastRunKey);
    // No stored record and an unreadable one look the same to the caller.
    return document ? fromJson(*document) : std::nullopt;
}

bool ScheduleRun::save(host::Settings& settings) const
{
    return settings.setValue(Schedule::lastRunKey, toJson());
}
