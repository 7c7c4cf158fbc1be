#pragma once

#include <QStringList>

class QTextStream;

// The command-line front. Each subcommand takes the arguments after its own name and returns the
// process exit status: 0 success, 1 partial failure, 2 bad input.
namespace cli {

int runScan(const QStringList& args);
int runClean(const QStringList& args);
int runTools(const QStringList& args);
int runSchedule(const QStringList& args);
// The same, writing to the given streams.
int runSchedule(const QStringList& args, QTextStream& out, QTextStream& err);

// Usage text for `dustoria --help`.
QString usage();

} // namespace cli
