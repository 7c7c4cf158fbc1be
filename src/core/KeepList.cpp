/*
 * Holds the kept paths in memory as a copy of one settings value and compares paths purely by
 * their bytes. An edit rereads the settings, changes a private copy of the list, stores it and
 * only then makes it the current one. The mutex covers just the in-memory list, so settings calls
 * and encoding run outside it.
 */
#include "KeepList.h"

#include "FileSystem.h"
#include "Settings.h"

#include <QDir>
#include <QFile>

namespace {

// Bytes left as they are in the document besides letters, digits and "-._~": a path reads as
// itself unless it holds something that would break a line or is not plain ASCII.
const QByteArray readable = "/ !$&'()*+,;=:@[]{}#^`";

bool below(const QByteArray& inner, const QByteArray& outer)
{
    // The root already ends in a slash, so the general test below would look for a second one and
    // never match.
    if (outer == "/")
        return inner.startsWith('/') && inner != "/";
    // The byte after the prefix must be a slash: "/home/ab" starts with "/home/a" but does not lie
    // below it. The size test comes first, so that index exists.
    return inner.size() > outer.size() && inner.startsWith(outer) && inner[outer.size()] == '/';
}

} // namespace

KeepList::KeepList(host::Settings& settings) : m_settings(&settings)
{
    reload();
}

QList<QByteArray> KeepList::paths() const
{
    QMutexLocker lock(&m_mutex);
    return m_paths;
}

bool KeepList::contains(const QByteArray& path) const
{
    QMutexLocker lock(&m_mutex);
    return m_paths.contains(path);
}

void KeepList::reload()
{
    // Read and decoded before locking, so readers on other threads wait only for the assignment.
    const QList<QByteArray> stored = decode(m_settings->value(settingsKey).value_or(QByteArray()));
    QMutexLocker lock(&m_mutex);
    m_paths = stored;
}

KeepList::Change KeepList::add(const QByteArray& path)
{
    // What is stored may have changed under another process since this list read it.
    reload();
    QList<QByteArray> next = paths();
    if (path.isEmpty() || !path.startsWith('/') || next.contains(path))
        return Change::unchanged;
    next.append(path);
    return save(next) ? Change::changed : Change::notSaved;
}

KeepList::Change KeepList::remove(const QByteArray& path)
{
    reload();
    QList<QByteArray> next = paths();
    // removeAll() returns how many it removed; zero means there is nothing to write.
    if (!next.removeAll(path))
        return Change::unchanged;
    return save(next) ? Change::changed : Change::notSaved;
}

bool KeepList::save(const QList<QByteArray>& next)
{
    // Storing comes first: if it fails, m_paths still matches what reload() read.
    if (!m_settings->setValue(settingsKey, encode(next)))
        return false;
    QMutexLocker lock(&m_mutex);
    m_paths = next;
    return true;
}

QByteArray KeepList::encode(const QList<QByteArray>& paths)
{
    QByteArray document;
    // The percent sign is not among the readable bytes, so it becomes %25 and a newline %0A. Each
    // remaining newline therefore ends a path.
    for (const QByteArray& path : paths)
        document += path.toPercentEncoding(readable) + '\n';
    return document;
}

QList<QByteArray> KeepList::decode(const QByteArray& document)
{
    QList<QByteArray> paths;
    for (const QByteArray& line : document.split('\n')) {
        const QByteArray path = QByteArray::fromPercentEncoding(line);
        // The empty piece after the final newline fails the slash test, as does a relative path.
        if (path.startsWith('/') && !paths.contains(path))
            paths.append(path);
    }
    return paths;
}

QByteArray KeepList::absolute(const host::FileSystem& fs, const QByteArray& path,
                              const QByteArray& workingFolder)
{
    if (path.isEmpty())
        return {};
    // For example, "../b" from "/home/u/a" becomes "/home/u/b".
    return fs.standardize(path.startsWith('/') ? path : workingFolder + '/' + path);
}

QByteArray KeepList::workingFolder(const host::FileSystem& fs)
{
    const QByteArray physical = QFile::encodeName(QDir::currentPath());
    const QByteArray logical = fs.environmentVariable("PWD");
    if (logical.startsWith('/')) {
        const std::optional<host::FileStatus> there = fs.fileStatus(logical, true);
        const std::optional<host::FileStatus> here = fs.fileStatus(physical, true);
        // PWD is only text and may be stale. Links are followed on both sides and the identities
        // compared, so another spelling of the same folder is accepted and a different folder is
        // not.
        if (there && here && there->kind == host::FileKind::directory && there->id == here->id)
            return fs.standardize(logical);
    }
    return physical;
}

bool KeepList::touches(const QByteArray& kept, const QByteArray& path)
{
    // Both directions count: with "/a/b" kept, "/a" is touched too, since removing it would take
    // "/a/b" along.
    return kept == path || below(path, kept) || below(kept, path);
}
