#pragma once

#include <QByteArray>

// Facts about the signed-in user's account and the terminal the process was started from.
namespace host {

class UserSession {
public:
    virtual ~UserSession() = default;

    // The login shell recorded for the current user in the password database, as a path;
    // empty when the account has none (or cannot be looked up). Asked anew on every call.
    virtual QByteArray loginShell() const = 0;

    // True when the standard input is a terminal someone can answer a question on.
    virtual bool standardInputIsTerminal() const = 0;
};

} // namespace host
