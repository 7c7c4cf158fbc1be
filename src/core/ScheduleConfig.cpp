#include "ScheduleConfig.h"

#include "CleanupCategory.h"
#include "LocalTime.h"
#include "Settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>

namespace Schedule {

const std::array<ScheduleFrequency, 2>& allFrequencies()
{
    static const std::array<ScheduleFrequency, 2> all = {ScheduleFrequency::daily,
                                                         ScheduleFrequency::weekly};
    return all;
}

QString rawValue(ScheduleFrequency frequency)
{
    return frequency == ScheduleFrequency::daily ? QStringLiteral("daily")
                                                 : QStringLiteral("weekly");
}

std::optional<ScheduleFrequency> frequencyFromRawValue(const QString& raw)
{
    for (ScheduleFrequency f : allFrequencies()) {
        if (rawValue(f) == raw)
            return f;
    }
    return std::nullopt;
}

QString displayName(ScheduleFrequency frequency)
{
    return frequency == ScheduleFrequency::daily ? QStringLiteral("Every day")
                                                 : QStringLiteral("Every week");
}

const std::array<Weekday, 7>& allWeekdays()
{
    static const std::array<Weekday, 7> all = {Weekday::sun, Weekday::mon, Weekday::tue,
                                               Weekday::wed, Weekday::thu, Weekday::fri,
                                               Weekday::sat};
    return all;
}

std::array<Weekday, 7> weekdaysInWeekOrder(const QLocale& locale)
{
    // Qt counts Monday = 1 … Sunday = 7.
    const int first = int(locale.firstDayOfWeek()) % 7; // Sunday = 0
    std::array<Weekday, 7> week{};
    for (int i = 0; i < 7; ++i)
        week[size_t(i)] = Weekday((first + i) % 7 + 1);
    return week;
}

std::optional<Weekday> weekdayFromRawValue(std::int64_t raw)
{
    if (raw < 1 || raw > 7)
        return std::nullopt;
    return Weekday(int(raw));
}

QString shortName(Weekday weekday)
{
    static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return QString::fromLatin1(names[int(weekday) - 1]);
}

} // namespace Schedule

namespace {

// A JSON number that is a whole number within the signed 64-bit range.
std::optional<std::int64_t> integerMember(const QJsonObject& object, const char* name)
{
    const QJsonValue v = object.value(QLatin1String(name));
    if (!v.isDouble())
        return std::nullopt;
    // toInteger() falls back to its argument for fractions and out-of-range values; two
    // different fallbacks tell a fallback from a real value.
    const qint64 a = v.toInteger(0);
    const qint64 b = v.toInteger(1);
    if (a != b)
        return std::nullopt;
    return a;
}

} // namespace

QSet<QString> ScheduleConfig::defaultCategories()
{
    // Not the Trash: cleaning it deletes for good, which a new schedule should not do unasked.
    return {Catalogue::title(CleanupCategory::derivedData),
            Catalogue::title(CleanupCategory::userCaches), Catalogue::title(CleanupCategory::logs)};
}

