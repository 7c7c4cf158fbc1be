#pragma once

#include "Trash.h"

#include <cstdint>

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
    TrashOutcome eraseIn(const QByteArray& folder, const QByteArray& path) override;
    int removeOrphanedInfo(const QByteArray& filesFolder) override;
    std::optional<TrashInfo> trashInfo(const QByteArray& path) const override;
    PutBackOutcome putBack(const QByteArray& location, const TrashInfo& expected, const FileId& id,
                           const QByteArray& home) override;
    EraseMovedOutcome eraseMoved(const QByteArray& location, const TrashInfo& expected,
                                 const FileId& id) override;
    QByteArray homeCan() const override { return homeTrashPath(); }
    QList<QByteArray> deviceCans(const QByteArray& topdir) const override;

    // How old an info file without its entry must be before it is taken for an orphan: another
    // program moving an item in writes the info first and renames the item after it.
    static constexpr std::int64_t orphanAgeSeconds = 3600;

    // $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when the variable is unset or relative;
    // read from the environment on every call.
    static QByteArray homeTrashPath();
};

} // namespace host
