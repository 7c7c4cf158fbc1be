/*
 * Switches start at login on and off by writing or deleting one .desktop file, which is the only
 * record of the setting: startsAtLogin() reads it again on every call, so changes made by other
 * programs are seen. entryPath() gives all the methods the same file, entryText() composes what is
 * written, and enabledIn() judges what is found there.
 */
#include "XdgAutostart.h"

#include "XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// A string value of a desktop entry: backslash and control characters escaped.
QString escapedString(const QString& value)
{
    QString out;
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

bool isTrue(const QByteArray& value)
{
    return value == "true" || value == "1";
}

bool isFalse(const QByteArray& value)
{
    return value == "false" || value == "0";
}

} // namespace

XdgAutostart::XdgAutostart(const QString& applicationId, const QString& executable)
    : m_id(applicationId), m_executable(executable)
{
}

QByteArray XdgAutostart::entryPath() const
{
    return xdg::configHome() + "/autostart/" + QFile::encodeName(m_id) + ".desktop";
}

QString XdgAutostart::location() const
{
    return QFile::decodeName(entryPath());
}

bool XdgAutostart::enabledIn(const QByteArray& entry)
{
    bool inMainGroup = false;
    bool sawGroup = false;
    bool hasCommand = false;
    bool off = false;
    // One pass in which the last Exec line decides whether there is a command, while a single
    // switch-off key is enough to set `off`, which later lines cannot clear.
    for (const QByteArray& raw : entry.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // The main group comes first; anything before it makes the file no entry.
            inMainGroup = line == "[Desktop Entry]";
            if (!sawGroup && !inMainGroup)
                return false;
            sawGroup = true;
            continue;
        }
        if (!sawGroup)
            return false;
        if (!inMainGroup)
            continue;
        const qsizetype eq = line.indexOf('=');
        // Inside the main group a line without '=' or with nothing before it spoils the whole
        // entry; other groups were skipped above and are not checked.
        if (eq <= 0)
            return false;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        if (key == "Exec")
            hasCommand = !value.isEmpty();
        else if (key == "Hidden" && isTrue(value))
            off = true;
        else if (key == "X-GNOME-Autostart-enabled" && isFalse(value))
            off = true;
    }
    return sawGroup && hasCommand && !off;
}

// Works in layers whose order matters: quoting for the command line, then doubling of percent
// signs, then string escaping of the result. For /opt/a$b the first gives "/opt/a\$b" with its
// quotes, and the last doubles the backslash, giving "/opt/a\\$b". A reader undoes them in
// reverse.
QString XdgAutostart::execArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs quotes, or it would vanish from the command line.
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString arg;
    if (quote) {
        arg = u'"';
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                arg += u'\\';
            arg += c;
        }
        arg += u'"';
    } else {
        arg = argument;
    }
    // A literal percent sign is doubled: the rest are field codes.
    arg.replace(u'%', QStringLiteral("%%"));
    return escapedString(arg);
}

QByteArray XdgAutostart::entryText(const QString& applicationId, const QString& executable)
{
    // The three values go in through one arg() call, which does not search inserted text for place
    // markers, so a "%1" in the executable's path stays put. TryExec holds a plain path and gets
    // string escaping only; Exec is a command line and needs the quoting too.
    const QString text =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Dustoria\n"
                       "Comment=Runs the scheduled disk cleanup in the background\n"
                       "Icon=%1\n"
                       "TryExec=%2\n"
                       "Exec=%3 --background\n"
                       "Terminal=false\n"
                       "NoDisplay=true\n"
                       "X-GNOME-Autostart-enabled=true\n")
            .arg(applicationId, escapedString(executable), execArgument(executable));
    return text.toUtf8();
}

bool XdgAutostart::startsAtLogin() const
{
    QFile file(QFile::decodeName(entryPath()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An entry is a few hundred bytes; anything far larger is not one.
    return enabledIn(file.read(64 * 1024));
}

// Returns an empty string on success, else a readable reason. Switching on rewrites an entry that
// is already there, which also brings in a changed executable path.
QString XdgAutostart::setStartsAtLogin(bool on)
{
    const QByteArray path = entryPath();
    const QString shown = QFile::decodeName(path);
    const auto failed = [&shown](const QString& what, const QString& why) {
        return QStringLiteral("Cannot %1 the autostart entry %2: %3").arg(what, shown, why);
    };

    // The link itself goes, never what it points to (a link planted as the entry could
    // point anywhere).
    struct stat st {};
    // lstat() describes a link itself, so a dangling link still counts as present and can be
    // removed.
    const bool present = ::lstat(path.constData(), &st) == 0;
    if (!on) {
        if (present && ::unlink(path.constData()) != 0)
            return failed(QStringLiteral("remove"), QString::fromLocal8Bit(std::strerror(errno)));
        // With no entry there, switching off has nothing to do and succeeds.
        return {};
    }

    const QByteArray folder = path.left(path.lastIndexOf('/'));
    if (!QDir().mkpath(QFile::decodeName(folder)))
        return failed(
            QStringLiteral("write"),
            QStringLiteral("the folder %1 cannot be made").arg(QFile::decodeName(folder)));
    // QSaveFile writes through a link to its target, so the link has to go before the file is
    // opened. A regular file is left in place until commit() replaces it.
    if (present && S_ISLNK(st.st_mode) && ::unlink(path.constData()) != 0)
        return failed(QStringLiteral("write"), QString::fromLocal8Bit(std::strerror(errno)));

    QSaveFile file(shown);
    if (!file.open(QIODevice::WriteOnly))
        return failed(QStringLiteral("write"), file.errorString());
    // The result of write() need not be tested here: QSaveFile remembers a failed write, and
    // commit() then fails and leaves the earlier entry untouched.
    file.write(entryText(m_id, m_executable));
    if (!file.commit())
        return failed(QStringLiteral("write"), file.errorString());
    return {};
}

} // namespace host