QByteArray ScheduleConfig::toJson() const
{
    // Sorted so that the same settings always give the same bytes.
    QStringList names(includedCategories.begin(), includedCategories.end());
    names.sort();
    const QJsonObject object{
        {QStringLiteral("enabled"), enabled},
        {QStringLiteral("frequency"), Schedule::rawValue(frequency)},
        {QStringLiteral("hour"), qint64(hour)},
        {QStringLiteral("minute"), qint64(minute)},
        {QStringLiteral("weekday"), qint64(weekday)},
        {QStringLiteral("includedCategories"), QJsonArray::fromStringList(names)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<ScheduleConfig> ScheduleConfig::fromJson(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    const QJsonValue enabled = object.value(QLatin1String("enabled"));
    const QJsonValue frequency = object.value(QLatin1String("frequency"));
    const QJsonValue categories = object.value(QLatin1String("includedCategories"));
    const auto hour = integerMember(object, "hour");
    const auto minute = integerMember(object, "minute");
    const auto weekday = integerMember(object, "weekday");
    if (!enabled.isBool() || !frequency.isString() || !categories.isArray() || !hour || !minute ||
        !weekday)
        return std::nullopt;
    const auto parsedFrequency = Schedule::frequencyFromRawValue(frequency.toString());
    if (!parsedFrequency)
        return std::nullopt;

    ScheduleConfig config;
    config.enabled = enabled.toBool();
    config.frequency = *parsedFrequency;
    config.hour = *hour;
    config.minute = *minute;
    config.weekday = *weekday;
    config.includedCategories.clear();
    const QJsonArray array = categories.toArray();
    for (const QJsonValue& name : array) {
        if (!name.isString())
            return std::nullopt;
        config.includedCategories.insert(name.toString());
    }
    return config;
}

ScheduleConfig ScheduleConfig::load(const host::Settings& settings)
{
    const std::optional<QByteArray> document = settings.value(Schedule::configKey);
    if (!document)
        return {};
    return fromJson(*document).value_or(ScheduleConfig{});
}

bool ScheduleConfig::save(host::Settings& settings) const
{
    return settings.setValue(Schedule::configKey, toJson());
}

// ---- next run -------------------------------------------------------------------------------

namespace {

// Seconds east of UTC in force at a moment (seconds since the Unix epoch) in some zone.
using OffsetAt = std::function<int(qint64)>;

// Calendar weekday (1 = Sunday) to Qt's day of week (1 = Monday … 7 = Sunday).
int qtDayOfWeek(std::int64_t weekday)
{
    return weekday == 1 ? 7 : int(weekday) - 1;
}

// The first moment at which the wall clock shows `date` `time`. When that reading is skipped
// (clocks go forward), the first moment after the skip.
qint64 firstOccurrence(const QDate& date, const QTime& time, const OffsetAt& offsetAt)
{
    // The reading as if it were UTC; each real occurrence is it minus the offset in force then.
    const qint64 naive = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
    // Offsets in force around that day; a zone changes offset at most a few times a year.
    QList<int> offsets;
    for (int days : {-2, 0, 2}) {
        const int offset = offsetAt(naive + days * 86'400);
        if (!offsets.contains(offset))
            offsets.append(offset);
    }
    std::optional<qint64> first;
    for (int offset : std::as_const(offsets)) {
        const qint64 candidate = naive - offset;
        if (offsetAt(candidate) == offset && (!first || candidate < *first))
            first = candidate;
    }
    if (first)
        return *first;

    // A gap: the reading lies between the old and the new offset's clocks. The first moment
    // after it is the transition, found by bisection between the reading under the larger
    // offset (before the change) and under the smaller (after it).
    const auto [low, high] = std::minmax_element(offsets.begin(), offsets.end());
    qint64 before = naive - *high;
    qint64 after = naive - *low;
    const int offsetBefore = offsetAt(before);
    while (after - before > 1) {
        const qint64 mid = before + (after - before) / 2;
        if (offsetAt(mid) == offsetBefore)
            before = mid;
        else
            after = mid;
    }
    return after;
}

// Seconds since the Unix epoch of the next run strictly after `after`.
std::optional<qint64> nextRunSeconds(const ScheduleConfig& config, const QDateTime& after,
                                     const OffsetAt& offsetAt)
{
    if (!config.enabled)
        return std::nullopt;
    const bool weekly = config.frequency == ScheduleFrequency::weekly;
    if (config.hour < 0 || config.hour > 23 || config.minute < 0 || config.minute > 59 ||
        (weekly && !Schedule::weekdayFromRawValue(config.weekday)))
        return std::nullopt;
    if (!after.isValid())
        return std::nullopt;

    const QTime time(int(config.hour), int(config.minute));
    const qint64 afterMs = after.toMSecsSinceEpoch();
    // The local date of `after` (the floor, for moments before 1970 as well).
    const qint64 afterSecs = afterMs / 1000 - (afterMs % 1000 < 0 ? 1 : 0);
    const QDate localDate =
        QDateTime::fromSecsSinceEpoch(afterSecs + offsetAt(afterSecs), Qt::UTC).date();
    // A day before the local date of `after` as well: an occurrence pushed past a gap can land
    // on the next day. Two weeks cover a weekly match even around skipped days.
    const QDate start = localDate.addDays(-1);
    for (int day = 0; day <= 15; ++day) {
        const QDate date = start.addDays(day);
        if (weekly && date.dayOfWeek() != qtDayOfWeek(config.weekday))
            continue;
        const qint64 candidate = firstOccurrence(date, time, offsetAt);
        if (candidate * 1000 > afterMs)
            return candidate;
    }
    return std::nullopt;
}

} // namespace

std::optional<QDateTime> computeNextRun(const ScheduleConfig& config, const QDateTime& after,
                                        const QTimeZone& zone)
{
    const QTimeZone effective = zone.isValid() ? zone : QTimeZone::utc();
    const auto next = nextRunSeconds(config, after, [&effective](qint64 secs) {
        return effective.offsetFromUtc(QDateTime::fromSecsSinceEpoch(secs, Qt::UTC));
    });
    if (!next)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*next, effective);
}

std::optional<QDateTime> computeNextRun(const ScheduleConfig& config, const QDateTime& after)
{
    const auto next = nextRunSeconds(config, after, host::localTime::offsetFromUtc);
    if (!next)
        return std::nullopt;
    return host::localTime::toLocal(QDateTime::fromSecsSinceEpoch(*next, Qt::UTC));
}
