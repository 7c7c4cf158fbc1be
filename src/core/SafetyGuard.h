#pragma once

#include <QByteArray>
#include <QList>

// Decides whether a file or folder may be offered for cleaning and moved to the Trash. The
// scanner leaves out whatever it refuses, and the cleanup asks again just before each move.
// Pure: reads only the path and the current home directory, asked anew on every call.
namespace SafetyGuard {

// True when the location may be cleaned. The path is judged in its standardized form (no "."
// or ".." components, no trailing slash, links unresolved); comparisons are byte-exact and
// case-sensitive.
bool isSafe(const QByteArray& path);

// Absolute paths of the user's work directories (eight in Documents, then eight on the
// Desktop), built from the current home on every call. These and everything below them are
// refused.
QList<QByteArray> workPaths();

} // namespace SafetyGuard
