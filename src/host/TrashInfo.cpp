/*
 * Reads a .trashinfo file in one pass over its lines and gives back the original path and deletion
 * date, or nothing. The loop in parseTrashInfo() only keeps views of the two raw values, so the
 * bytes must outlive it; decodePath() and parseDate() turn them into results once the whole group
 * has been seen. Any failed check along the way rejects the entire file, so a caller never gets
 * half an answer.
 */
#include "TrashInfo.h"

#include <QList>

namespace host {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// The result is a view into the same bytes, not a copy. A "\r" is not counted as a blank here; the
// line loop drops it.
QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

// Exactly "YYYY-MM-DDThh:mm:ss", digits where digits belong.
std::optional<QDateTime> parseDate(QByteArrayView text)
{
    // Each 'd' stands for a digit, any other character for itself. Checking the shape first is
    // what lets the arithmetic below skip signs, blanks and range tests.
    static constexpr char shape[] = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != qsizetype(sizeof shape - 1))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char want = shape[i];
        const char c = text[i];
        if (want == 'd' ? (c < '0' || c > '9') : c != want)
            return std::nullopt;
    }
    const auto number = [&](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    // The shape alone still admits 2024-02-30 or 25:00:00; the validity tests below turn those
    // away.
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime when(date, time, Qt::LocalTime);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// %XX becomes the byte; a '%' without two hex digits stays as it is (QByteArray's own decoder
// swallows it).
QByteArray percentDecoded(QByteArrayView value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Both digits must lie inside the value: in "%20" the last index is 2 and the size 3, so
        // it decodes to 2 * 16 + 0 = 32, a space, while "50%" and "%2" are copied through
        // unchanged.
        const bool escape = value[i] == '%' && i + 2 < value.size();
        const int high = escape ? hexValue(value[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(value[i + 2]) : -1;
        if (low >= 0) {
            out += char(high * 16 + low);
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Percent-decodes; nullopt when the result cannot be a path.
std::optional<QByteArray> decodePath(QByteArrayView value, const QByteArray& base)
{
    // Decoding comes before the checks, so "%2E%2E/x" is refused just like "../x".
    const QByteArray path = percentDecoded(value);
    if (path.isEmpty() || path.contains('\0'))
        return std::nullopt;
    for (const QByteArray& part : path.split('/')) {
        if (part == "." || part == "..")
            return std::nullopt;
    }
    if (path.startsWith('/'))
        return path;
    if (base.isEmpty())
        return std::nullopt;
    // "docs/a" becomes "/mnt/disk/docs/a" under "/mnt/disk"; a base of "/" already ends in the
    // separator and gives "/docs/a", not "//docs/a".
    return base.endsWith('/') ? base + path : base + '/' + path;
}

} // namespace

std::optional<TrashInfo> parseTrashInfo(const QByteArray& bytes, const QByteArray& base)
{
    bool sawGroup = false;
    bool inGroup = false;
    std::optional<QByteArrayView> pathValue;
    std::optional<QByteArrayView> dateValue;

    for (QByteArrayView rest(bytes); !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        // A last line without a line break leaves an empty rest, which ends the loop.
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (trimmed(line).isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // The match is exact: any other header, even one with a trailing blank, closes the
            // group, and its keys are skipped.
            inGroup = line == "[Trash Info]";
            if (inGroup && sawGroup)
                return std::nullopt; // the group given twice: which one describes the entry?
            sawGroup = sawGroup || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        // Only reached inside the group, so a line without '=' is fatal there and ignored
        // elsewhere.
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            return std::nullopt;
        const QByteArrayView key = trimmed(line.first(equals));
        QByteArrayView value = line.sliced(equals + 1);
        // Only leading blanks go: a trailing blank may be part of the file name. The date is
        // trimmed on both sides later.
        while (!value.isEmpty() && isSpace(value.front()))
            value = value.sliced(1);
        std::optional<QByteArrayView>* slot = key == "Path"           ? &pathValue
                                              : key == "DeletionDate" ? &dateValue
                                                                      : nullptr;
        if (!slot)
            continue;
        // An empty first value also fills the slot, so "Path=" followed by "Path=/a" counts as
        // given twice.
        if (slot->has_value())
            return std::nullopt;
        *slot = value;
    }
    if (!pathValue || !dateValue)
        return std::nullopt;
    std::optional<QByteArray> path = decodePath(*pathValue, base);
    std::optional<QDateTime> date = parseDate(trimmed(*dateValue));
    if (!path || !date)
        return std::nullopt;
    return TrashInfo{std::move(*path), std::move(*date)};
}

} // namespace host
