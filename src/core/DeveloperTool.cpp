/*
 * Describes the supported developer tools in one constant table and reads the output of their
 * check commands into an estimate of the space a cleanup would reclaim. Simple lookups index the
 * table by the enumerator's value. For output, parseReclaimable finds or works out a single line,
 * by a different method for each tool, and readReport adds the list of removable refs for Flatpak.
 * Commands are only handed out as text here; the caller runs them and passes the result back in.
 * Output that cannot be read gives no estimate instead of a partial one where Flatpak is
 * concerned, since a gap there could make a used runtime look unused.
 */
#include "DeveloperTool.h"

#include "Formatting.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace DeveloperTools {

namespace {

// One row of the table below. Rows are filled by position, so a new or moved member must be
// matched in each row; several neighbours share a type, and the compiler would accept a mix-up. An
// empty string means the tool has no such text.
struct Entry {
    DeveloperTool tool;
    const char* rawValue;
    const char* title;
    const char* icon;
    AccentColor accent;
    // Goes together with the command fields: rows with true have a check and a clean command, rows
    // with false leave both empty and have a manual command and note instead.
    bool isAutomated;
    const char* summary;
    const char* probeName;
    const char* checkCommand;
    const char* cleanCommand;
    const char* caution;
    const char* manualCommand;
    const char* manualNote;
    // What probedProgram falls back to when probeName is empty, as for apt-get and journalctl.
    const char* requiredProgram;
};

// Rows must stand in the order of the enumerators, because entry() uses the enumerator's value as
// the index and does not compare the tool member.
const std::array<Entry, toolCount> entries = {{
    {DeveloperTool::docker,
     "docker",
     "Docker",
     "shippingbox.fill",
     {0.13, 0.50, 0.96},
     true,
     "Wipe stopped containers, dangling images, unused networks, and reclaimable volumes.",
     "docker",
     "docker system df",
     "docker system prune -a --volumes -f",
     "Stops nothing, but removes ALL data not attached to a running container. Make sure your "
     "stack is running before cleanup if you depend on a volume.",
     "",
     "",
     ""},
    {DeveloperTool::homebrew,
     "homebrew",
     "Homebrew",
     "mug.fill",
     {0.95, 0.65, 0.20},
     true,
     "Remove outdated formula downloads and cellar versions left after updates.",
     "brew",
     "brew cleanup -n",
     "brew cleanup -s",
     "Safe \u2014 only deletes downloads and outdated versions Homebrew already considers "
     "reclaimable.",
     "",
     "",
     ""},
    {DeveloperTool::npkill,
     "npkill",
     "node_modules cleanup",
     "tray.full.fill",
     {0.83, 0.20, 0.20},
     false,
     "Find and delete node_modules in old projects you haven't touched in months.",
     "",
     "",
     "",
     "",
     "npx npkill",
     "Dustoria doesn't auto-run this \u2014 it requires choosing which projects to clean.",
     ""},
    {DeveloperTool::cargoSweep,
     "cargoSweep",
     "Rust target dirs",
     "wrench.and.screwdriver.fill",
     {0.85, 0.45, 0.20},
     false,
     "Recursively clean stale Rust target/ directories across all your projects.",
     "",
     "",
     "",
     "",
     "cargo install cargo-sweep && cargo sweep -r -t 30 ~",
     "Dustoria doesn't auto-run this \u2014 it requires choosing which projects to clean.",
     ""},
    {DeveloperTool::flatpak,
     "flatpak",
     "Flatpak",
     "cube.box.fill",
     {0.29, 0.56, 0.85},
     true,
     "Remove runtimes and extensions of your own Flatpak installation that no installed app uses "
     "any more.",
     "flatpak",
     // Listings only: Flatpak's uninstall has no dry run, so the check never calls it. The C
     // locale keeps sizes in the units the estimate reads.
     "export LC_ALL=C; flatpak list --user --runtime --all --columns=ref,runtime,size && "
     "flatpak list --app --columns=application,runtime && flatpak pin --user",
     "flatpak uninstall --user --unused -y",
     "Uninstalls them from your own installation only (no administrator rights); an app that "
     "needs one again downloads it again. The system-wide installation is left alone.",
     "",
     "",
     "flatpak"},
    {DeveloperTool::aptCache,
     "aptCache",
     "APT package cache",
     "tray.and.arrow.down.fill",
     {0.66, 0.16, 0.35},
     false,
     "Delete the downloaded .deb packages APT keeps in /var/cache/apt/archives after installs and "
     "upgrades.",
     "",
     "",
     "",
     "",
     "sudo apt-get clean",
     "Dustoria doesn't auto-run this \u2014 it needs administrator rights.",
     "apt-get"},
    {DeveloperTool::journal,
     "journal",
     "System journal",
     "doc.text.fill",
     {0.45, 0.45, 0.80},
     false,
     "Shrink the system journal\u2019s archived log files to 500 MB, oldest first.",
     "",
     "",
     "",
     "",
     "sudo journalctl --vacuum-size=500M",
     "Dustoria doesn't auto-run this \u2014 it needs administrator rights.",
     "journalctl"},
}};

// A byte count to show; a listing may claim more than any disk holds.
QString shownBytes(double bytes)
{
    // Converting a double beyond the range of int64 is undefined, so the value is limited first;
    // 9.0e18 lies just below the largest int64, about 9.22e18.
    return formatting::byteCount(std::int64_t(std::clamp(bytes, 0.0, 9.0e18)));
}

QString flatpakEstimateLine(const FlatpakUnused& unused)
{
    // Decided by the refs and not by the bytes: unused refs with a size of zero are still reported
    // as unused. Both texts begin with the words estimateText takes off.
    if (unused.refs.isEmpty())
        return QStringLiteral("Total reclaimable space: nothing unused");
    return QStringLiteral("Total reclaimable space: about %1 (%2 unused)")
        .arg(shownBytes(unused.bytes))
        .arg(unused.refs.size());
}

const Entry& entry(DeveloperTool tool)
{
    // Not range-checked; the value must be that of a real enumerator.
    return entries[size_t(tool)];
}

QString text(const char* utf8)
{
    // The table's texts contain dashes and curly quotes outside ASCII, which a Latin-1 conversion
    // would garble.
    return QString::fromUtf8(utf8);
}

QStringList nonEmptyLines(const QString& text)
{
    // Drops only lines of length zero; a line of blanks stays.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString trimSpacesAndTabs(const QString& line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(line[begin]))
        ++begin;
    // The bound on begin matters for a line of blanks only: the first loop has then reached the
    // end, and the result is empty.
    while (end > begin && blank(line[end - 1]))
        --end;
    return line.mid(begin, end - begin);
}

// `docker system df` has no total line: add up its RECLAIMABLE column. Rows follow the header
// up to the first line that is not a row of this table. Type names may contain spaces ("Local
// Volumes"), so each row is read from the right: an optional "(NN%)", then the size.
std::optional<QString> dockerReclaimableFromTable(const QStringList& lines)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    static const QRegularExpression percentage(QStringLiteral("^\\(\\d+(\\.\\d+)?%\\)$"));
    static const QRegularExpression unit(QStringLiteral("^(B|kB|KB|MB|GB|TB|PB|EB)$"));
    qsizetype row = 0;
    for (; row < lines.size(); ++row) {
        const QStringList columns = lines[row].split(whitespace, Qt::SkipEmptyParts);
        // Anything printed before the header is passed over. Both outer column names must fit, so
        // a line that merely starts with TYPE is not taken for it.
        if (columns.size() >= 2 && columns.first() == QLatin1String("TYPE") &&
            columns.last() == QLatin1String("RECLAIMABLE"))
            break;
    }
    if (row == lines.size())
        return std::nullopt;
    double total = 0;
    int rows = 0;
    // Steps past the header before the first row is read.
    for (++row; row < lines.size(); ++row) {
        QStringList columns = lines[row].split(whitespace, Qt::SkipEmptyParts);
        // For example "Local Volumes 3 1 2.5GB 1.2GB (48%)" splits into seven columns. The
        // percentage goes, "1.2GB" is taken as the size, and five columns remain, which passes the
        // test for at least four.
        if (!columns.isEmpty() && percentage.match(columns.last()).hasMatch())
            columns.removeLast();
        // Older releases print a space between number and unit ("11.63 MB").
        QString reclaimable = columns.isEmpty() ? QString() : columns.takeLast();
        // Here the last column was only "MB", so the number before it is taken as well and "11.63
        // MB" is put together again.
        if (columns.size() >= 2 && unit.match(reclaimable).hasMatch())
            reclaimable = columns.takeLast() + QLatin1Char(' ') + reclaimable;
        // TYPE, TOTAL, ACTIVE and SIZE are left of it.
        const std::optional<double> size =
            columns.size() >= 4 ? parseDockerSize(reclaimable) : std::nullopt;
        // The first line that does not read as a row ends the table, so later text cannot add to
        // the sum.
        if (!size)
            break;
        total += *size;
        ++rows;
    }
    // A header without readable rows means the total is unknown. Rows that all say "0B" do count,
    // and give a total of "0B".
    if (rows == 0)
        return std::nullopt;
    return QStringLiteral("Total reclaimable space: ") + dockerSize(total);
}

} // namespace

