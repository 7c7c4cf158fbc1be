#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes one folder of a temporary home unreadable to the test for the fixture's lifetime, the
// way a command run with sudo leaves it: root-owned, mode 0700. Root reads everything, so a test
// run as root hands the home to "nobody" and acts as nobody (effective ids only, so they can be
// taken back), or, for a program the test starts, has it started as nobody (`asUser`).
// Declare it after the home, so the home is removed as root again.
class Unreadable {
public:
    // Who is kept out: the test itself, or only the programs it starts through asUser().
    enum class Who { test, programs };

    Unreadable(const QByteArray& home, const QByteArray& folder, Who who = Who::test)
        : m_folder(folder)
    {
        if (::geteuid() != 0) {
            if (::chmod(folder.constData(), 0) != 0)
                qFatal("cannot chmod %s", folder.constData());
            return;
        }
        m_asNobody = true;
        giveAway(home);
        if (::lchown(folder.constData(), 0, 0) != 0 || ::chmod(folder.constData(), 0700) != 0)
            qFatal("cannot take back %s", folder.constData());
        if (who == Who::programs) {
            m_prefix = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                        QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                        QStringLiteral("--")};
            m_asNobody = false;
            return;
        }
        if (::setegid(nobody) != 0 || ::seteuid(nobody) != 0)
            qFatal("cannot act as nobody");
    }
    ~Unreadable()
    {
        if (!m_prefix.isEmpty())
            return;
        if (!m_asNobody) {
            ::chmod(m_folder.constData(), 0755);
            return;
        }
        if (::seteuid(0) != 0 || ::setegid(0) != 0)
            qFatal("cannot act as root again");
    }
    Unreadable(const Unreadable&) = delete;
    Unreadable& operator=(const Unreadable&) = delete;

    // The command line that starts a program as the user kept out (empty: as the test).
    QStringList asUser(const QString& program, const QStringList& args) const
    {
        return m_prefix + QStringList{program} + args;
    }

    // Lets the test reach the folder again, as `sudo chown` would.
    void giveBack()
    {
        if (!m_prefix.isEmpty()) {
            ::lchown(m_folder.constData(), nobody, nobody);
            return;
        }
        if (!m_asNobody) {
            ::chmod(m_folder.constData(), 0755);
            return;
        }
        ::seteuid(0);
        ::lchown(m_folder.constData(), nobody, nobody);
        ::seteuid(nobody);
    }

private:
    static constexpr uid_t nobody = 65534;

    static void giveAway(const QByteArray& home)
    {
        ::nftw(
            home.constData(),
            [](const char* path, const struct stat*, int, FTW*) {
                ::lchown(path, nobody, nobody);
                return 0;
            },
            16, FTW_PHYS);
    }

    QByteArray m_folder;
    bool m_asNobody = false;
    QStringList m_prefix;
};
