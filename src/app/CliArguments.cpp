/*
 * Turns a command line into an Invocation and hands it to the command that carries it out. parse()
 * picks a parser by the first word; the parsers check how options are spelled with firstProblem()
 * before readOptions() reads them, then apply their own rules on what may go together. No parser
 * prints or exits: a refusal is left in `error` and a help or version text in `reply`, and run()
 * looks at both before it calls a command. The usage texts are written by hand, so a new option
 * needs an entry both in its list and there.
 */
#include "Cli.h"

#include "CleanupJournal.h"
#include "UserSession.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {

// One option a command accepts. The same lists feed the spelling check and QCommandLineParser, so
// an option added to a list is known to both.
struct OptionSpec {
    const char* name;
    const char* shortName; // "" for none
    // Decides whether `--name` uses up the next argument and whether `--name=value` is accepted at
    // all.
    bool takesValue;
};

const OptionSpec categoryOption{"category", "", true};
const OptionSpec jsonOption{"json", "", false};
const OptionSpec helpOption{"help", "h", false};
const OptionSpec yesOption{"yes", "", false};

const QList<OptionSpec> scanOptions{categoryOption, jsonOption, helpOption};
const QList<OptionSpec> cleanOptions{
    categoryOption, {"dry-run", "", false}, yesOption, jsonOption, helpOption};
const QList<OptionSpec> toolsOptions{yesOption, helpOption};
const QList<OptionSpec> scheduleShowOptions{jsonOption};
// Each of these takes a value, the true|false ones too, so `--enabled false` can be told from
// leaving --enabled out. parseSchedule() collects the values without checking them.
const QList<OptionSpec> scheduleSetOptions{{"enabled", "", true},    {"frequency", "", true},
                                           {"time", "", true},       {"weekday", "", true},
                                           {"categories", "", true}, {"start-at-login", "", true}};
const QList<OptionSpec> scheduleNextOptions{{"after", "", true}};
const QList<OptionSpec> keepOptions{
    {"list", "", false}, {"remove", "", true}, jsonOption, helpOption};

const char* const keepUsage = "Usage:\n"
                              "  dustoria keep PATH\n"
                              "  dustoria keep --list [--json]\n"
                              "  dustoria keep --remove PATH\n";
const QList<OptionSpec> restoreOptions{{"last", "", false}, jsonOption, helpOption};
const QList<OptionSpec> historyOptions{jsonOption, helpOption};

const char* const restoreUsage = "Usage: dustoria restore --last [--json]\n"
                                 "       dustoria restore RUN-ID [--json]\n";
const char* const historyUsage = "Usage: dustoria history [--json]\n";

const char* const scheduleUsage =
    "Usage:\n"
    "  dustoria schedule show [--json]\n"
    "  dustoria schedule set [--enabled true|false] [--frequency daily|weekly]\n"
    "                        [--time HH:MM] [--weekday 1-7|sun..sat]\n"
    "                        [--categories \"Title,Title,...\"]\n"
    "                        [--start-at-login true|false]\n"
    "  dustoria schedule next [--after ISO-8601]\n"
    "  dustoria schedule run\n";

// What is wrong with a command line, before anything is read from it.
struct Problem {
    // The default is `none`, so the empty Problem that firstProblem() returns at its end means a
    // well-formed line.
    enum Kind { none, unknownOption, missingValue } kind = none;
    QString argument; // as written
};

// Finds the first argument that is not an option of `specs` as the help spells it: a long name
// after two dashes (its value after '=' or in the next argument), a short one after one dash.
// QCommandLineParser alone would also take "-json", "--h" and "--", and would report unknown
// names without their dashes. Words that are no option are allowed only when `words` is true.
Problem firstProblem(const QStringList& args, const QList<OptionSpec>& specs, bool words)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!arg.startsWith(QLatin1Char('-'))) {
            // A stray word is reported as an unknown option too: `scan X` answers with `unknown
            // option 'X'`.
            if (!words)
                return {Problem::unknownOption, arg};
            continue;
        }
        const bool isLong = arg.startsWith(QLatin1String("--"));
        const QString body = arg.mid(isLong ? 2 : 1);
        // Only a long option can carry `=value`. `--category=X` gives eq 8 and the name
        // `category`; `-h=1` keeps the whole name `h=1` and matches nothing.
        const qsizetype eq = isLong ? body.indexOf(QLatin1Char('=')) : -1;
        const QString name = eq < 0 ? body : body.left(eq);
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : specs) {
            // A long name needs at least two characters, which turns away `--h` and a bare `--`.
            // The test on shortName keeps a lone `-`, whose name is empty, from matching an option
            // that has no short form.
            if (isLong ? name.size() > 1 && name == QLatin1String(s.name)
                       : *s.shortName && name == QLatin1String(s.shortName))
                spec = &s;
        }
        // A flag with a value, such as `--json=1`, counts as unknown; its value is not silently
        // dropped.
        if (!spec || (!spec->takesValue && eq >= 0))
            return {Problem::unknownOption, arg};
        if (spec->takesValue && eq < 0) {
            if (i + 1 == args.size())
                return {Problem::missingValue, arg};
            // Steps over the value so that it is not judged as an option: in `--remove -old` the
            // second argument is the path, dash included.
            ++i;
        }
    }
    return {};
}

