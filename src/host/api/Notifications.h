#pragma once

#include <QString>

namespace host {

// User notifications ("toasts") of the desktop.
class Notifications {
public:
    virtual ~Notifications() = default;

    // Shows a notification with the default sound. `subtitle` may be empty. Returns at once;
    // a desktop without a notification service drops it silently.
    virtual void post(const QString& title, const QString& body, const QString& subtitle) = 0;
    // Waits up to `timeoutMs` for posted notifications to reach the service; a short-lived
    // process calls it before it exits.
    virtual void flush(int timeoutMs) { Q_UNUSED(timeoutMs); }
};

} // namespace host
