#pragma once

#include "FileSystem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The desktop's Trash. Paths are raw bytes; reasons are short, readable texts meant to be shown
// after the item's name ("Permission denied", "No such file or directory", ...).
namespace host {

struct TrashOutcome {
    bool ok = false;
    // Why the item was left where it was; empty on success.
    QString reason;
    // Where the item now lies (inside a trash can's files/ folder); empty unless moved.
    QByteArray location;

    static TrashOutcome moved(const QByteArray& location) { return {true, {}, location}; }
    static TrashOutcome erased() { return {true, {}, {}}; }
    static TrashOutcome failed(const QString& reason) { return {false, reason, {}}; }
};

// What the .trashinfo file of one entry of a trash can says.
struct TrashInfo {
    // Where the entry came from, as raw bytes (Path= percent-decoded), always absolute.
    QByteArray originalPath;
    // When it was trashed, in local time (the file carries no zone).
    QDateTime deletionDate;

    friend bool operator==(const TrashInfo&, const TrashInfo&) = default;
};

// What putting one entry of a trash can back where it came from did.
struct PutBackOutcome {
    enum class Kind {
        putBack,     // it is back at its original path; its .trashinfo is gone
        alreadyBack, // someone put it back already: its original path holds that very entry
        notInTrash,  // it is gone from the Trash (emptied, or taken out elsewhere)
        changed,     // the name now belongs to another entry or another record; left alone
        placeTaken,  // something else lies at the original path; it stays in the Trash
        failed,      // it stays in the Trash for `reason`
    };
    Kind kind = Kind::failed;
    // Why it stayed in the Trash (failed, and the folder at fault otherwise); may be empty.
    QString reason;
};

// What erasing for good one entry that a cleanup moved into a trash can did.
struct EraseMovedOutcome {
    enum class Kind {
        erased,     // gone for good, with its .trashinfo
        notInTrash, // no longer in the Trash (emptied, put back, or taken out elsewhere)
        changed,    // the name now belongs to another entry or another record; left alone
        failed,     // it stays in the Trash (a mount point met inside: what lies around it went)
    };
    Kind kind = Kind::failed;
    QString reason;
};

class Trash {
public:
    virtual ~Trash() = default;

    // Moves the entry at `path` (a link is moved as the link) into the trash can of its own file
    // system, so that the desktop's file manager can restore it. Never copies; on failure the
    // entry stays where it was.
    virtual TrashOutcome moveToTrash(const QByteArray& path) = 0;

    // True when `path` lies directly in a trash can's files/ folder (the home trash or a trash
    // can at the top of a mounted file system).
    virtual bool isInTrash(const QByteArray& path) const = 0;

    // Removes an entry that lies in a trash can for good, together with its .trashinfo file.
    // Refuses anything for which isInTrash() is false; otherwise as eraseIn().
    virtual TrashOutcome erase(const QByteArray& path) = 0;

    // Removes `path`, an entry directly inside `folder`, for good. `folder` holds deleted items:
    // the files/ folder of a trash can (the entry's .trashinfo goes too) or another folder the
    // caller treats as a trash (~/.Trash). Refuses, with a readable reason, when the entry is
    // not directly in `folder`, when `folder` (or, for a can, the can or its info/) is a link,
    // not a folder or not the user's, and when the entry is a mount point. Never follows a link
    // and never enters another file system: a mount point met inside the entry is left with
    // what lies on the way to it, and the reason names it.
    virtual TrashOutcome eraseIn(const QByteArray& folder, const QByteArray& path) = 0;

    // Tidies the can whose files/ folder is `filesFolder`: removes each .trashinfo in its info/
    // whose entry in files/ is gone and that is old enough not to belong to a move under way.
    // Touches nothing outside info/. Returns how many were removed.
    virtual int removeOrphanedInfo(const QByteArray& filesFolder) = 0;

    // What the .trashinfo file of an entry that lies in a trash can (isInTrash) says; nullopt
    // when there is none, it is not a regular file or it is malformed.
    virtual std::optional<TrashInfo> trashInfo(const QByteArray& path) const
    {
        Q_UNUSED(path);
        return std::nullopt;
    }

    // Moves the entry at `location` (in a trash can's files/ folder) back to
    // `expected.originalPath` and removes its .trashinfo, only while that .trashinfo still says
    // `expected` (Path= and DeletionDate) and the entry is still `id`: names in the Trash are
    // reused. Never replaces anything at the original path and never follows a link on the way to
    // it (each folder is opened from "/" without following one); missing folders are made only
    // below `home` (0700).
    virtual PutBackOutcome putBack(const QByteArray& location, const TrashInfo& expected,
                                   const FileId& id, const QByteArray& home)
    {
        Q_UNUSED(location);
        Q_UNUSED(expected);
        Q_UNUSED(id);
        Q_UNUSED(home);
        return {PutBackOutcome::Kind::failed, QStringLiteral("Not supported")};
    }

    // Removes for good the entry at `location` (in a trash can's files/ folder) and its
    // .trashinfo, only while that .trashinfo still says `expected` (Path= and DeletionDate) and
    // the entry is still `id`, as putBack() checks. Removes as eraseIn() does: never follows a
    // link, never enters another file system.
    virtual EraseMovedOutcome eraseMoved(const QByteArray& location, const TrashInfo& expected,
                                         const FileId& id)
    {
        Q_UNUSED(location);
        Q_UNUSED(expected);
        Q_UNUSED(id);
        return {EraseMovedOutcome::Kind::failed, QStringLiteral("Not supported")};
    }

    // The home trash can ($XDG_DATA_HOME/Trash), whether it exists or not.
    virtual QByteArray homeCan() const = 0;

    // The trash cans the desktop uses for items on the file system whose top folder is `topdir`
    // ($topdir/.Trash/$uid, then $topdir/.Trash-$uid), whether they exist or not.
    virtual QList<QByteArray> deviceCans(const QByteArray& topdir) const = 0;
};

} // namespace host