// Reads the options once they are known to be well formed. Options come back by long name
// with their values, in the order given.
bool readOptions(const QStringList& args, const QList<OptionSpec>& specs, Invocation& invocation,
                 QStringList& words)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionSpec& spec : specs) {
        QStringList names{QString::fromLatin1(spec.name)};
        if (*spec.shortName)
            names.prepend(QString::fromLatin1(spec.shortName));
        // A non-empty value name is what tells QCommandLineOption that the option takes a value; a
        // flag gets an empty one.
        parser.addOption(QCommandLineOption(names, QString(),
                                            spec.takesValue ? QStringLiteral("value") : QString()));
    }
    // parse() skips the first entry as the program's name, so one is put in front; without it the
    // first real argument would be lost. Unlike process(), it returns on failure and does not end
    // the program, so the error can travel in the invocation.
    if (!parser.parse(QStringList{QStringLiteral("dustoria")} + args)) {
        invocation.error =
            QStringLiteral("dustoria: cannot read the command line: %1\n").arg(parser.errorText());
        return false;
    }
    // Counts the values handed out for each option. optionNames() repeats a name each time it was
    // given, while values() returns all its values together: for `--category A --category B` the
    // first round takes index 0 and the second index 1.
    QHash<QString, qsizetype> taken;
    for (const QString& written : parser.optionNames()) {
        for (const OptionSpec& spec : specs) {
            // A name can come back in its short form. Both forms are stored under the long name,
            // so `-h` is found by isSet("help").
            if (written != QLatin1String(spec.name) && written != QLatin1String(spec.shortName))
                continue;
            const QString name = QString::fromLatin1(spec.name);
            QString value;
            if (spec.takesValue)
                value = parser.values(name).value(taken[name]++);
            invocation.options.append({name, value});
        }
    }
    words = parser.positionalArguments();
    return true;
}

// scan and clean: the options, then the category titles.
Invocation parseCategoryCommand(Command command, const QStringList& args)
{
    const bool scan = command == Command::scan;
    const QString name = scan ? QStringLiteral("scan") : QStringLiteral("clean");
    Invocation invocation;
    invocation.command = command;
    // Sets the error and returns a copy of the invocation, so a check can end with `return
    // bad(...)`. All texts go into one arg() call, which replaces in a single pass: a `%3` typed
    // by the user stays as typed.
    const auto bad = [&](const QString& message) {
        invocation.error = QStringLiteral("dustoria %1: %2\n%3\nUsage: dustoria %1 %4\n")
                               .arg(name, message, validTitles(),
                                    scan ? QStringLiteral("[--category TITLE]... [--json]")
                                         : QStringLiteral("[--category TITLE]... [--dry-run] "
                                                          "[--yes] [--json]"));
        return invocation;
    };
    const QList<OptionSpec>& specs = scan ? scanOptions : cleanOptions;
    const Problem problem = firstProblem(args, specs, false);
    if (problem.kind == Problem::unknownOption)
        return bad(QStringLiteral("unknown option '%1'.").arg(problem.argument));
    // --category is the only option of these two commands that takes a value, so the message can
    // name it.
    if (problem.kind == Problem::missingValue)
        return bad(QStringLiteral("--category needs a category title."));
    QStringList words;
    if (!readOptions(args, specs, invocation, words))
        return invocation;
    // Gathers what is not --category. The categories get a list of their own, and isSet() and
    // value() no longer find them in `options`.
    QList<std::pair<QString, QString>> rest;
    for (const auto& [option, value] : std::as_const(invocation.options)) {
        if (option != QLatin1String(categoryOption.name)) {
            rest.append({option, value});
            continue;
        }
        const std::optional<CleanupCategory> category = Catalogue::fromTitle(value);
        if (!category)
            return bad(QStringLiteral("unknown category '%1'.").arg(value));
        if (!Catalogue::isShown(*category))
            return bad(QStringLiteral("'%1' is not available on this system.").arg(value));
        // The first mention sets the place: `--category A --category B --category A` leaves A, B.
        if (!invocation.categories.contains(*category))
            invocation.categories.append(*category);
    }
    invocation.options = rest;
    // Help is looked at after the titles, so an unknown title beside --help is still bad input.
    if (invocation.isSet(QStringLiteral("help")))
        invocation.reply = usage();
    return invocation;
}