const std::array<DeveloperTool, toolCount>& allCases()
{
    static const std::array<DeveloperTool, toolCount> all = {
        DeveloperTool::docker,     DeveloperTool::homebrew, DeveloperTool::npkill,
        DeveloperTool::cargoSweep, DeveloperTool::flatpak,  DeveloperTool::aptCache,
        DeveloperTool::journal};
    return all;
}

const std::array<DeveloperTool, 3>& automated()
{
    // Kept by hand: must name the same tools as the rows whose isAutomated is true.
    static const std::array<DeveloperTool, 3> tools = {
        DeveloperTool::docker, DeveloperTool::homebrew, DeveloperTool::flatpak};
    return tools;
}

const std::array<DeveloperTool, 5>& probed()
{
    // The tools for which probedProgram gives a name. The two left out, npkill and cargoSweep,
    // have neither a probe name nor a required program.
    static const std::array<DeveloperTool, 5> tools = {
        DeveloperTool::docker, DeveloperTool::homebrew, DeveloperTool::flatpak,
        DeveloperTool::aptCache, DeveloperTool::journal};
    return tools;
}

QString rawValue(DeveloperTool tool)
{
    return text(entry(tool).rawValue);
}

std::optional<DeveloperTool> fromRawValue(const QString& rawValue)
{
    // Compares exactly, case included; an unknown value gives nullopt and not a default tool.
    for (const Entry& e : entries) {
        if (rawValue == QLatin1String(e.rawValue))
            return e.tool;
    }
    return std::nullopt;
}

