#pragma once

#include "CleanupCategory.h"
#include "ShellRunner.h"

#include <QString>

#include <array>
#include <optional>

// The four developer tools: two whose own cleanup commands Dustoria runs, two it only
// recommends as command lines to copy. Declaration order is the screen's order.
enum class DeveloperTool { docker, homebrew, npkill, cargoSweep };

enum class ToolStatus { unknown, checking, installed, notInstalled, running, idle };

// Where a tool's cleanup is asked for: a button of the window, or a typed command line.
enum class CleanupFront { window, commandLine };

// What the screen shows for one tool.
struct ToolState {
    ToolStatus status = ToolStatus::unknown;
    QString output; // transcript of the last command: the command line and what it printed
    std::optional<QString> lastReclaimable; // the report line stating the reclaimable space
    std::optional<QString> error;           // "Exit N" after a command that failed
    friend bool operator==(const ToolState&, const ToolState&) = default;
};

namespace DeveloperTools {

inline constexpr int toolCount = 4;

const std::array<DeveloperTool, toolCount>& allCases();
// The automated tools, in catalogue order.
const std::array<DeveloperTool, 2>& automated();

// Identity: "docker", "homebrew", "npkill", "cargoSweep".
QString rawValue(DeveloperTool tool);
std::optional<DeveloperTool> fromRawValue(const QString& rawValue);

QString title(DeveloperTool tool);
QString icon(DeveloperTool tool);
AccentColor accent(DeveloperTool tool);
bool isAutomated(DeveloperTool tool);
QString summary(DeveloperTool tool);

// Automated tools only (empty for the others). Fixed texts: nothing typed by a user or printed
// by a tool is ever spliced into them.
QString probeName(DeveloperTool tool);
QString checkCommand(DeveloperTool tool);
QString cleanCommand(DeveloperTool tool);
QString caution(DeveloperTool tool);

// Whether a cleanup waits for the user's yes before it runs. Docker's deletes images and
// volumes for good, outside the Trash: it asks first wherever it is started. A command line
// asks for every cleanup (unless told --yes), since a typed line may come from the shell's
// history or a script; in the window the button press is the request. False for a tool that is
// not automated: it is never run.
bool asksBeforeCleaning(DeveloperTool tool, CleanupFront front);

// Recommended tools only (empty for the automated ones).
QString manualCommand(DeveloperTool tool);

// "Unknown", "Checking…", "Installed", "Not installed", "Running…", "Ready".
QString displayName(ToolStatus status);
// Identifier for the interface: "unknown", "checking", "installed", "notInstalled", ...
QString statusKey(ToolStatus status);

// The transcript while a command runs: "$ <command>\n".
QString runningTranscript(const QString& command);
// The transcript once it ended: "$ <command>\n\n<stdout>", then "\n[stderr]\n<stderr>" when
// anything was written to standard error.
QString transcript(const QString& command, const ShellResult& result);

// The reclaimable-space line of a tool's standard output, trimmed of spaces and tabs, or none.
// docker: the first line mentioning "total reclaimable"; failing that, one made from the
// RECLAIMABLE column of `docker system df`: "Total reclaimable space: <sum>".
// homebrew: the last line mentioning "would free" or "removed". Others: none.
std::optional<QString> parseReclaimable(DeveloperTool tool, const QString& text);

// An estimate line as shown to the user: without the label "Total reclaimable space:", trimmed.
QString estimateText(const QString& line);

// A size as docker prints it ("212B", "36.37kB", "11.63GB"; decimal units) in bytes.
std::optional<double> parseDockerSize(QStringView text);
// Bytes written the way docker writes sizes: four significant digits, decimal units, no space.
QString dockerSize(double bytes);

} // namespace DeveloperTools