// tools: the words are passed on as they are; whether they name an action and a tool is not
// checked here.
Invocation parseTools(const QStringList& args)
{
    Invocation invocation;
    invocation.command = Command::tools;
    // Asking for help wins over anything else on the line.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        invocation.reply = toolsUsage();
        return invocation;
    }
    const Problem problem = firstProblem(args, toolsOptions, true);
    if (problem.kind != Problem::none) {
        invocation.error = QStringLiteral("dustoria: unknown option '%1'\n\n%2")
                               .arg(problem.argument, toolsUsage());
        return invocation;
    }
    // The returned flag is not needed: on failure readOptions() has set `error`, which run() looks
    // at first.
    readOptions(args, toolsOptions, invocation, invocation.words);
    return invocation;
}

// schedule: the first word picks the options allowed after it. With no words, value(0) gives a
// null string and mid(1) an empty list, so that case reaches the `a command is needed` message
// without an index check.
Invocation parseSchedule(const QStringList& args)
{
    Invocation invocation;
    invocation.command = Command::schedule;
    invocation.subcommand = args.value(0);
    const QStringList rest = args.mid(1);
    const QString& sub = invocation.subcommand;
    const QList<OptionSpec>* specs = nullptr;
    if (sub == QLatin1String("show"))
        specs = &scheduleShowOptions;
    else if (sub == QLatin1String("set"))
        specs = &scheduleSetOptions;
    else if (sub == QLatin1String("next"))
        specs = &scheduleNextOptions;
    if (sub == QLatin1String("run")) {
        if (!rest.isEmpty())
            invocation.error =
                QStringLiteral("dustoria schedule run: unexpected argument '%1'\n").arg(rest[0]);
        return invocation;
    }
    if (!specs) {
        invocation.error =
            (sub.isEmpty() ? QStringLiteral("dustoria schedule: a command is needed\n")
                           : QStringLiteral("dustoria schedule: unknown command '%1'\n").arg(sub)) +
            QString::fromUtf8(scheduleUsage);
        return invocation;
    }
    const Problem problem = firstProblem(rest, *specs, false);
    if (problem.kind == Problem::unknownOption) {
        invocation.error = QStringLiteral("dustoria schedule: unknown option '%1'\n%2")
                               .arg(problem.argument, QString::fromUtf8(scheduleUsage));
        return invocation;
    }
    if (problem.kind == Problem::missingValue) {
        invocation.error =
            QStringLiteral("dustoria schedule: %1 needs a value\n").arg(problem.argument);
        return invocation;
    }
    QStringList words;
    readOptions(rest, *specs, invocation, words);
    // show and next mean something without options, set does not. The test on `error` keeps a
    // message from readOptions() from being overwritten.
    if (sub == QLatin1String("set") && invocation.options.isEmpty() && invocation.error.isEmpty())
        invocation.error = QStringLiteral("dustoria schedule set: nothing to set\n") +
                           QString::fromUtf8(scheduleUsage);
    return invocation;
}

