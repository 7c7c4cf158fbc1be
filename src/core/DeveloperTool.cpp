#include "DeveloperTool.h"

#include <QRegularExpression>

namespace DeveloperTools {

namespace {

struct Entry {
    DeveloperTool tool;
    const char* rawValue;
    const char* title;
    const char* icon;
    AccentColor accent;
    bool isAutomated;
    const char* summary;
    const char* probeName;
    const char* checkCommand;
    const char* cleanCommand;
    const char* caution;
    const char* manualCommand;
};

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
     "npx npkill"},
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
     "cargo install cargo-sweep && cargo sweep -r -t 30 ~"},
}};

const Entry& entry(DeveloperTool tool)
{
    return entries[size_t(tool)];
}

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList nonEmptyLines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString trimSpacesAndTabs(const QString& line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(line[begin]))
        ++begin;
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
        if (columns.size() >= 2 && columns.first() == QLatin1String("TYPE") &&
            columns.last() == QLatin1String("RECLAIMABLE"))
            break;
    }
    if (row == lines.size())
        return std::nullopt;
    double total = 0;
    int rows = 0;
    for (++row; row < lines.size(); ++row) {
        QStringList columns = lines[row].split(whitespace, Qt::SkipEmptyParts);
        if (!columns.isEmpty() && percentage.match(columns.last()).hasMatch())
            columns.removeLast();
        // Older releases print a space between number and unit ("11.63 MB").
        QString reclaimable = columns.isEmpty() ? QString() : columns.takeLast();
        if (columns.size() >= 2 && unit.match(reclaimable).hasMatch())
            reclaimable = columns.takeLast() + QLatin1Char(' ') + reclaimable;
        // TYPE, TOTAL, ACTIVE and SIZE are left of it.
        const std::optional<double> size =
            columns.size() >= 4 ? parseDockerSize(reclaimable) : std::nullopt;
        if (!size)
            break;
        total += *size;
        ++rows;
    }
    if (rows == 0)
        return std::nullopt;
    return QStringLiteral("Total reclaimable space: ") + dockerSize(total);
}

} // namespace

const std::array<DeveloperTool, toolCount>& allCases()
{
    static const std::array<DeveloperTool, toolCount> all = {
        DeveloperTool::docker, DeveloperTool::homebrew, DeveloperTool::npkill,
        DeveloperTool::cargoSweep};
    return all;
}

const std::array<DeveloperTool, 2>& automated()
{
    static const std::array<DeveloperTool, 2> tools = {DeveloperTool::docker,
                                                       DeveloperTool::homebrew};
    return tools;
}

QString rawValue(DeveloperTool tool)
{
    return text(entry(tool).rawValue);
}

std::optional<DeveloperTool> fromRawValue(const QString& rawValue)
{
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
    if (!isAutomated(tool))
        return false;
    return front == CleanupFront::commandLine || tool == DeveloperTool::docker;
}

QString manualCommand(DeveloperTool tool)
{
    return text(entry(tool).manualCommand);
}

QString displayName(ToolStatus status)
{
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
    QString text = QStringLiteral("$ ") + command + QStringLiteral("\n\n") + result.stdout;
    if (!result.stderr.isEmpty())
        text += QStringLiteral("\n[stderr]\n") + result.stderr;
    return text;
}

std::optional<QString> parseReclaimable(DeveloperTool tool, const QString& text)
{
    const QStringList lines = nonEmptyLines(text);
    switch (tool) {
    case DeveloperTool::docker:
        for (const QString& line : lines) {
            if (line.toLower().contains(QLatin1String("total reclaimable")))
                return trimSpacesAndTabs(line);
        }
        return dockerReclaimableFromTable(lines);
    case DeveloperTool::homebrew:
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            const QString lower = it->toLower();
            if (lower.contains(QLatin1String("would free")) ||
                lower.contains(QLatin1String("removed")))
                return trimSpacesAndTabs(*it);
        }
        return std::nullopt;
    case DeveloperTool::npkill:
    case DeveloperTool::cargoSweep:
        return std::nullopt;
    }
    return std::nullopt;
}

QString estimateText(const QString& line)
{
    QString text = line;
    text.remove(QStringLiteral("Total reclaimable space:"));
    return trimSpacesAndTabs(text);
}

std::optional<double> parseDockerSize(QStringView text)
{
    static const QRegularExpression size(
        QStringLiteral("^(\\d+(?:\\.\\d+)?) ?(B|kB|KB|MB|GB|TB|PB|EB)$"));
    const QRegularExpressionMatch match = size.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    static const QString units[] = {
        QStringLiteral("B"),  QStringLiteral("kB"), QStringLiteral("MB"), QStringLiteral("GB"),
        QStringLiteral("TB"), QStringLiteral("PB"), QStringLiteral("EB")};
    QString unit = match.captured(2);
    if (unit == QLatin1String("KB"))
        unit = QStringLiteral("kB");
    double factor = 1;
    for (const QString& u : units) {
        if (u == unit)
            return value * factor;
        factor *= 1000;
    }
    return std::nullopt;
}

QString dockerSize(double bytes)
{
    static const char* const units[] = {"B", "kB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    int unit = 0;
    while (bytes >= 1000 && unit < int(std::size(units)) - 1) {
        bytes /= 1000;
        ++unit;
    }
    // C's %.4g and Go's agree: four significant digits, trailing zeros dropped.
    return QString::asprintf("%.4g%s", bytes, units[unit]);
}

} // namespace DeveloperTools
