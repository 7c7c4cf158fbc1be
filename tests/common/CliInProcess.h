#pragma once

#include "Cli.h"
#include "DBusNotifications.h"
#include "HostAccess.h"
#include "InterruptWatcher.h"
#include "LinuxJournalFiles.h"
#include "LinuxUserSession.h"
#include "QtSettings.h"
#include "RunLock.h"
#include "ShellRunner.h"
#include "WallClockTimer.h"
#include "XdgAutostart.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// How a command run inside the test process meets its terminal and where it says it lives.
struct CliSetting {
    // What the user types.
    QString input;
    // Whether the console is a terminal that may ask.
    bool interactive = false;
    // The program path written into a login item.
    QString executable = QStringLiteral("/usr/bin/dustoria");
};

// A command run inside the test process, on the machine `access` gives (a file system or Trash
// that waits where the test says), with the real Ctrl-C service: a test can raise SIGINT at a
// known moment of the run. The settings and the state are found from the environment as it is
// at the call.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

inline CliRun runCliInProcess(const QStringList& arguments, const HostAccess& access,
                              const ShellRunner& shell, const CliSetting& setting = {})
{
    CliRun run;
    QString in = setting.input;
    QTextStream outStream(&run.out);
    QTextStream errStream(&run.err);
    QTextStream inStream(&in);
    cli::Console console{outStream, errStream, inStream, setting.interactive};
    const host::LinuxUserSession session;
    host::QtSettings settings;
    host::DBusNotifications notifications;
    host::LinuxWallClock clock;
    host::LinuxRunLocks locks;
    host::LinuxInterrupts interrupts;
    host::XdgAutostart loginItems(QStringLiteral("io.github.dustoria.Dustoria"),
                                  setting.executable);
    host::LinuxJournalFiles journals;
    const cli::Services services{access, session, shell,      settings,   notifications,
                                 clock,  locks,   interrupts, loginItems, journals};
    run.status = cli::run(arguments, console, services);
    return run;
}