// keep has three forms: a path, --list or --remove. Spelling is checked first, then which options
// go together, then the number of words, then that the path is not empty; the first broken rule
// gives the message.
Invocation parseKeep(const QStringList& args)
{
    Invocation invocation;
    invocation.command = Command::keep;
    const auto bad = [&](const QString& message) {
        invocation.error =
            QStringLiteral("dustoria keep: %1\n%2").arg(message, QString::fromUtf8(keepUsage));
        return invocation;
    };
    const Problem problem = firstProblem(args, keepOptions, true);
    if (problem.kind == Problem::unknownOption)
        return bad(QStringLiteral("unknown option '%1'").arg(problem.argument));
    if (problem.kind == Problem::missingValue)
        return bad(QStringLiteral("--remove needs a path"));
    if (!readOptions(args, keepOptions, invocation, invocation.words))
        return invocation;
    if (invocation.isSet(QStringLiteral("help"))) {
        invocation.reply = QString::fromUtf8(keepUsage);
        return invocation;
    }
    const bool list = invocation.isSet(QStringLiteral("list"));
    const bool remove = invocation.isSet(QStringLiteral("remove"));
    if (list && remove)
        return bad(QStringLiteral("--list and --remove do not go together"));
    if (invocation.isSet(QStringLiteral("json")) && !list)
        return bad(QStringLiteral("--json goes with --list"));
    // The path is a bare word only in the plain form. The first word too many sits at index
    // `wanted`: `keep a b` has wanted 1 and names `b`, `keep --list a` has wanted 0 and names `a`.
    const qsizetype wanted = list || remove ? 0 : 1;
    if (invocation.words.size() > wanted)
        return bad(QStringLiteral("unexpected argument '%1'").arg(invocation.words.value(wanted)));
    if (invocation.words.size() < wanted)
        return bad(QStringLiteral("a path is needed"));
    // An empty path, as in `keep ""` or `--remove=`, passes the count above and is caught here.
    // --list is exempt because it has no path to test.
    if ((remove ? invocation.value(QStringLiteral("remove")) : invocation.words.value(0))
            .isEmpty() &&
        !list)
        return bad(QStringLiteral("the path is empty"));
    return invocation;
}

// restore: --last or one cleanup id; history: no words.
Invocation parseJournalCommand(Command command, const QStringList& args)
{
    Invocation invocation;
    invocation.command = command;
    const bool restore = command == Command::restore;
    const QString name = restore ? QStringLiteral("restore") : QStringLiteral("history");
    const QString usageText = QString::fromUtf8(restore ? restoreUsage : historyUsage);
    // Words are let through for history as well, so that a stray one gets the `unexpected
    // argument` message below and is not called an unknown option.
    const Problem problem = firstProblem(args, restore ? restoreOptions : historyOptions, true);
    if (problem.kind != Problem::none) {
        invocation.error = QStringLiteral("dustoria %1: unknown option '%2'\n%3")
                               .arg(name, problem.argument, usageText);
        return invocation;
    }
    readOptions(args, restore ? restoreOptions : historyOptions, invocation, invocation.words);
    if (!invocation.error.isEmpty())
        return invocation;
    if (invocation.isSet(QStringLiteral("help"))) {
        invocation.reply = usageText;
        return invocation;
    }
    if (!restore) {
        if (!invocation.words.isEmpty())
            invocation.error = QStringLiteral("dustoria history: unexpected argument '%1'\n%2")
                                   .arg(invocation.words.first(), usageText);
        return invocation;
    }
    const bool last = invocation.isSet(QStringLiteral("last"));
    // The cleanup has to be named in exactly one way: `restore a b`, `restore --last a` and a bare
    // `restore` are all refused.
    if (invocation.words.size() > 1 || (last && !invocation.words.isEmpty()) ||
        (!last && invocation.words.isEmpty())) {
        invocation.error =
            QStringLiteral("dustoria restore: name one cleanup: --last or its id (dustoria "
                           "history lists them)\n") +
            usageText;
    } else if (!last && !CleanupJournal::isValidId(invocation.words.first())) {
        // This check sees only the text of the id. Whether such a cleanup exists is left to
        // runRestore(), which also answers 2 for an unknown one.
        invocation.error = QStringLiteral("dustoria restore: '%1' is not a cleanup id (dustoria "
                                          "history lists them)\n")
                               .arg(invocation.words.first());
    }
    return invocation;
}

} // namespace

// Without the flush, a question that ends without a line break could stay in the stream's buffer
// while the program waits for the answer.
void Console::write(QTextStream& stream, const QString& text) const
{
    stream << text;
    stream.flush();
}

int Console::badInput(const QString& message) const
{
    write(err, message);
    return 2;
}

// Names are the long ones, without dashes. An option given an empty value still counts as set.
bool Invocation::isSet(const QString& name) const
{
    for (const auto& option : options) {
        if (option.first == name)
            return true;
    }
    return false;
}

