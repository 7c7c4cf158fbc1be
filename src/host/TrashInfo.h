#pragma once

#include "Trash.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

// Reads the .trashinfo file that describes one entry of a freedesktop.org trash can.
namespace host {

// Parses the bytes of a .trashinfo file. `base` is the folder a relative Path= is resolved
// against: the top folder of the file system for a per-device can ($topdir/.Trash-$uid), the
// folder that holds the home trash for the home trash. With an empty `base` only absolute paths
// are accepted.
//
// nullopt for anything malformed: no [Trash Info] group; Path= or DeletionDate= missing, empty
// or given twice in the group (two values would leave the origin to a guess); a path that holds
// a NUL byte or a "." or ".." component once decoded; a date not of the form
// YYYY-MM-DDThh:mm:ss or not on the calendar. Keys of other groups, comments and blank lines are
// ignored; a "\r" before a line break is dropped. A '%' not followed by two hex digits is kept
// as it is (some writers do not encode the path).
std::optional<TrashInfo> parseTrashInfo(const QByteArray& bytes, const QByteArray& base = {});

} // namespace host
