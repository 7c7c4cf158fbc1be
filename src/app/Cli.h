#pragma once

#include "CleanupCategory.h"
#include "HostAccess.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <utility>

class ScanStore;
class ShellRunner;

namespace host {
class Interrupts;
class JournalFiles;
class LoginItems;
class Notifications;
class RunLocks;
class Settings;
class UserSession;
class WallClock;
} // namespace host

// The command-line front. Every command returns the process exit status: 0 success, 1 partial
// failure or a declined question, 2 bad input (tools: the tool's own status).
namespace cli {

// What the commands reach the machine through. The program's entry point makes each one and
// hands them on; they outlive the command.
struct Services {
    HostAccess access;
    const host::UserSession& session;
    const ShellRunner& shell;
    host::Settings& settings;
    host::Notifications& notifications;
    host::WallClock& clock;
    host::RunLocks& locks;
    host::Interrupts& interrupts;
    host::LoginItems& loginItems;
    host::JournalFiles& journals;
};

// Where a command talks to the user.
struct Console {
    QTextStream& out;
    QTextStream& err;
    QTextStream& in;
    // Someone can answer a question on `in` (standard input is a terminal).
    bool interactive = false;
    // `err` is a terminal: a progress line may be drawn and erased there.
    bool showsProgress = false;

    // Writes the text and flushes, so that what was said is out before a long wait.
    void write(QTextStream& stream, const QString& text) const;
    // Writes the message (a whole text, line breaks included) to `err`; returns 2.
    int badInput(const QString& message) const;
};

enum class Command { help, version, scan, clean, tools, schedule, keep, restore, history };

// The command line, parsed once for every command.
struct Invocation {
    Command command = Command::help;
    // schedule: "show", "set", "next" or "run".
    QString subcommand;
    // tools: the words after "tools" that are not options (the action and the tool); keep: the
    // path to keep; restore: the cleanup's id.
    QStringList words;
    // scan and clean: --category, in the order given, without repeats.
    QList<CleanupCategory> categories;
    // Every other option by its long name with its value ("" for a flag), in the order given.
    QList<std::pair<QString, QString>> options;
    // Non-empty for bad input: the whole message for standard error (exit status 2).
    QString error;
    // Non-empty when the answer is this text on standard output (help, version; exit status 0).
    QString reply;

    bool isSet(const QString& name) const;
    // The last value given for the option, or a null string.
    QString value(const QString& name) const;
};

// `arguments` are the words after the program's name (at least one).
Invocation parse(const QStringList& arguments);

// Parses and runs the command.
int run(const QStringList& arguments, Console& console, const Services& services);
// The same on the process's standard streams.
int run(const QStringList& arguments, const Services& services);

// Usage text for `dustoria --help`, and for `dustoria tools --help`.
QString usage();
QString toolsUsage();

// The thirteen titles, one quoted title a line, under a heading; for error messages.
QString validTitles();

// A JSON string literal (quotes included) for raw path bytes. Valid UTF-8 passes through; each
// byte that does not decode becomes the escape \udcXX (XX its value), as Python's os.fsdecode
// maps it, so a reader can restore the exact name.
QByteArray jsonString(const QByteArray& raw);

// A command-line argument as text. Valid UTF-8 decodes; each byte that does not becomes the
// lone surrogate U+DCXX (XX its value), as in jsonString, so that argumentBytes gives back the
// very bytes: a path typed in an older encoding still names its file.
QString argumentText(const QByteArray& raw);
QByteArray argumentBytes(const QString& text);

// A JSON array of texts: ["…", "…"].
QByteArray jsonList(const QStringList& lines);

// A path for a terminal line: undecodable bytes as Qt shows file names, control characters
// (a newline in a name) as visible escapes so one item stays on one line.
QString terminalPath(const QByteArray& raw);

// The terminal's progress line while a scan waits for `category`, drawn over the last one.
QString scanningLine(CleanupCategory category, const QString& entries);

// The line, for standard error, that says a folder of `category` could not be read, so what
// it holds is not in the figures.
QString unreadableLine(const QByteArray& folder, CleanupCategory category);

// Scans the categories through the store, as the window does, drawing the category being
// scanned on a terminal, and says each folder it could not read.
void scanThroughStore(ScanStore& store, const QList<CleanupCategory>& categories,
                      const Console& console);

// The commands, for run().
int runScan(const Invocation& invocation, Console& console, const Services& services);
int runClean(const Invocation& invocation, Console& console, const Services& services);
// Exit status: 0 for the listing; for check and clean the tool's own status (124 when it timed
// out, 127 when the shell could not be started, 130 when interrupted by Ctrl-C); 2 for bad input
// or a cleanup refused for want of a confirmation; 1 when the user declined.
int runTools(const Invocation& invocation, Console& console, const Services& services);
int runSchedule(const Invocation& invocation, Console& console, const Services& services);
// Exit status: 0 done (or nothing to do: already kept); 1 the path was not kept (--remove) or
// the list could not be saved; 2 bad input.
int runKeep(const Invocation& invocation, Console& console, const Services& services);
// Exit status: 0 when everything still in the Trash came back (or nothing was left to), 1 when
// some of it stayed there, 2 for bad input (an unknown cleanup id).
int runRestore(const Invocation& invocation, Console& console, const Services& services);
int runHistory(const Invocation& invocation, Console& console, const Services& services);

} // namespace cli
