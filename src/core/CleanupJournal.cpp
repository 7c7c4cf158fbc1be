/*
 * Turns the record of one cleanup into compact JSON and back, and sums its entries for the
 * history. Writing takes the record as it is; reading checks each field it uses, keeps the first
 * complaint in a Reader and hands back either a whole journal or nothing. Both directions go
 * through the same name tables, so a word that was written can be read again. Raw paths travel as
 * base64, and fields that do not apply are left out rather than written empty.
 */
#include "CleanupJournal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <array>

namespace {

// Written into each journal. fromJson() refuses any other number, so raising it makes the journals
// already on disk unreadable unless the reader learns both.
constexpr int version = 1;

// The match is exact, case included. A word outside the table gives nullopt, which fromJson()
// turns into an error instead of falling back to a default.
template <typename E, std::size_t N>
std::optional<E> fromName(const QString& name,
                          const std::array<std::pair<E, const char*>, N>& names)
{
    for (const auto& [value, text] : names) {
        if (name == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

// A value without a row gives a null string, which fromName() would refuse on reading. A new enum
// value therefore needs a row here and a larger array size.
template <typename E, std::size_t N>
QString toName(E value, const std::array<std::pair<E, const char*>, N>& names)
{
    for (const auto& [v, text] : names) {
        if (v == value)
            return QLatin1String(text);
    }
    return {};
}

using Origin = CleanupJournal::Origin;
using State = CleanupJournal::State;
using Kind = CleanupJournal::Entry::Kind;
using Return = CleanupJournal::Entry::Return;

// These words are stored in the journals: changing one makes older files fail with an unknown
// word. The enum's numeric values are not stored, so its order may change.
constexpr std::array<std::pair<Origin, const char*>, 4> originNames{{
    {Origin::window, "window"},
    {Origin::panel, "panel"},
    {Origin::schedule, "schedule"},
    {Origin::terminal, "terminal"},
}};
constexpr std::array<std::pair<State, const char*>, 3> stateNames{{
    {State::running, "running"},
    {State::finished, "finished"},
    {State::stopped, "stopped"},
}};
constexpr std::array<std::pair<Kind, const char*>, 6> kindNames{{
    {Kind::pending, "pending"},
    {Kind::moved, "moved"},
    {Kind::erased, "erased"},
    {Kind::refused, "refused"},
    {Kind::failed, "failed"},
    {Kind::alreadyGone, "alreadyGone"},
}};
constexpr std::array<std::pair<Return, const char*>, 3> returnNames{{
    {Return::none, "none"},
    {Return::back, "back"},
    {Return::gone, "gone"},
}};

// Raw path bytes survive JSON as base64; the readable copy beside them is for people only.
QJsonValue bytesValue(const QByteArray& bytes)
{
    // Base64 is plain ASCII, so going through Latin-1 loses nothing.
    return QString::fromLatin1(bytes.toBase64());
}

// Keeps "not decodable" (nullopt) apart from "decoded to nothing" (empty bytes). A missing key
// arrives as an undefined value and counts as not decodable.
std::optional<QByteArray> bytesOf(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    // Without the abort option Qt skips invalid characters and still decodes the rest, so a
    // damaged path would come back as a different one.
    const auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

QString timeText(const QDateTime& when)
{
    // UTC keeps the moment unambiguous when the time zone changes between writing and reading. An
    // invalid time becomes an empty text, which fromJson() accepts for `ended` but not for
    // `started`.
    return when.isValid() ? when.toUTC().toString(Qt::ISODateWithMs) : QString();
}

// Lets the reading code note a failure and carry on with default values, so that not every field
// needs its own early return. The error text doubles as the failed flag.
struct Reader {
    QString error;

    bool fail(const QString& what)
    {
        // The first failure wins because later ones often follow from it: with no "kind", the
        // message stays "kind is missing or not a text" and is not replaced by "unknown kind of
        // entry".
        if (error.isEmpty())
            error = what;
        return false;
    }
};

} // namespace

QString CleanupJournal::newId(const QDateTime& when)
{
    // The upper bound is exclusive, so the tag runs from 10000 to fffff in hex: five digits each
    // time, without padding, as isValidId() expects.
    return when.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss-")) +
           QString::number(QRandomGenerator::global()->bounded(0x10000, 0x100000), 16);
}

bool CleanupJournal::isValidId(const QString& id)
{
    // Static, so the pattern is built once. It checks the shape and not the calendar: a month of
    // 99 passes.
    static const QRegularExpression shape(QStringLiteral("^\\d{8}-\\d{6}-[0-9a-f]{5}$"));
    return shape.match(id).hasMatch();
}

QString CleanupJournal::originName(Origin origin)
{
    return toName(origin, originNames);
}

QString CleanupJournal::stateName(State state)
{
    return toName(state, stateNames);
}

QString CleanupJournal::kindName(Entry::Kind kind)
{
    return toName(kind, kindNames);
}

CleanupJournal::Totals CleanupJournal::totals() const
{
    // For example, a moved item of 100 bytes still in the Trash, a moved one of 40 put back and a
    // refused one of 7 give movedBytes 140, inTrashBytes 100, backCount 1 and leftBytes 7.
    Totals t;
    for (const Entry& e : entries) {
        switch (e.kind) {
        case Kind::moved:
            ++t.movedCount;
            t.movedBytes += e.bytes;
            // A moved item counts as moved whatever became of it later. One that is gone from the
            // Trash adds to neither the trash sums nor backCount.
            if (e.inTrash()) {
                ++t.inTrashCount;
                t.inTrashBytes += e.bytes;
            } else if (e.returned == Return::back) {
                ++t.backCount;
            }
            break;
        case Kind::erased:
            ++t.erasedCount;
            t.erasedBytes += e.bytes;
            break;
        case Kind::refused:
        case Kind::failed:
            ++t.leftCount;
            t.leftBytes += e.bytes;
            if (!e.reason.isEmpty() && !t.reasons.contains(e.reason))
                t.reasons.append(e.reason);
            break;
        case Kind::alreadyGone:
            ++t.goneCount;
            break;
        // Items not reached yet enter no sum, so the counts can add up to less than the number of
        // entries.
        case Kind::pending:
            break;
        }
    }
    return t;
}

QByteArray CleanupJournal::toJson() const
{
    QJsonArray list;
    for (const Entry& e : entries) {
        // The readable path may lose bytes that are not valid UTF-8, so fromJson() reads only the
        // base64 one.
        QJsonObject o{
            {QStringLiteral("path"), bytesValue(e.path)},
            {QStringLiteral("shownPath"), QString::fromUtf8(e.path)},
            {QStringLiteral("kind"), kindName(e.kind)},
            {QStringLiteral("bytes"), double(e.bytes)},
        };
        if (!e.reason.isEmpty())
            o.insert(QStringLiteral("reason"), e.reason);
        // The reader demands these fields of moved entries and ignores them for other kinds, so
        // the two conditions must stay alike.
        if (e.kind == Kind::moved) {
            o.insert(QStringLiteral("trashLocation"), bytesValue(e.trashLocation));
            o.insert(QStringLiteral("can"), bytesValue(e.can));
            o.insert(QStringLiteral("infoPath"), bytesValue(e.infoPath));
            o.insert(QStringLiteral("deletionDate"), e.deletionDate);
            // As text: inode numbers may pass 2^53.
            o.insert(QStringLiteral("device"), QString::number(e.device));
            o.insert(QStringLiteral("inode"), QString::number(e.inode));
            o.insert(QStringLiteral("returned"), toName(e.returned, returnNames));
        }
        list.append(o);
    }
    QJsonObject root{
        {QStringLiteral("version"), version},
        {QStringLiteral("id"), id},
        {QStringLiteral("started"), timeText(started)},
        {QStringLiteral("origin"), originName(origin)},
        {QStringLiteral("categories"), QJsonArray::fromStringList(categories)},
        {QStringLiteral("state"), stateName(state)},
        {QStringLiteral("entries"), list},
    };
    // Absence carries meaning for both optional fields: no "ended" means no end time was set, and
    // no "diskFreeAfter" means not measured, which differs from a measured 0.
    if (ended.isValid())
        root.insert(QStringLiteral("ended"), timeText(ended));
    if (diskFreeAfter)
        root.insert(QStringLiteral("diskFreeAfter"), double(*diskFreeAfter));
    // Compact: the file is written again after each batch of a cleanup.
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<CleanupJournal> CleanupJournal::fromJson(const QByteArray& bytes, QString* error)
{
    Reader r;
    // Each return passes through here, so `error` is also set on success, to an empty text, and no
    // old message stays in it.
    const auto done = [&](std::optional<CleanupJournal> result) {
        if (error)
            *error = r.error;
        return result;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    // Valid JSON can still be an array, hence the second test. This failure returns at once
    // because everything below needs an object to read from.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        r.fail(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                            : QStringLiteral("not a JSON object"));
        return done(std::nullopt);
    }
    const QJsonObject root = doc.object();
    CleanupJournal j;
    // Optional means the key may be absent. If it is there it must be a text: a JSON null is not
    // undefined and fails too.
    const auto text = [&](const QJsonObject& o, const char* key, bool required) -> QString {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() && !required)
            return {};
        if (!v.isString())
            r.fail(QStringLiteral("%1 is missing or not a text").arg(QLatin1String(key)));
        return v.toString();
    };
    const auto count = [&](const QJsonObject& o, const char* key) -> std::int64_t {
        const QJsonValue v = o.value(QLatin1String(key));
        // The limit lies just under 2^53 (9007199254740992), up to which a double holds each whole
        // number exactly. The round trip through an integer catches fractions: 12.5 becomes 12 and
        // no longer matches.
        if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 9.0e15 ||
            v.toDouble() != double(std::int64_t(v.toDouble())))
            r.fail(QStringLiteral("%1 is missing or not a count").arg(QLatin1String(key)));
        return std::int64_t(v.toDouble());
    };
    // An optional time that is absent or empty gives an invalid QDateTime without an error; a text
    // that does not parse fails in either case.
    const auto time = [&](const char* key, bool required) -> QDateTime {
        const QString t = text(root, key, required);
        if (t.isEmpty() && !required)
            return {};
        QDateTime when = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (!when.isValid())
            r.fail(QStringLiteral("%1 is not a time").arg(QLatin1String(key)));
        return when;
    };

    // A missing or non-numeric version reads as 0 and is refused here as well.
    if (root.value(QStringLiteral("version")).toInt() != version)
        r.fail(QStringLiteral("unknown version"));
    j.id = text(root, "id", true);
    // The id becomes the file name in fileName(), so one holding a slash, for instance, must not
    // get through.
    if (r.error.isEmpty() && !isValidId(j.id))
        r.fail(QStringLiteral("not a journal id: %1").arg(j.id));
    j.started = time("started", true);
    j.ended = time("ended", false);
    if (const auto o = fromName(text(root, "origin", true), originNames))
        j.origin = *o;
    else
        r.fail(QStringLiteral("unknown origin"));
    if (const auto s = fromName(text(root, "state", true), stateNames))
        j.state = *s;
    else
        r.fail(QStringLiteral("unknown state"));
    const QJsonValue categories = root.value(QStringLiteral("categories"));
    // A value that is not an array converts to an empty one, so without this test a missing list
    // would pass for an empty one.
    if (!categories.isArray())
        r.fail(QStringLiteral("categories is missing"));
    for (const QJsonValue& c : categories.toArray()) {
        if (!c.isString())
            r.fail(QStringLiteral("a category is not a text"));
        j.categories.append(c.toString());
    }
    if (const QJsonValue free = root.value(QStringLiteral("diskFreeAfter")); !free.isUndefined())
        j.diskFreeAfter = count(root, "diskFreeAfter");
    const QJsonValue entries = root.value(QStringLiteral("entries"));
    if (!entries.isArray())
        r.fail(QStringLiteral("entries is missing"));
    // Any earlier failure, in the header fields too, ends the loop before the next entry is read,
    // as the result is dropped anyway.
    for (const QJsonValue& value : entries.toArray()) {
        if (!r.error.isEmpty())
            break;
        if (!value.isObject()) {
            r.fail(QStringLiteral("an entry is not an object"));
            break;
        }
        const QJsonObject o = value.toObject();
        Entry e;
        const auto path = bytesOf(o.value(QStringLiteral("path")));
        // The path has to be absolute, and a NUL byte would cut it short once it is handed to the
        // system as a C string.
        if (!path || path->isEmpty() || !path->startsWith('/') || path->contains('\0'))
            r.fail(QStringLiteral("an entry's path is missing or damaged"));
        e.path = path.value_or(QByteArray());
        if (const auto k = fromName(text(o, "kind", true), kindNames))
            e.kind = *k;
        else
            r.fail(QStringLiteral("unknown kind of entry"));
        e.bytes = count(o, "bytes");
        e.reason = text(o, "reason", false);
        if (e.kind == Kind::moved) {
            const auto location = bytesOf(o.value(QStringLiteral("trashLocation")));
            const auto can = bytesOf(o.value(QStringLiteral("can")));
            const auto infoPath = bytesOf(o.value(QStringLiteral("infoPath")));
            if (!location || !can || !infoPath)
                r.fail(QStringLiteral("a moved entry's place in the Trash is missing or damaged"));
            e.trashLocation = location.value_or(QByteArray());
            e.can = can.value_or(QByteArray());
            e.infoPath = infoPath.value_or(QByteArray());
            e.deletionDate = text(o, "deletionDate", true);
            bool deviceOk = false;
            bool inodeOk = false;
            // Read as unsigned 64-bit decimals, the form toJson() writes. An empty, negative or
            // too large text clears the flag.
            e.device = text(o, "device", true).toULongLong(&deviceOk);
            e.inode = text(o, "inode", true).toULongLong(&inodeOk);
            if (!deviceOk || !inodeOk)
                r.fail(QStringLiteral("a moved entry's device or inode is damaged"));
            if (const auto back = fromName(text(o, "returned", true), returnNames))
                e.returned = *back;
            else
                r.fail(QStringLiteral("unknown return of a moved entry"));
        }
        // A faulty entry is appended too, but the test after the loop then drops the whole
        // journal.
        j.entries.append(e);
    }
    // All or nothing: one damaged entry costs the journal, so a caller never takes a partial
    // record for the full one.
    if (!r.error.isEmpty())
        return done(std::nullopt);
    return done(j);
}
