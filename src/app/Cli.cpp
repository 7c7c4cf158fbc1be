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
        "  schedule  show|set|next|run ...\n"
        "            The scheduled cleanup.\n"
        "\n"
        "  --help     Show this help.\n"
        "  --version  Show the version.\n");
}

} // namespace cli
