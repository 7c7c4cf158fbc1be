// The command line as the program reads it: the input is the words after the program's name,
// separated by NUL bytes. Whatever the words, the reading ends in exactly one of bad input, a
// reply or a command to run; and what was read, written back in the canonical spelling
// (--name=value, categories by title), reads the same again.
#include "Cli.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool same(const cli::Invocation& a, const cli::Invocation& b)
{
    return a.command == b.command && a.subcommand == b.subcommand && a.words == b.words &&
           a.categories == b.categories && a.options == b.options && a.error == b.error &&
           a.reply == b.reply;
}

QStringList canonical(const cli::Invocation& invocation)
{
    QStringList args;
    switch (invocation.command) {
    case cli::Command::scan:
        args << QStringLiteral("scan");
        break;
    case cli::Command::clean:
        args << QStringLiteral("clean");
        break;
    case cli::Command::tools:
        args << QStringLiteral("tools");
        break;
    case cli::Command::schedule:
        args << QStringLiteral("schedule") << invocation.subcommand;
        break;
    case cli::Command::keep:
        args << QStringLiteral("keep");
        break;
    case cli::Command::restore:
        args << QStringLiteral("restore");
        break;
    case cli::Command::history:
        args << QStringLiteral("history");
        break;
    case cli::Command::help:
    case cli::Command::version:
        break;
    }
    args << invocation.words;
    for (CleanupCategory c : invocation.categories)
        args << QStringLiteral("--category=") + Catalogue::title(c);
    for (const auto& [name, value] : invocation.options) {
        // A flag has no value; an option that takes one is written with it, even empty.
        const bool flag = name == QLatin1String("json") || name == QLatin1String("yes") ||
                          name == QLatin1String("dry-run") || name == QLatin1String("help") ||
                          name == QLatin1String("list") || name == QLatin1String("last");
        args << (flag ? QStringLiteral("--") + name : QStringLiteral("--%1=%2").arg(name, value));
    }
    return args;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList args;
    for (const QByteArray& word : bytes.split('\0'))
        args << QString::fromUtf8(word);

    const cli::Invocation invocation = cli::parse(args);
    const bool bad = !invocation.error.isEmpty();
    const bool replied = !invocation.reply.isEmpty();
    check(!(bad && replied));
    // The word-by-word check comes first; Qt's parser never has the last word.
    check(!invocation.error.startsWith(QLatin1String("dustoria: cannot read the command line")));
    if (bad) {
        check(invocation.error.endsWith(QLatin1Char('\n')));
        return 0;
    }
    if (replied)
        return 0;
    check(invocation.command != cli::Command::help && invocation.command != cli::Command::version);
    // Words belong to tools (action and tool), keep (the path) and restore (the cleanup's id).
    if (invocation.command != cli::Command::tools && invocation.command != cli::Command::keep &&
        invocation.command != cli::Command::restore)
        check(invocation.words.isEmpty());
    for (const auto& option : invocation.options)
        check(option.first != QLatin1String("category"));

    const cli::Invocation again = cli::parse(canonical(invocation));
    check(same(invocation, again));
    return 0;
}