// Goes through the whole list and does not stop at the first match, so `--time 08:00 --time 09:30`
// gives 09:30. An empty answer does not tell a missing option from one with no text; isSet() does.
QString Invocation::value(const QString& name) const
{
    QString found;
    for (const auto& [option, value] : options) {
        if (option == name)
            found = value;
    }
    return found;
}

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
        "            Scan, then move everything found to the Trash (what is already in the\n"
        "            Trash is deleted for good).\n"
        "  tools     [check|clean docker|homebrew|flatpak] [--yes]\n"
        "            Tool cleanups (docker, Homebrew, Flatpak) and recommended commands.\n"
        "  schedule  show [--json] | next [--after ISO-8601] | run\n"
        "            set [--enabled true|false] [--frequency daily|weekly] [--time HH:MM]\n"
        "                [--weekday 1-7|sun..sat] [--categories \"Title,Title,...\"]\n"
        "                [--start-at-login true|false]\n"
        "            The scheduled cleanup: its settings, the next run, a run now.\n"
        "            Start at login starts Dustoria in the background when you log in.\n"
        "  keep      PATH | --list [--json] | --remove PATH\n"
        "            The keep list: no scan offers a kept path, anything in it or anything\n"
        "            that holds it.\n"
        "  restore   --last | RUN-ID [--json]\n"
        "            Put back what a cleanup moved to the Trash and is still there.\n"
        "  history   [--json]\n"
        "            The last 100 cleanups: what each moved, deleted and left in place.\n"
        "\n"
        "  --background  Start without a window (in the tray, or hidden without one).\n"
        "                Launching Dustoria again opens the window.\n"
        "  --help        Show this help.\n"
        "  --version     Show the version.\n");
}

QString toolsUsage()
{
    return QStringLiteral("Usage: dustoria tools\n"
                          "       dustoria tools check docker|homebrew|flatpak\n"
                          "       dustoria tools clean docker|homebrew|flatpak [--yes]\n");
}

QString validTitles()
{
    QStringList titles;
    for (CleanupCategory c : Catalogue::shown())
        titles.append(QStringLiteral("  \"%1\"").arg(Catalogue::title(c)));
    return QStringLiteral("Valid category titles:\n") + titles.join(QLatin1Char('\n')) +
           QLatin1Char('\n');
}

Invocation parse(const QStringList& arguments)
{
    const QString command = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    if (command == QLatin1String("scan"))
        return parseCategoryCommand(Command::scan, rest);
    if (command == QLatin1String("clean"))
        return parseCategoryCommand(Command::clean, rest);
    if (command == QLatin1String("tools"))
        return parseTools(rest);
    if (command == QLatin1String("schedule"))
        return parseSchedule(rest);
    if (command == QLatin1String("keep"))
        return parseKeep(rest);
    if (command == QLatin1String("restore"))
        return parseJournalCommand(Command::restore, rest);
    if (command == QLatin1String("history"))
        return parseJournalCommand(Command::history, rest);

    // From here on `rest` plays no part: words after help or --version are ignored. The command
    // stays at its default, help, unless the version is asked for.
    Invocation invocation;
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        invocation.reply = usage();
    } else if (command == QLatin1String("--version") || command == QLatin1String("-v")) {
        invocation.command = Command::version;
        invocation.reply = QStringLiteral("dustoria %1\n").arg(QStringLiteral(DUSTORIA_VERSION));
    } else {
        invocation.error =
            QStringLiteral("dustoria: unknown command '%1'\n\n%2").arg(command, usage());
    }
    return invocation;
}

int run(const QStringList& arguments, Console& console, const Services& services)
{
    const Invocation invocation = parse(arguments);
    // Bad input is settled before a reply, and both before any command, so the run functions below
    // receive only invocations that passed their parser.
    if (!invocation.error.isEmpty())
        return console.badInput(invocation.error);
    if (!invocation.reply.isEmpty()) {
        console.write(console.out, invocation.reply);
        return 0;
    }
    switch (invocation.command) {
    case Command::scan:
        return runScan(invocation, console, services);
    case Command::clean:
        return runClean(invocation, console, services);
    case Command::tools:
        return runTools(invocation, console, services);
    case Command::schedule:
        return runSchedule(invocation, console, services);
    case Command::keep:
        return runKeep(invocation, console, services);
    case Command::restore:
        return runRestore(invocation, console, services);
    case Command::history:
        return runHistory(invocation, console, services);
    // Both carry a reply and so have returned above. They are listed, with no default case, so
    // that a compiler can warn when a new Command value is not handled.
    case Command::help:
    case Command::version:
        break;
    }
    return 0;
}

int run(const QStringList& arguments, const Services& services)
{
    // Console holds references to these streams, so they have to live in this frame until the
    // inner run() returns.
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    // Standard input and standard error are tested apart: with `2>log` a question can still be
    // answered, but no progress line is drawn into the log.
    Console console{out, err, in, services.session.standardInputIsTerminal(),
                    ::isatty(STDERR_FILENO) == 1};
    return run(arguments, console, services);
}

} // namespace cli
