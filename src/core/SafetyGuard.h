#pragma once

#include "FileSystem.h"

#include <QByteArray>
#include <QList>

#include <optional>

// Decides whether a file or folder may be offered for cleaning and moved to the Trash. The
// scanner leaves out whatever it refuses, and the cleanup asks again just before each move.
// Reads only the path, the current home directory and the links on the way to the path, anew
// on every call.
namespace SafetyGuard {

// True when the location may be cleaned. The path is judged in its standardized form (no "."
// or ".." components, no trailing slash, links unresolved) and, where its parent folder
// exists, at its real location (the links of the parent resolved): an item reached through a
// linked folder is judged where it really lies. Comparisons are byte-exact and case-sensitive.
//
// Refused: "/", the home and every folder above it; system locations (except strictly below a
// home that itself lies below one, such as /var/home/USER); the work folders and the secret
// folders (.ssh, .gnupg, .aws, .password-store, keyrings), themselves, below and above them;
// paths with version-control data, environment files, keys, keychains or dependency folders.
// What lies inside a folder is checked by the measuring walk with protectedNames().
bool isSafe(const host::FileSystem& fs, const QByteArray& path);

// isSafe for the children of one folder, with what they all share (the home, where the folder
// really lies) resolved once, when the judge is made: a folder can list a hundred thousand
// children. A path whose standardized parent is not the folder is judged by isSafe.
class ChildJudge {
public:
    ChildJudge(const host::FileSystem& fs, const QByteArray& folder);
    bool isSafe(const QByteArray& child) const;

    // One spelling of the home with the folders the rules name in it.
    struct HomePlaces {
        QByteArray home;
        QList<QByteArray> work;
        QList<QByteArray> secret;
    };

private:
    const host::FileSystem& m_fs;
    QByteArray m_folder;
    QByteArray m_realFolder; // empty when it does not exist
    HomePlaces m_home;
    HomePlaces m_realHome;
};

// Absolute paths of the user's work directories (eight in Documents, then eight on the
// Desktop), built from the current home on every call. These, everything below them and
// every folder that holds one are refused.
QList<QByteArray> workPaths(const host::FileSystem& fs);

// Names that, met anywhere inside an item, make the whole item refused: version-control data,
// dependency folders, secret folders, environment files, keys.
const host::NameSet& protectedNames();

// Whether every child of a folder may be offered as an item of a category: not when the
// folder (as written, or where its links lead) is "/", the home or a folder above it, or is
// or holds one of the user's personal folders or a work folder. `own` is the
// personal folder the category is meant to clean (Downloads for old downloads), which the
// folder may be. The places are read once, when the judge is made.
class RootJudge {
public:
    explicit RootJudge(const host::FileSystem& fs,
                       std::optional<host::PersonalFolder> own = std::nullopt);
    bool isSafe(const QByteArray& folder) const;

private:
    const host::FileSystem& m_fs;
    QList<QByteArray> m_guarded;
};

inline bool isSafeRoot(const host::FileSystem& fs, const QByteArray& folder,
                       std::optional<host::PersonalFolder> own = std::nullopt)
{
    return RootJudge(fs, own).isSafe(folder);
}

} // namespace SafetyGuard
