#pragma once

#include "DBusNotifications.h"
#include "DevToolsStore.h"
#include "LinuxUserSession.h"
#include "QtSettings.h"
#include "RunLock.h"
#include "ScheduleStore.h"
#include "ShellRunner.h"
#include "WallClockTimer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// Fixtures for the schedule and developer tools screens (`import Dustoria.Test`), used next to
// a TestHome, whose temporary HOME they write into:
//
//     ScreenFixtures { id: fixtures }
//     fixtures.installTools({ docker: "echo hi" })  // ~/fakebin/docker, and nothing else
//     fixtures.scheduleStoreWith(configJson, lastRunJson)   // a store over stored documents
//
// While one exists, shell runs take the environment of a test login shell: /bin/sh reading the
// home's .profile, whose search path is ~/fakebin and the system folders only. The runner puts no
// folder of the machine's (/usr/local/bin may hold a real docker) ahead of it, so a test sees
// exactly the stand-ins it installed.
class ScreenFixtures : public QObject {
    Q_OBJECT
    // Runs the tools through the fixtures' test login shell.
    Q_PROPERTY(ToolShell* toolShell READ toolShell CONSTANT)

public:
    explicit ScreenFixtures(QObject* parent = nullptr);
    ~ScreenFixtures() override;

    ToolShell* toolShell() { return &m_toolShell; }

    // Makes the current home's stand-ins exactly these: ~/fakebin/<name> running the script
    // under /bin/sh, for each name of the map.
    Q_INVOKABLE void installTools(const QVariantMap& scripts);
    // Creates (empty) or reads a file of the home; a missing file reads as null.
    Q_INVOKABLE void touch(const QString& relative);
    Q_INVOKABLE QString read(const QString& relative) const;

    // Stores the documents under the schedule's settings keys (an empty text leaves a key
    // unset) and returns a new ScheduleStore that loaded them. The store lives until the next
    // call or the fixture's end.
    Q_INVOKABLE ScheduleStore* scheduleStoreWith(const QString& configJson,
                                                 const QString& lastRunJson);
    // A run document dated `secondsAgo` before now.
    Q_INVOKABLE static QString runDocument(double secondsAgo, double freedBytes,
                                           double deletedCount, double errorCount);
    // The same with what was moved to the Trash and what was deleted for good told apart.
    Q_INVOKABLE static QString splitRunDocument(double secondsAgo, double movedBytes,
                                                double movedCount, double erasedBytes,
                                                double erasedCount, double errorCount);

private:
    QString home() const;

    QTemporaryDir m_shellDir;
    host::LinuxUserSession m_session;
    ShellRunner m_shell;
    ToolShell m_toolShell;
    std::unique_ptr<host::QtSettings> m_settings;
    host::DBusNotifications m_notifications;
    host::LinuxWallClock m_clock;
    host::LinuxRunLocks m_locks;
    QPointer<ScheduleStore> m_scheduleStore;
};