QString title(DeveloperTool tool)
{
    return text(entry(tool).title);
}

QString icon(DeveloperTool tool)
{
    return text(entry(tool).icon);
}

AccentColor accent(DeveloperTool tool)
{
    return entry(tool).accent;
}

bool isAutomated(DeveloperTool tool)
{
    return entry(tool).isAutomated;
}

QString summary(DeveloperTool tool)
{
    return text(entry(tool).summary);
}

QString probeName(DeveloperTool tool)
{
    return text(entry(tool).probeName);
}

QString checkCommand(DeveloperTool tool)
{
    return text(entry(tool).checkCommand);
}

QString cleanCommand(DeveloperTool tool)
{
    return text(entry(tool).cleanCommand);
}

QString caution(DeveloperTool tool)
{
    return text(entry(tool).caution);
}

bool asksBeforeCleaning(DeveloperTool tool, CleanupFront front)
{
    // Without a clean command there is nothing to confirm, whichever front asks.
    if (!isAutomated(tool))
        return false;
    // Flatpak's uninstall removes software, not a cache: the user says yes to it first.
    return front == CleanupFront::commandLine || tool == DeveloperTool::docker ||
           tool == DeveloperTool::flatpak;
}

QString manualCommand(DeveloperTool tool)
{
    return text(entry(tool).manualCommand);
}

QString manualNote(DeveloperTool tool)
{
    return text(entry(tool).manualNote);
}

QString requiredProgram(DeveloperTool tool)
{
    return text(entry(tool).requiredProgram);
}

QString probedProgram(DeveloperTool tool)
{
    // For example Docker gives "docker" from its probe name, APT gives "apt-get" from its required
    // program, and npkill gives an empty string.
    const QString probe = probeName(tool);
    return probe.isEmpty() ? requiredProgram(tool) : probe;
}

QString displayName(ToolStatus status)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new status; the return after the switch serves only values outside the enumeration.
    switch (status) {
    case ToolStatus::unknown:
        return QStringLiteral("Unknown");
    case ToolStatus::checking:
        return QStringLiteral("Checking\u2026");
    case ToolStatus::installed:
        return QStringLiteral("Installed");
    case ToolStatus::notInstalled:
        return QStringLiteral("Not installed");
    case ToolStatus::running:
        return QStringLiteral("Running\u2026");
    case ToolStatus::idle:
        return QStringLiteral("Ready");
    }
    return {};
}

