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

Options parseOptions(const QStringList& args, const QStringList& knownFlags)
{
    Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString title;
        if (knownFlags.contains(arg)) {
            options.flags.insert(arg);
            continue;
        } else if (arg == QLatin1String("--category")) {
            if (i + 1 >= args.size()) {
                options.error = QStringLiteral("--category needs a category title.");
                return options;
            }
            title = args[++i];
        } else if (arg.startsWith(QLatin1String("--category="))) {
            title = arg.mid(int(qstrlen("--category=")));
        } else {
            options.error = QStringLiteral("unknown option '%1'.").arg(arg);
            return options;
        }
        const std::optional<CleanupCategory> category = Catalogue::fromTitle(title);
        if (!category) {
            options.error = QStringLiteral("unknown category '%1'.").arg(title);
            return options;
        }
        if (!options.categories.contains(*category))
            options.categories.append(*category);
    }
    return options;
}

QString validTitles()
{
    QStringList titles;
    for (CleanupCategory c : Catalogue::allCases())
        titles.append(QStringLiteral("  \"%1\"").arg(Catalogue::title(c)));
    return QStringLiteral("Valid category titles:\n") + titles.join(QLatin1Char('\n')) +
           QLatin1Char('\n');
}

} // namespace cli
