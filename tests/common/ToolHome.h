#pragma once

#include "LinuxProcessGroups.h"
#include "LinuxUserSession.h"
#include "ShellRunner.h"
#include "TempHome.h"

#include <QFile>

// A temporary home for shell runs: the test login shell (/bin/sh unless told) reads this home's
// .profile, and fake developer tools live in ~/fakebin. The runner puts ~/fakebin ahead of the
// package-manager folders (/usr/local/bin, ...) on the search path, so a fake wins over any real
// program of that name: a test never reaches a real docker or brew.
class ToolHome : public TempHome {
public:
    explicit ToolHome(const QString& shell = QStringLiteral("/bin/sh"))
        : m_shell(m_session, std::make_shared<host::LinuxProcessGroups>(), shell)
    {
        folder("fakebin");
        m_shell.setSearchPathPrefix(QStringList{QFile::decodeName(path("fakebin"))} +
                                    ShellRunner::searchPathPrefix());
        writeProfile();
    }

    // Runs commands with the test login shell's environment.
    const ShellRunner& shell() const { return m_shell; }
    ShellRunner& shell() { return m_shell; }

    // Installs ~/fakebin/<name> running `script` under /bin/sh.
    void tool(const QByteArray& name, const QByteArray& script)
    {
        const QByteArray p = path("fakebin/" + name);
        QFile f(QFile::decodeName(p));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", p.constData());
        f.write("#!/bin/sh\n" + script + '\n');
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                         QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    }

    // Extra lines for the end of .profile.
    void profileLines(const QByteArray& lines)
    {
        extra += lines;
        writeProfile();
    }

private:
    void writeProfile()
    {
        QByteArray text = "PATH=\"$HOME/fakebin:$PATH\"; export PATH\n";
        text += extra;
        QFile f(QFile::decodeName(path(".profile")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write .profile");
        f.write(text);
    }

    QByteArray extra;
    host::LinuxUserSession m_session;
    ShellRunner m_shell;
};
