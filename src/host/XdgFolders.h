#pragma once

#include <QByteArray>

// The user's base folders as the XDG base-directory specification finds them, raw bytes and
// unresolved (no link followed, nothing made). A variable counts only when it holds an absolute
// path; otherwise the home-relative default applies.
namespace host::xdg {

// $HOME, else the account's home from the password database, else "/".
QByteArray home();

// $XDG_STATE_HOME, else ~/.local/state.
QByteArray stateHome();

// $XDG_CONFIG_HOME, else ~/.config.
QByteArray configHome();

} // namespace host::xdg
