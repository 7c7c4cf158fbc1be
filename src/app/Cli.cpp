#include "Cli.h"

namespace cli {

QString usage()
{
    return QStringLiteral(
        "Usage: dustoria [COMMAND] [OPTIONS]\n"
        "\n"
        "Without a command, opens the Dustoria window.\n"
        "\n"
        "Commands:\n"
        "  scan      [--category TITLE]... [--json]\n"
        "            Scan the cleanup catalogue under your home folder.\n"
        "  clean     [--category TITLE]... [--dry-run] [--yes] [--json]\n"
        "            Scan, then move everything found to the Trash.\n"
        "  tools     [check|clean docker|homebrew] [--yes]\n"
        "            Developer tool cleanups (docker, Homebrew) and recommended commands.\n"
        "  schedule  show [--json] | next [--after ISO-8601] | run\n"
        "            set [--enabled true|false] [--frequency daily|weekly] [--time HH:MM]\n"
        "                [--weekday 1-7|sun..sat] [--categories \"Title,Title,...\"]\n"
        "            The scheduled cleanup: its settings, the next run, a run now.\n"
        "\n"
        "  --help     Show this help.\n"
        "  --version  Show the version.\n");
}

} // namespace cli
