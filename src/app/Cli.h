#pragma once

#include <QStringList>

// The command-line front. Each subcommand takes the arguments after its own name and returns the
// process exit status: 0 success, 1 partial failure, 2 bad input.
namespace cli {

int runScan(const QStringList& args);
int runClean(const QStringList& args);
int runTools(const QStringList& args);
int runSchedule(const QStringList& args);

// Usage text for `dustoria --help`.
QString usage();

} // namespace cli
