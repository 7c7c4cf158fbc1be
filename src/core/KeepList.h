#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

namespace host {
class FileSystem;
class Settings;
} // namespace host

// The paths the user never wants offered again: no scan offers a kept path, anything below it
// or anything that holds it (ScanFilter), and a cleanup refuses such an item as "kept". Paths
// are absolute raw bytes in lexical standard form (no links resolved), in the order they were
// added; a kept path that no longer exists stays listed and does no harm.
//
// Stored in the settings under one key: one path a line, percent-encoded as a .trashinfo's
// Path= is (so a newline or an undecodable byte in a name survives exactly).
//
// Edits and reload() happen on the thread that owns the settings; paths() may be read from
// any thread (the scans and cleanups read it on their workers).
class KeepList {
public:
    static inline const QString settingsKey = QStringLiteral("keep/paths");

    // Reads the stored list; `settings` must outlive the list.
    explicit KeepList(host::Settings& settings);
    KeepList(const KeepList&) = delete;
    KeepList& operator=(const KeepList&) = delete;

    QList<QByteArray> paths() const;
    bool contains(const QByteArray& path) const;

    enum class Change { changed, unchanged, notSaved };
    // Adds or removes an absolute path in standard form (see absolute()). `unchanged` when it
    // already was (or was not) kept, or is not absolute; `notSaved` when the settings could not
    // be written (nothing changes then).
    Change add(const QByteArray& path);
    Change remove(const QByteArray& path);

    // Reads the stored list again (another process may have changed it).
    void reload();

    // The stored document and back. decode() ignores empty lines and paths that are not
    // absolute (a hand-edited file), and duplicates.
    static QByteArray encode(const QList<QByteArray>& paths);
    static QList<QByteArray> decode(const QByteArray& document);

    // `path` made absolute from `workingFolder` when relative, then standardized lexically:
    // "." and doubled slashes dropped, ".." takes away the component before it as written (the
    // way the shell's cd does), without asking where a link leads. Empty for an empty path.
    static QByteArray absolute(const host::FileSystem& fs, const QByteArray& path,
                               const QByteArray& workingFolder);

    // The working folder as the user sees it: $PWD when it is absolute and names the same
    // folder as the process's working folder (it keeps the links the user went through), else
    // the process's working folder.
    static QByteArray workingFolder(const host::FileSystem& fs);

    // Whether `path` is `kept`, lies below it or holds it; both standardized and absolute.
    static bool touches(const QByteArray& kept, const QByteArray& path);

private:
    bool save(const QList<QByteArray>& next);

    host::Settings* m_settings;
    mutable QMutex m_mutex;
    QList<QByteArray> m_paths;
};