QString statusKey(ToolStatus status)
{
    // Keys follow the enumerators' names and not the shown text: idle is "idle" here but "Ready"
    // in displayName.
    switch (status) {
    case ToolStatus::unknown:
        return QStringLiteral("unknown");
    case ToolStatus::checking:
        return QStringLiteral("checking");
    case ToolStatus::installed:
        return QStringLiteral("installed");
    case ToolStatus::notInstalled:
        return QStringLiteral("notInstalled");
    case ToolStatus::running:
        return QStringLiteral("running");
    case ToolStatus::idle:
        return QStringLiteral("idle");
    }
    return {};
}

QString runningTranscript(const QString& command)
{
    return QStringLiteral("$ ") + command + QLatin1Char('\n');
}

QString transcript(const QString& command, const ShellResult& result)
{
    // Output and errors are set one after the other, not in the order they were printed. The exit
    // status does not appear in the text.
    QString text = QStringLiteral("$ ") + command + QStringLiteral("\n\n") + result.stdout;
    if (!result.stderr.isEmpty())
        text += QStringLiteral("\n[stderr]\n") + result.stderr;
    return text;
}

QString failureLine(const ShellResult& result)
{
    // Errors are looked at first; ordinary output serves only when the error stream has no lines,
    // for tools that report a failure there.
    for (const QString* text : {&result.stderr, &result.stdout}) {
        const QStringList lines = nonEmptyLines(*text);
        if (!lines.isEmpty())
            return lines.first().trimmed();
    }
    return {};
}

std::optional<QString> parseReclaimable(DeveloperTool tool, const QString& text)
{
    const QStringList lines = nonEmptyLines(text);
    switch (tool) {
    case DeveloperTool::docker:
        // A total the tool has printed itself wins and is returned as it stands; only without one
        // is the table added up.
        for (const QString& line : lines) {
            if (line.toLower().contains(QLatin1String("total reclaimable")))
                return trimSpacesAndTabs(line);
        }
        return dockerReclaimableFromTable(lines);
    case DeveloperTool::homebrew:
        // Searched from the end, so a closing summary is preferred to an earlier line that
        // contains the same words.
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            const QString lower = it->toLower();
            if (lower.contains(QLatin1String("would free")) ||
                lower.contains(QLatin1String("removed")))
                return trimSpacesAndTabs(*it);
        }
        return std::nullopt;
    case DeveloperTool::flatpak:
        // Gets the whole text and not the split lines, as unusedFlatpakRefs does its own splitting
        // and skips blank lines itself.
        if (const std::optional<FlatpakUnused> unused = unusedFlatpakRefs(text))
            return flatpakEstimateLine(*unused);
        return std::nullopt;
    // These tools have no check command in the table, hence no output to read an estimate from.
    case DeveloperTool::npkill:
    case DeveloperTool::cargoSweep:
    case DeveloperTool::aptCache:
    case DeveloperTool::journal:
        return std::nullopt;
    }
    return std::nullopt;
}

ToolReport readReport(DeveloperTool tool, const ShellResult& result)
{
    // The other tools get an estimate line only; their exit status is not considered and the
    // removable list stays empty.
    if (tool != DeveloperTool::flatpak)
        return {parseReclaimable(tool, result.stdout), {}};
    // The check command joins three listings with "&&", so a failure can leave the applications or
    // the pins out. Runtimes they protect would then seem unused, so nothing is reported.
    if (result.status != 0)
        return {};
    const std::optional<FlatpakUnused> unused = unusedFlatpakRefs(result.stdout);
    if (!unused)
        return {};
    ToolReport report{flatpakEstimateLine(*unused), {}};
    for (const FlatpakRef& ref : unused->refs)
        report.removable.append(ref.ref + QStringLiteral(" (") + shownBytes(ref.bytes) +
                                QLatin1Char(')'));
    return report;
}

