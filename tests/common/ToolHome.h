#pragma once

#include "LinuxProcessGroups.h"
#include "LinuxUserSession.h"
#include "ShellRunner.h"
#include "TempHome.h"

#include <QFile>
#include <QMap>

// A temporary home for shell runs: the test shell (/bin/sh unless told) reads this home's
// .profile as a login shell, and fake developer tools live in ~/fakebin. Each fake is also made
// a shell function in .profile, so it wins over any real program of that name that the
// runner's search-path prefix (/usr/local/bin, ...) would otherwise find first: a test never
// reaches a real docker or brew.
class ToolHome : public TempHome {
public:
    explicit ToolHome(const QString& shell = QStringLiteral("/bin/sh"))
        : m_shell(m_session, std::make_shared<host::LinuxProcessGroups>(), shell)
    {
        folder("fakebin");
        writeProfile();
    }

    // Runs commands through the test shell.
    const ShellRunner& shell() const { return m_shell; }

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
        tools.insert(name, true);
        writeProfile();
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
        for (auto it = tools.cbegin(); it != tools.cend(); ++it)
            text += it.key() + "() { \"$HOME/fakebin/" + it.key() + "\" \"$@\"; }\n";
        text += extra;
        QFile f(QFile::decodeName(path(".profile")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write .profile");
        f.write(text);
    }

    QMap<QByteArray, bool> tools;
    QByteArray extra;
    host::LinuxUserSession m_session;
    ShellRunner m_shell;
};
