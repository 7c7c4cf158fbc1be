/*
 * Keeps a copy of the desktop's autostart state and announces changes to it. Both the switch and
 * the refresh read the state back from the login items, so a write is never assumed to have
 * worked.
 */
#include "StartAtLogin.h"

#include "LoginItems.h"

StartAtLogin::StartAtLogin(host::LoginItems& items, QObject* parent)
    : QObject(parent), m_items(&items), m_enabled(items.startsAtLogin())
{
}

bool StartAtLogin::setEnabled(bool on)
{
    const QString error = m_items->setStartsAtLogin(on);
    const bool enabled = m_items->startsAtLogin();
    const bool took = error.isEmpty() && enabled == on;
    // A write that reports no error but reads back unchanged still gets a text, so a false result
    // never comes with an empty error.
    const QString shown =
        took || !error.isEmpty()
            ? error
            : QStringLiteral("The autostart entry %1 did not change.").arg(m_items->location());
    if (enabled != m_enabled || shown != m_error) {
        m_enabled = enabled;
        m_error = shown;
        emit changed();
    }
    return took;
}

void StartAtLogin::refresh()
{
    // An error left by setEnabled() stays as it is here.
    const bool enabled = m_items->startsAtLogin();
    if (enabled != m_enabled) {
        m_enabled = enabled;
        emit changed();
    }
}

QString StartAtLogin::scheduleNeedsItText()
{
    return QStringLiteral("The schedule runs only while Dustoria runs.");
}
