#pragma once

#include <QObject>
#include <QString>

namespace host {
class LoginItems;
}

// The "Start at login" switch: what the desktop will do at the next login, read again on
// request, and the last change that failed.
class StartAtLogin : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    // Why the last change did not take ("" once one did).
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    // `items` is not owned; it outlives this object.
    explicit StartAtLogin(host::LoginItems& items, QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    const QString& error() const { return m_error; }

    // Writes the change, then shows what is really there. False when it did not take.
    Q_INVOKABLE bool setEnabled(bool on);
    // Reads again (the user may have changed it in the desktop's settings meanwhile).
    Q_INVOKABLE void refresh();

    // Said where a schedule is on while Dustoria does not start at login.
    static QString scheduleNeedsItText();

signals:
    void changed();

private:
    host::LoginItems* m_items;
    bool m_enabled = false;
    QString m_error;
};
