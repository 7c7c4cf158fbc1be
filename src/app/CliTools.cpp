#include "Cli.h"

#include <QTextStream>

#include <cstdio>

namespace cli {

int runTools(const QStringList& args)
{
    Q_UNUSED(args);
    QTextStream(stderr) << "dustoria: not available yet\n";
    return 2;
}

} // namespace cli
