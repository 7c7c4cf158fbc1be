#pragma once

#include "UserSession.h"

namespace host {

// POSIX implementation: getpwuid_r for the account, isatty for the terminal.
class LinuxUserSession final : public UserSession {
public:
    QByteArray loginShell() const override;
    bool standardInputIsTerminal() const override;
};

} // namespace host
