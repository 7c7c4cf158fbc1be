#pragma once

#include "CleanupCategory.h"
#include "HostAccess.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

class QTextStream;
class ShellRunner;

namespace host {
class Notifications;
class Settings;
class UserSession;
} // namespace host

// The command-line front. Each subcommand takes the arguments after its own name and returns the
// process exit status: 0 success, 1 partial failure, 2 bad input.
namespace cli {

// What the commands reach the machine through. The program's entry point makes each one and
// hands them on; they outlive the command.
struct Services {
    HostAccess access;
    const host::UserSession& session;
    const ShellRunner& shell;
    host::Settings& settings;
    host::Notifications& notifications;
};

int runScan(const QStringList& args, const Services& services);
int runClean(const QStringList& args, const Services& services);
int runTools(const QStringList& args, const Services& services);
int runSchedule(const QStringList& args, const Services& services);
// The same, writing to the given streams.
int runSchedule(const QStringList& args, QTextStream& out, QTextStream& err,
                const Services& services);

// Usage text for `dustoria --help`.
QString usage();

// The options of a subcommand that takes categories: "--category TITLE" or "--category=TITLE"
// (repeatable, exact titles; none given means every category) and on/off flags.
struct Options {
    // In the order given, without repeats.
    QList<CleanupCategory> categories;
    QSet<QString> flags;
    // Empty when the arguments made sense, else a sentence for the user.
    QString error;
};
Options parseOptions(const QStringList& args, const QStringList& knownFlags);

// The thirteen titles, one quoted title a line, under a heading; for error messages.
QString validTitles();

// A JSON string literal (quotes included) for raw path bytes. Valid UTF-8 passes through; each
// byte that does not decode becomes the escape \udcXX (XX its value), as Python's os.fsdecode
// maps it, so a reader can restore the exact name.
QByteArray jsonString(const QByteArray& raw);

// A path for a terminal line: undecodable bytes as Qt shows file names, control characters
// (a newline in a name) as visible escapes so one item stays on one line.
QString terminalPath(const QByteArray& raw);

} // namespace cli
