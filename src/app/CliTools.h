#pragma once

#include <QStringList>
#include <QTextStream>

class ShellRunner;

namespace cli {

// Where a command talks to the user. `interactive` is true when someone can answer a question
// on `in` (standard input is a terminal).
struct Console {
    QTextStream& out;
    QTextStream& err;
    QTextStream& in;
    bool interactive;
};

// `dustoria tools [check|clean docker|homebrew] [--yes]`. Exit status: 0 for the listing;
// for check and clean the tool's own status (124 when it timed out, 127 when the shell could
// not be started, 130 when interrupted by Ctrl-C); 2 for bad input or a cleanup refused for want of
// a confirmation; 1 when the user declined.
int runTools(const QStringList& args, Console& console, const ShellRunner& shell);

} // namespace cli
