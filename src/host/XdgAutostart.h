#pragma once

#include "LoginItems.h"

#include <QByteArray>
#include <QString>

namespace host {

// Start at login as an XDG autostart entry, $XDG_CONFIG_HOME/autostart/<id>.desktop
// (~/.config when the variable is unset or not an absolute path), that starts the executable
// with --background.
class XdgAutostart final : public LoginItems {
public:
    // `executable`: the absolute path of the program to start.
    XdgAutostart(const QString& applicationId, const QString& executable);

    bool startsAtLogin() const override;
    QString setStartsAtLogin(bool on) override;
    QString location() const override;

    QByteArray entryPath() const;

    // Whether the text of an entry starts the program: a [Desktop Entry] group with a command,
    // neither Hidden=true nor X-GNOME-Autostart-enabled=false.
    static bool enabledIn(const QByteArray& entry);
    // The entry written for `executable`.
    static QByteArray entryText(const QString& applicationId, const QString& executable);
    // One argument of an Exec line, quoted and escaped as the Desktop Entry specification
    // asks (then escaped again as a string value).
    static QString execArgument(const QString& argument);

private:
    QString m_id;
    QString m_executable;
};

} // namespace host
