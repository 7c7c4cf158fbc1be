#pragma once

#include <QString>

namespace host {

// Whether the desktop starts Dustoria, in the background, when the user logs in.
class LoginItems {
public:
    virtual ~LoginItems() = default;

    // On only when the desktop would start it: an entry that the user switched off elsewhere
    // (in the desktop's startup settings) reads as off.
    virtual bool startsAtLogin() const = 0;
    // Turns it on (writing an enabled entry, whatever was there) or off. Returns an empty
    // string, or what went wrong in a sentence for the user.
    virtual QString setStartsAtLogin(bool on) = 0;
    // Where the setting lives, for messages.
    virtual QString location() const = 0;
};

} // namespace host
