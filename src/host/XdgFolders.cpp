/*
 * Works out each folder from the environment on every call and caches nothing, so a changed
 * variable takes effect at once.
 */
#include "XdgFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace host::xdg {

namespace {

QByteArray absoluteVariable(const char* name, const char* homeDefault)
{
    // A variable set to an empty string fails the '/' test and counts as unset.
    if (const char* value = std::getenv(name); value && value[0] == '/')
        return value;
    return home() + homeDefault;
}

} // namespace

QByteArray home()
{
    if (const char* env = std::getenv("HOME"); env && *env)
        return env;
    // The record belongs to the C library and may be overwritten by later lookups; the returned
    // QByteArray is a copy.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

QByteArray stateHome()
{
    return absoluteVariable("XDG_STATE_HOME", "/.local/state");
}

QByteArray configHome()
{
    return absoluteVariable("XDG_CONFIG_HOME", "/.config");
}

} // namespace host::xdg
