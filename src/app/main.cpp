#include "Cli.h"
#include "DBusNotifications.h"
#include "Executable.h"
#include "InterruptWatcher.h"
#include "KeepList.h"
#include "LinuxFileSystem.h"
#include "LinuxJournalFiles.h"
#include "LinuxProcessGroups.h"
#include "LinuxTrash.h"
#include "LinuxUserSession.h"
#include "PermissionsService.h"
#include "QtSettings.h"
#include "RunLock.h"
#include "ShellRunner.h"
#include "WallClockTimer.h"
#include "XdgAutostart.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QTextStream>

#include <cstdio>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The window lives in a module beside the executable (build tree) or in lib/dustoria beside
// its bin (installed, whatever the prefix), loaded only when the window is wanted.
int runWindow(int& argc, char** argv)
{
    using Entry = int (*)(int*, char**);
    const QString dir = host::executableDirectory();
    QString reason = dir.isEmpty() ? QStringLiteral("cannot find the executable's folder")
                                   : QStringLiteral("no libdustoria_gui.so beside %1 or in "
                                                    "%1/../lib/dustoria")
                                         .arg(dir);
    for (const QString& candidate : {dir + QStringLiteral("/libdustoria_gui.so"),
                                     dir + QStringLiteral("/../lib/dustoria/libdustoria_gui.so")}) {
        // A module that is there but does not load is the one to tell about, not the other place.
        if (dir.isEmpty() || !QFileInfo::exists(candidate))
            continue;
        QLibrary module(candidate);
        if (auto entry = reinterpret_cast<Entry>(module.resolve("dustoria_run_gui")))
            return entry(&argc, argv);
        reason = module.errorString();
    }
    QTextStream(stderr) << "dustoria: the window cannot be opened: " << reason << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // A scan's large lists (a category's items, the state of a measurement) come and go. Once
    // one was freed, glibc would raise its threshold and carve the next ones from the heap,
    // whose room then stays with the process; at a fixed threshold each is mapped on its own
    // and given back when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // The window, also when started in the background (at login).
    if (argc < 2 || (argc == 2 && std::strcmp(argv[1], "--background") == 0))
        return runWindow(argc, argv);

    // Nothing in the command line shares its loop with a GLib library, and Qt's own loop leaves
    // GLib's start-up work undone (about 1 MB resident). Read once, when the application is
    // made; the commands it runs get the environment as it was.
    const bool noGlibSetByUser = qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (!noGlibSetByUser)
        qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    if (!noGlibSetByUser)
        qunsetenv("QT_NO_GLIB");
    QCoreApplication::setOrganizationName(QStringLiteral("Dustoria"));
    QCoreApplication::setApplicationName(QStringLiteral("Dustoria"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DUSTORIA_VERSION));

    // The command line's composition root: the host's services, made once and handed on.
    const host::LinuxFileSystem files;
    host::LinuxTrash trash;
    const host::LinuxUserSession session;
    const ShellRunner shell(session, std::make_shared<host::LinuxProcessGroups>());
    host::QtSettings settings;
    host::DBusNotifications notifications;
    host::LinuxWallClock clock;
    host::LinuxRunLocks locks;
    host::LinuxInterrupts interrupts;
    host::XdgAutostart loginItems(QLatin1String(PermissionsService::applicationId),
                                  QCoreApplication::applicationFilePath());
    KeepList keepList(settings);
    host::LinuxJournalFiles journals;
    const cli::Services services{{files, trash, Catalogue::hostProfile, &keepList},
                                 session,
                                 shell,
                                 settings,
                                 notifications,
                                 clock,
                                 locks,
                                 interrupts,
                                 loginItems,
                                 journals};
    // From argv rather than QCoreApplication::arguments(), which replaces bytes that do not
    // decode: a path given in them would name another file.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(cli::argumentText(QByteArray(argv[i])));
    return cli::run(arguments, services);
}
