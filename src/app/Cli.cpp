/*
 * Runs a scan to its end with a progress line, and converts raw bytes to and from the forms used
 * in JSON, arguments and terminal output. JSON and argument text share one UTF-8 check and one
 * escape: a byte that does not decode becomes the lone low surrogate U+DC00 plus the byte, which
 * argumentBytes turns back. Terminal text is for display only and is not meant to be converted
 * back.
 */
#include "Cli.h"

#include "Futures.h"
#include "ScanStore.h"

#include <QFile>

namespace cli {

namespace {

// Length of the valid UTF-8 sequence starting at `s` (of `n` bytes), or 0 when the bytes there
// do not decode: truncated or overlong forms, surrogates and values above U+10FFFF included.
int utf8SequenceLength(const unsigned char* s, qsizetype n)
{
    // Needs at least one byte; the callers' loops stop before `n` reaches 0.
    const unsigned char c = s[0];
    if (c < 0x80)
        return 1;
    int length;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    // 0xc0 and 0xc1 could only start overlong forms, and 0x80 to 0xbf only continue a sequence, so
    // all of these fall through to 0.
    if (c >= 0xc2 && c <= 0xdf) {
        length = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        length = 3;
        if (c == 0xe0)
            low = 0xa0; // overlong
        else if (c == 0xed)
            high = 0x9f; // UTF-16 surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
        length = 4;
        if (c == 0xf0)
            low = 0x90; // overlong
        else if (c == 0xf4)
            high = 0x8f; // above U+10FFFF
    } else {
        return 0;
    }
    // The length is tested first, so s[1] is not read past the end. Only the second byte has a
    // narrowed range: e0 80 80 fails here because 0x80 is below 0xa0.
    if (n < length || s[1] < low || s[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (s[i] < 0x80 || s[i] > 0xbf)
            return 0;
    }
    return length;
}

} // namespace

QString scanningLine(CleanupCategory category, const QString& entries)
{
    // Returns to the line's start and erases it, so a shorter text leaves no remains of a longer
    // one.
    return QStringLiteral("\r\033[KScanning %1\u2026 \u2022 %2")
        .arg(Catalogue::title(category), entries);
}

void scanThroughStore(ScanStore& store, const QList<CleanupCategory>& categories,
                      const Console& console)
{
    const auto draw = [&] {
        // The category is empty when no scan is running, and must not be dereferenced then.
        if (console.showsProgress && store.scanningCategory())
            console.write(console.err,
                          scanningLine(*store.scanningCategory(), store.scannedEntriesText()));
    };
    // Connected before the scan starts, so that its first changes are drawn too.
    const QMetaObject::Connection progress =
        QObject::connect(&store, &ScanStore::scanningCategoryChanged, draw);
    const QMetaObject::Connection count =
        QObject::connect(&store, &ScanStore::scannedEntriesChanged, draw);
    futures::await(store.scan(categories));
    // The lambda refers to this call's parameters, so neither connection may outlive the call.
    QObject::disconnect(progress);
    QObject::disconnect(count);
    // Clears the progress line before anything else is written on it.
    if (console.showsProgress)
        console.write(console.err, QStringLiteral("\r\033[K"));
    // Said as the scan says it, and before any totals: an item holding such a folder goes to
    // the Trash whole, but what the folder holds is in none of the figures.
    for (const CleanupCategory c : categories) {
        for (const QByteArray& folder : store.results()->unreadable(c))
            console.write(console.err, unreadableLine(folder, c));
    }
}

QString unreadableLine(const QByteArray& folder, CleanupCategory category)
{
    // The two-argument arg() fills both places at once, so a "%2" in a folder's name stays as it
    // is.
    return QStringLiteral("Could not read %1 (%2): not counted\n")
        .arg(terminalPath(folder), Catalogue::title(category));
}

QByteArray jsonString(const QByteArray& raw)
{
    static const char hex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(raw.size() + 2);
    out += '"';
    const auto* s = reinterpret_cast<const unsigned char*>(raw.constData());
    const qsizetype n = raw.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c >= 0x80) {
            const int length = utf8SequenceLength(s + i, n - i);
            if (length == 0) {
                out += "\\udc";
                out += hex[c >> 4];
                out += hex[c & 0xf];
                ++i;
            } else {
                out.append(reinterpret_cast<const char*>(s + i), length);
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else {
                out += char(c);
            }
        }
        ++i;
    }
    out += '"';
    return out;
}

QByteArray jsonList(const QStringList& lines)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += jsonString(lines[i].toUtf8());
    }
    return out + ']';
}

QString argumentText(const QByteArray& raw)
{
    QString out;
    out.reserve(raw.size());
    const auto* s = reinterpret_cast<const unsigned char*>(raw.constData());
    const qsizetype n = raw.size();
    for (qsizetype i = 0; i < n;) {
        const int length = utf8SequenceLength(s + i, n - i);
        if (length == 0) {
            // The byte 0xff becomes U+DCFF. Such a value cannot come from decoded text, because
            // utf8SequenceLength refuses encoded surrogates, so the escape is unambiguous.
            out += QChar(char16_t(0xdc00 | s[i]));
            ++i;
        } else {
            out += QString::fromUtf8(raw.constData() + i, length);
            i += length;
        }
    }
    return out;
}

QByteArray argumentBytes(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    qsizetype run = 0; // start of the text not written yet
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The low half of a real pair can lie in the escape range: U+1F480 is d83d dc80. Without
        // this step its second half would be written as the byte 0x80.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // a character beyond U+FFFF, not an escaped byte
            continue;
        }
        if (c.unicode() >= 0xdc80 && c.unicode() <= 0xdcff) {
            // The text before the escape is written first to keep the order; `run` then starts
            // after it.
            out += QStringView(text).mid(run, i - run).toUtf8();
            out += char(c.unicode() & 0xff);
            run = i + 1;
        }
    }
    out += QStringView(text).mid(run).toUtf8();
    return out;
}

QString terminalPath(const QByteArray& raw)
{
    const QString decoded = QFile::decodeName(raw);
    QString out;
    out.reserve(decoded.size());
    for (QChar ch : decoded) {
        // Keeps a name on one line and its control characters from reaching the terminal: 0x1b is
        // shown as \x1b.
        if (ch == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (ch == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += ch;
    }
    return out;
}

} // namespace cli
