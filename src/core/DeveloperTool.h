#pragma once

#include "CleanupCategory.h"
#include "ShellRunner.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The developer and system tools: those whose own cleanup commands Dustoria runs, and those it
// only recommends as command lines to copy. Declaration order is the screen's order; the Linux
// system's own tools come last.
enum class DeveloperTool { docker, homebrew, npkill, cargoSweep, flatpak, aptCache, journal };

enum class ToolStatus { unknown, checking, installed, notInstalled, running, idle };

// Where a tool's cleanup is asked for: a button of the window, or a typed command line.
enum class CleanupFront { window, commandLine };

// What the screen shows for one tool.
struct ToolState {
    ToolStatus status = ToolStatus::unknown;
    QString output; // transcript of the last command: the command line and what it printed
    std::optional<QString> lastReclaimable; // the report line stating the reclaimable space
    std::optional<QString> error;           // "Exit N" after a command that failed
    QStringList removable; // what the last check found to remove, one "<name> (<size>)" each
    // After a failed command, the first line it printed to standard error (else to standard
    // output): "Cannot connect to the Docker daemon ...", shown on the card.
    QString errorLine{};
    friend bool operator==(const ToolState&, const ToolState&) = default;
};

namespace DeveloperTools {

inline constexpr int toolCount = 7;

const std::array<DeveloperTool, toolCount>& allCases();
// The automated tools, in catalogue order.
const std::array<DeveloperTool, 3>& automated();
// The tools whose program is looked for on the search path, in catalogue order: the automated
// ones and those shown only where their program exists.
const std::array<DeveloperTool, 5>& probed();

// Identity: "docker", "homebrew", "npkill", "cargoSweep", "flatpak", "aptCache", "journal".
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
// Why Dustoria leaves a recommended tool to the user (empty for the automated ones).
QString manualNote(DeveloperTool tool);

// The program whose presence decides whether the tool is offered at all (a card, a line of the
// listing), or empty when it is offered everywhere (docker, Homebrew: their cards say "Not
// installed").
QString requiredProgram(DeveloperTool tool);
// The name looked for on the search path: probeName(), else requiredProgram().
QString probedProgram(DeveloperTool tool);

// "Unknown", "Checking…", "Installed", "Not installed", "Running…", "Ready".
QString displayName(ToolStatus status);
// Identifier for the interface: "unknown", "checking", "installed", "notInstalled", ...
QString statusKey(ToolStatus status);

// The transcript while a command runs: "$ <command>\n".
QString runningTranscript(const QString& command);
// The transcript once it ended: "$ <command>\n\n<stdout>", then "\n[stderr]\n<stderr>" when
// anything was written to standard error.
QString transcript(const QString& command, const ShellResult& result);

// The first non-empty line of a command's standard error, else of its standard output, trimmed;
// empty when it printed nothing.
QString failureLine(const ShellResult& result);

// The reclaimable-space line of a tool's standard output, trimmed of spaces and tabs, or none.
// docker: the first line mentioning "total reclaimable"; failing that, one made from the
// RECLAIMABLE column of `docker system df`: "Total reclaimable space: <sum>".
// homebrew: the last line mentioning "would free" or "removed". Others: none.
std::optional<QString> parseReclaimable(DeveloperTool tool, const QString& text);

// What a finished check found: the reclaimable-space line (as parseReclaimable) and, for Flatpak,
// what would be removed. Flatpak's estimate is made from listings that must all be read, so a
// failed check gives none.
struct ToolReport {
    std::optional<QString> reclaimable;
    QStringList removable;
};
ToolReport readReport(DeveloperTool tool, const ShellResult& result);

// Flatpak's unused runtimes and extensions of the user installation, worked out from the check's
// listings: the user installation's runtimes with the runtime each names (empty for an
// extension) and their installed size (`ref<TAB>runtime<TAB>size`), every installation's
// applications with the runtime each uses (`application<TAB>runtime`), and the user
// installation's pinned patterns (indented). Unused: a runtime no application uses and no pin
// matches, with its locale, debug and source parts. Other extensions are counted as kept, since
// the listings do not tell what they serve: the estimate errs low, never high. None when any
// line is not of those shapes: a misread application line could hide a runtime in use.
struct FlatpakRef {
    QString ref; // id/arch/branch
    double bytes = 0;
    friend bool operator==(const FlatpakRef&, const FlatpakRef&) = default;
};
struct FlatpakUnused {
    QList<FlatpakRef> refs; // in listing order
    double bytes = 0;
    friend bool operator==(const FlatpakUnused&, const FlatpakUnused&) = default;
};
std::optional<FlatpakUnused> unusedFlatpakRefs(const QString& listing);
// A size as GLib writes it ("1.2 GB", "999 bytes", "1 byte"; decimal units) in bytes.
std::optional<double> parseFlatpakSize(QStringView text);
// Whether a pin pattern of `flatpak pin` ("org.gnome.Sdk", "runtime/org.kde.*//5.15") matches
// the runtime `ref` (id/arch/branch).
bool flatpakPatternMatches(const QString& pattern, const QString& ref);

// An estimate line as shown to the user: without the label "Total reclaimable space:", trimmed.
QString estimateText(const QString& line);

// A size as docker prints it ("212B", "36.37kB", "11.63GB"; decimal units) in bytes.
std::optional<double> parseDockerSize(QStringView text);
// Bytes written the way docker writes sizes: four significant digits, decimal units, no space.
QString dockerSize(double bytes);

} // namespace DeveloperTools
