#pragma once

#include <QByteArray>
#include <QString>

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
    // Refuses anything for which isInTrash() is false.
    virtual TrashOutcome erase(const QByteArray& path) = 0;
};

// The process-wide Trash. Tests may install their own; nullptr restores the host's.
Trash& trash();
void setTrash(Trash* replacement);

} // namespace host
