#include "Cli.h"
#include "GuiMain.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
        return runGui(argc, argv);

    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Dustoria"));
    QCoreApplication::setApplicationName(QStringLiteral("Dustoria"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DUSTORIA_VERSION));

    QStringList args = app.arguments().mid(1);
    const QString command = args.takeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);

    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        out << cli::usage();
        return 0;
    }
    if (command == QLatin1String("--version") || command == QLatin1String("-v")) {
        out << "dustoria " << DUSTORIA_VERSION << '\n';
        return 0;
    }
    if (command == QLatin1String("scan"))
        return cli::runScan(args);
    if (command == QLatin1String("clean"))
        return cli::runClean(args);
    if (command == QLatin1String("tools"))
        return cli::runTools(args);
    if (command == QLatin1String("schedule"))
        return cli::runSchedule(args);

    err << "dustoria: unknown command '" << command << "'\n\n" << cli::usage();
    return 2;
}