namespace {

// A size the tools print in decimal units: bytes ("B", "byte", "bytes") or kB ("KB" too) up to
// EB, each a thousand times the one before.
std::optional<double> scaledBytes(double value, const QString& unit)
{
    if (unit == QLatin1String("B") || unit.startsWith(QLatin1String("byte")))
        return value;
    if (unit == QLatin1String("KB"))
        return value * 1000;
    // The factor starts at a thousand for kB and grows with each step: for "1.5 GB" the loop
    // passes kB and MB and multiplies by 1e9, giving 1,500,000,000.
    static const char* const units[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    double factor = 1000;
    for (const char* u : units) {
        if (unit == QLatin1String(u))
            return value * factor;
        factor *= 1000;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> parseFlatpakSize(QStringView text)
{
    // GLib's "%.1f %s"; the separator may be a no-break space, or "?" where the C locale could
    // not show one.
    static const QRegularExpression size(
        QStringLiteral("^(\\d+(?:\\.\\d+)?)[ \\x{00a0}\\x{202f}?]?(bytes?|kB|MB|GB|TB|PB|EB)$"));
    // Anchored at both ends, so a sign, a thousands separator or any further text makes the size
    // unreadable. "12.5 MB" gives 12,500,000.
    const QRegularExpressionMatch match = size.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern lets through any number of digits; the conversion can still fail when the value
    // is too large for a double.
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return scaledBytes(value, match.captured(2));
}

// Compares a pin with a ref of the form id/arch/branch, part by part. Parts missing at the end of
// the pattern are left open: "org.some.Runtime" matches every architecture and branch of that id.
bool flatpakPatternMatches(const QString& pattern, const QString& ref)
{
    QString rest = pattern;
    // A pin on an application says nothing about runtimes.
    if (rest.startsWith(QLatin1String("app/")))
        return false;
    // Drops the eight characters of "runtime/", as the refs in the listing come without that
    // prefix.
    if (rest.startsWith(QLatin1String("runtime/")))
        rest = rest.mid(8);
    const QStringList want = rest.split(QLatin1Char('/'));
    const QStringList have = ref.split(QLatin1Char('/'));
    if (want.size() > 3 || have.size() != 3 || want.first().isEmpty())
        return false;
    for (qsizetype part = 0; part < want.size(); ++part) {
        // An empty part ("org.some.Runtime//stable") matches anything, as a star does.
        if (want[part].isEmpty())
            continue;
        // Each piece between the stars is escaped, so a dot stands only for a dot, and the pieces
        // are joined with ".*". "org.kde.*" thus matches "org.kde.Platform" but not
        // "orgXkde.Platform". As parts are matched one at a time, a star does not reach across a
        // slash.
        QStringList pieces = want[part].split(QLatin1Char('*'));
        for (QString& piece : pieces)
            piece = QRegularExpression::escape(piece);
        const QRegularExpression glob(
            QRegularExpression::anchoredPattern(pieces.join(QStringLiteral(".*"))));
        if (!glob.match(have[part]).hasMatch())
            return false;
    }
    return true;
}

// Sorts the lines of three listings run together by their shape: three tab-separated fields are a
// runtime, one or two an application, an indented line a pin. Then it keeps what is needed and
// returns the rest. A line that fits no shape makes the whole result nullopt, since it might have
// been the one that shows a runtime is in use. A result with an empty list is different:
// everything was read and nothing is unused.
std::optional<FlatpakUnused> unusedFlatpakRefs(const QString& listing)
{
    static const QRegularExpression refShape(
        QStringLiteral("^[A-Za-z0-9_.-]+/[A-Za-z0-9_.-]+/[A-Za-z0-9_.+-]+$"));
    static const QRegularExpression idShape(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)+$"));
    static const QRegularExpression blank(QStringLiteral("\\s"));

    struct Runtime {
        FlatpakRef ref;
        bool topLevel; // names a runtime of its own; an extension names none
    };
    QList<Runtime> runtimes; // the user installation's, in listing order
    QHash<QString, bool> topLevel;
    QSet<QString> appIds;   // every installation's applications
    QSet<QString> usedRefs; // the runtimes those applications name
    QStringList pins;
    for (const QString& raw : listing.split(QLatin1Char('\n'))) {
        const QString line = raw.endsWith(QLatin1Char('\r')) ? raw.chopped(1) : raw;
        if (line.trimmed().isEmpty())
            continue;
        // Tested on the untrimmed line, as the indentation is the only thing that marks a pin.
        if (line.front().isSpace()) {
            const QString pattern = line.trimmed();
            if (pattern.contains(blank))
                return std::nullopt;
            pins.append(pattern);
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The fields are ref, runtime and size. An empty second field is allowed and marks an
        // extension; one that is filled must look like a ref.
        if (fields.size() == 3 && refShape.match(fields[0]).hasMatch()) {
            const std::optional<double> size = parseFlatpakSize(fields[2].trimmed());
            if (!size || (!fields[1].isEmpty() && !refShape.match(fields[1]).hasMatch()))
                return std::nullopt;
            // A ref listed twice counts once, with the size read first; otherwise its bytes would
            // be added twice.
            if (!topLevel.contains(fields[0])) {
                topLevel.insert(fields[0], !fields[1].isEmpty());
                runtimes.append({{fields[0], *size}, !fields[1].isEmpty()});
            }
            continue;
        }
        // The id needs at least one dot, so a plain word such as a heading or message is not taken
        // for an application.
        if (fields.size() <= 2 && idShape.match(fields[0]).hasMatch()) {
            appIds.insert(fields[0]);
            if (fields.size() == 2) {
                if (!refShape.match(fields[1]).hasMatch())
                    return std::nullopt;
                // This is what later protects a runtime: the application names it by its full ref,
                // branch included, so another branch of the same runtime is not protected.
                usedRefs.insert(fields[1]);
            }
            continue;
        }
        return std::nullopt;
    }

    // Kept: what an application names, what a pin matches, and every extension except the
    // locale, debug and source parts of a runtime that is itself unused. (Which runtimes an
    // extension such as a graphics driver serves is in metadata the listings do not show.)
    QHash<QString, bool> kept;
    // A std::function and not auto, because the lambda calls itself for the parent runtime. The
    // recursion ends, since a parent's id is always shorter than that of its part. Answers are
    // remembered in kept, so each ref is worked out once.
    std::function<bool(const QString&)> isKept = [&](const QString& ref) -> bool {
        if (const auto it = kept.constFind(ref); it != kept.constEnd())
            return *it;
        bool keep = usedRefs.contains(ref);
        for (qsizetype i = 0; !keep && i < pins.size(); ++i)
            keep = flatpakPatternMatches(pins[i], ref);
        if (!keep) {
            const QString id = ref.section(QLatin1Char('/'), 0, 0);
            static const QRegularExpression part(QStringLiteral("\\.(Locale|Debug|Sources)$"));
            const QRegularExpressionMatch match = part.match(id);
            // Cuts the suffix from the id and puts architecture and branch back:
            // "org.kde.Platform.Locale/x86_64/6.7" gives "org.kde.Platform/x86_64/6.7".
            const QString parent =
                match.hasMatch() ? id.left(match.capturedStart()) + ref.mid(id.size()) : QString();
            // A part shares the fate of its parent if that is listed. Everything else is decided
            // by kind: a runtime that no application names and no pin matches is not kept, while
            // an extension is.
            if (match.hasMatch() && topLevel.contains(parent))
                keep = isKept(parent);
            else
                keep = !topLevel.value(ref);
        }
        kept.insert(ref, keep);
        return keep;
    };

    FlatpakUnused unused;
    // With an application that names only branch 6.7 of a runtime, and no pins, a listed 6.6 and
    // its Locale part both end up here as unused, and their sizes are added. The listing order is
    // preserved.
    for (const Runtime& runtime : std::as_const(runtimes)) {
        if (isKept(runtime.ref.ref))
            continue;
        unused.refs.append(runtime.ref);
        unused.bytes += runtime.ref.bytes;
    }
    return unused;
}

QString estimateText(const QString& line)
{
    QString text = line;
    // "Total reclaimable space: 1.2GB" becomes "1.2GB"; a line without these words, such as
    // Homebrew's, only loses its outer blanks.
    text.remove(QStringLiteral("Total reclaimable space:"));
    return trimSpacesAndTabs(text);
}

std::optional<double> parseDockerSize(QStringView text)
{
    // The space is optional, so "1.2GB" and the older "11.63 MB" are both read. The last column of
    // a table row is checked with this, and a mismatch is what ends the table.
    static const QRegularExpression size(
        QStringLiteral("^(\\d+(?:\\.\\d+)?) ?(B|kB|KB|MB|GB|TB|PB|EB)$"));
    const QRegularExpressionMatch match = size.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return scaledBytes(value, match.captured(2));
}

QString dockerSize(double bytes)
{
    static const char* const units[] = {"B", "kB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    int unit = 0;
    // Stops at the last unit, however large the value. For 1,234,567 two divisions leave 1.234567
    // with the unit MB, printed as "1.235MB".
    while (bytes >= 1000 && unit < int(std::size(units)) - 1) {
        bytes /= 1000;
        ++unit;
    }
    // C's %.4g and Go's agree: four significant digits, trailing zeros dropped.
    return QString::asprintf("%.4g%s", bytes, units[unit]);
}

} // namespace DeveloperTools
