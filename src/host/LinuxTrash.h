#pragma once

#include "Trash.h"

namespace host {

// The freedesktop.org Trash: the home trash at $XDG_DATA_HOME/Trash for items on the home trash's
// file system, and a trash can at the top of every other mounted file system ($topdir/.Trash/$uid
// when an administrator prepared $topdir/.Trash, else $topdir/.Trash-$uid). Items are renamed,
// never copied, and each gets its .trashinfo before it moves.
class LinuxTrash final : public Trash {
public:
    TrashOutcome moveToTrash(const QByteArray& path) override;
    bool isInTrash(const QByteArray& path) const override;
    TrashOutcome erase(const QByteArray& path) override;

    // $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when the variable is unset or relative;
    // read from the environment on every call.
    static QByteArray homeTrashPath();
};

} // namespace host
