#include "Cli.h"

#include "CleanupCategory.h"
#include "DiskScanner.h"
#include "FileSystem.h"
#include "Formatting.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {

// The age limit the window uses for old downloads.
constexpr int downloadAgeDays = 30;
// Largest items shown per category in the terminal report.
constexpr int itemsShown = 10;

// Length of the valid UTF-8 sequence starting at `s` (of `n` bytes), or 0 when the bytes there
// do not decode: truncated or overlong forms, surrogates and values above U+10FFFF included.
int utf8SequenceLength(const unsigned char* s, qsizetype n)
{
    const unsigned char c = s[0];
    if (c < 0x80)
        return 1;
    int length;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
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
    if (n < length || s[1] < low || s[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (s[i] < 0x80 || s[i] > 0xbf)
            return 0;
    }
    return length;
}

void write(const QByteArray& bytes, FILE* stream)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

void write(const QString& text, FILE* stream)
{
    write(text.toUtf8(), stream);
}

int badInput(const QString& message)
{
    write(QStringLiteral("dustoria scan: %1\n%2\nUsage: dustoria scan [--category TITLE]... "
                         "[--json]\n")
              .arg(message, validTitles()),
          stderr);
    return 2;
}

struct CategoryReport {
    CleanupCategory category;
    QList<ScanItem> items;
    std::int64_t total = 0;
};

QByteArray jsonCategory(const CategoryReport& r)
{
    QByteArray out = "{\"title\": " + jsonString(Catalogue::title(r.category).toUtf8()) +
                     ", \"size\": " + QByteArray::number(qint64(r.total)) + ", \"items\": [";
    for (qsizetype i = 0; i < r.items.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += "{\"path\": " + jsonString(r.items[i].path) +
               ", \"size\": " + QByteArray::number(qint64(r.items[i].size)) + '}';
    }
    out += "]}";
    return out;
}

QString humanReport(const QByteArray& home, const QList<CategoryReport>& reports)
{
    using formatting::byteCount;
    QString out = QStringLiteral("Reclaimable space under %1\n\n").arg(terminalPath(home));
    std::int64_t grandTotal = 0;
    qsizetype grandCount = 0;
    for (const CategoryReport& r : reports) {
        grandTotal += r.total;
        grandCount += r.items.size();
        if (r.items.isEmpty()) {
            out += QStringLiteral("%1: nothing found\n").arg(Catalogue::title(r.category));
            continue;
        }
        out += QStringLiteral("%1: %2 in %3 %4\n")
                   .arg(Catalogue::title(r.category), byteCount(r.total))
                   .arg(r.items.size())
                   .arg(r.items.size() == 1 ? QStringLiteral("item") : QStringLiteral("items"));
        for (qsizetype i = 0; i < r.items.size() && i < itemsShown; ++i)
            out += QStringLiteral("  %1  %2\n")
                       .arg(byteCount(r.items[i].size), 10)
                       .arg(terminalPath(r.items[i].path));
        if (r.items.size() > itemsShown)
            out += QStringLiteral("  %1 more\n").arg(r.items.size() - itemsShown);
    }
    out += QStringLiteral("\nTotal: %1 in %2 %3\n")
               .arg(byteCount(grandTotal))
               .arg(grandCount)
               .arg(grandCount == 1 ? QStringLiteral("item") : QStringLiteral("items"));
    return out;
}

} // namespace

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

QString terminalPath(const QByteArray& raw)
{
    const QString decoded = QFile::decodeName(raw);
    QString out;
    out.reserve(decoded.size());
    for (QChar ch : decoded) {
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

int runScan(const QStringList& args, const Services& services)
{
    const Options options = parseOptions(
        args, {QStringLiteral("--json"), QStringLiteral("--help"), QStringLiteral("-h")});
    if (!options.error.isEmpty())
        return badInput(options.error);
    if (options.flags.contains(QStringLiteral("--help")) ||
        options.flags.contains(QStringLiteral("-h"))) {
        write(usage(), stdout);
        return 0;
    }
    const bool json = options.flags.contains(QStringLiteral("--json"));
    const QList<CleanupCategory>& chosen = options.categories;

    const bool showProgress = ::isatty(STDERR_FILENO) == 1;
    const QByteArray home = services.access.files.homeDirectory();
    // JSON goes out category by category, so the items of one category are all that is held.
    if (json)
        write("{\"home\": " + jsonString(home) + ", \"categories\": [", stdout);
    QList<CategoryReport> reports;
    for (CleanupCategory c : Catalogue::allCases()) {
        if (!chosen.isEmpty() && !chosen.contains(c))
            continue;
        if (showProgress) {
            write(QStringLiteral("\r\033[KScanning %1\u2026").arg(Catalogue::title(c)), stderr);
            std::fflush(stderr);
        }
        CategoryReport report{c, DiskScanner::scanNow(services.access, c, downloadAgeDays), 0};
        for (const ScanItem& item : report.items)
            report.total += item.size;
        if (json) {
            write((reports.isEmpty() ? QByteArray() : QByteArray(", ")) + jsonCategory(report),
                  stdout);
            report.items.clear();
        }
        reports.append(std::move(report));
    }
    if (showProgress)
        write(QByteArray("\r\033[K"), stderr);

    if (json)
        write(QByteArray("]}\n"), stdout);
    else
        write(humanReport(home, reports), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace cli
