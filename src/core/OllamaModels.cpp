/*
 * Works out which blob files belong to which model manifests, and which would be left without one.
 * The folder walk finds the manifests, each manifest's JSON yields digests, and each digest
 * becomes a path in the blobs folder. Those paths are the common currency: blobs are compared by
 * exact path, so callers must use the same spelling of the models folder throughout. These
 * functions only read the file system and keep no state, so each answer reflects the disk at the
 * time of the call.
 */
#include "OllamaModels.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace OllamaModels {

namespace {

// A manifest is a few kilobytes; anything far larger is not one.
constexpr qint64 manifestLimit = 1 << 20;

// Accepts 1 to 128 digits and lowercase letters, only up to f when hex is set. Slashes and dots
// are excluded, so a digest taken from a manifest cannot lead out of the blobs folder.
bool isWord(QByteArrayView s, bool hex)
{
    return !s.isEmpty() && s.size() <= 128 && std::all_of(s.begin(), s.end(), [hex](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (!hex && c >= 'g' && c <= 'z');
    });
}

// "sha256:<hex>" to the blob's file, spelled as Ollama writes it now (sha256-<hex>) or, where
// only that exists, as it used to (sha256:<hex>).
QByteArray blobPath(const host::FileSystem& fs, const QByteArray& modelsFolder,
                    const QString& digest)
{
    const QByteArray d = digest.toLatin1();
    const qsizetype colon = d.indexOf(':');
    // Needs at least one character before the colon; a digest without a colon gives -1 and is
    // rejected here too.
    if (colon <= 0 || !isWord(QByteArrayView(d).first(colon), false) ||
        !isWord(QByteArrayView(d).sliced(colon + 1), true))
        return {};
    QByteArray dashed = d;
    // Only the separator changes: "sha256:ab12" has its colon at 6 and becomes "sha256-ab12".
    dashed[colon] = '-';
    const QByteArray current = modelsFolder + "/blobs/" + dashed;
    const QByteArray old = modelsFolder + "/blobs/" + d;
    // The older spelling wins only if it alone exists. When neither file is there, the current
    // spelling is returned, so a path does not prove that the blob exists.
    return fs.kind(current, false) == host::FileKind::none &&
                   fs.kind(old, false) != host::FileKind::none
               ? old
               : current;
}

} // namespace

QByteArray modelsFolderOf(const QByteArray& manifest)
{
    // The last match is used, so a parent folder that is also called manifests does not cut the
    // path short: "/m/manifests/x/manifests/r/t" gives "/m/manifests/x".
    const qsizetype at = manifest.lastIndexOf("/manifests/");
    return at <= 0 ? QByteArray() : manifest.left(at);
}

QList<QByteArray> manifestFolders(const host::FileSystem& fs, const QByteArray& modelsFolder,
                                  QList<QByteArray>* unreadable)
{
    QList<QByteArray> found;
    QList<QByteArray> pending{modelsFolder + "/manifests"};
    // registry/namespace/model/tag, with room for deeper registries.
    for (int depth = 0; depth < 8 && !pending.isEmpty(); ++depth) {
        QList<QByteArray> next;
        for (const QByteArray& folder : std::as_const(pending)) {
            std::vector<QByteArray> children;
            if (!fs.list(folder, children)) {
                // A folder that does not exist is no error, so only one that is still seen as a
                // directory is reported, and only once.
                if (unreadable && fs.kind(folder, false) == host::FileKind::directory &&
                    !unreadable->contains(folder))
                    unreadable->append(folder);
                continue;
            }
            for (QByteArray& child : children) {
                if (fs.kind(child, false) == host::FileKind::directory)
                    next.append(std::move(child));
            }
        }
        // Must come before the move below, which empties next.
        found += next;
        pending = std::move(next);
    }
    return found;
}

QList<QByteArray> manifests(const host::FileSystem& fs, const QByteArray& modelsFolder)
{
    QList<QByteArray> found;
    // A stray file directly in manifests/ still keeps the blobs it names.
    QList<QByteArray> folders{modelsFolder + "/manifests"};
    // No list of unreadable folders is passed on, so a folder that cannot be listed simply adds
    // nothing here.
    folders += manifestFolders(fs, modelsFolder);
    for (const QByteArray& folder : std::as_const(folders)) {
        std::vector<QByteArray> children;
        if (!fs.list(folder, children))
            continue;
        for (QByteArray& child : children) {
            if (fs.kind(child, false) == host::FileKind::regular)
                found.append(std::move(child));
        }
    }
    return found;
}

QList<QByteArray> blobsOf(const host::FileSystem& fs, const QByteArray& modelsFolder,
                          const QByteArray& manifest)
{
    const std::optional<QByteArray> text = fs.readSmallFile(manifest, manifestLimit);
    if (!text)
        return {};
    // Text that is not a JSON object gives an empty object, and from there no digests and no
    // blobs.
    const QJsonObject root = QJsonDocument::fromJson(*text).object();
    QStringList digests;
    // A missing or non-text digest becomes an empty string here and in the layers, which
    // blobPath() turns into an empty path that is skipped below.
    if (const QJsonValue config = root.value(QLatin1String("config")); config.isObject())
        digests.append(config.toObject().value(QLatin1String("digest")).toString());
    for (const QJsonValue layer : root.value(QLatin1String("layers")).toArray())
        digests.append(layer.toObject().value(QLatin1String("digest")).toString());
    QList<QByteArray> blobs;
    for (const QString& digest : std::as_const(digests)) {
        const QByteArray path = blobPath(fs, modelsFolder, digest);
        if (!path.isEmpty() && !blobs.contains(path))
            blobs.append(path);
    }
    return blobs;
}

QList<QByteArray> unusedBlobs(const host::FileSystem& fs, const QByteArray& modelsFolder,
                              const QList<QByteArray>& blobs, const QList<QByteArray>& manifests)
{
    // All names are gathered before any blob is judged, because a blob shared by two manifests is
    // in use as long as either is in the list. To learn what removing a model would free, pass the
    // manifests that remain.
    QSet<QByteArray> used;
    for (const QByteArray& manifest : manifests) {
        for (const QByteArray& blob : blobsOf(fs, modelsFolder, manifest))
            used.insert(blob);
    }
    QList<QByteArray> unused;
    for (const QByteArray& blob : blobs) {
        // The kind test drops blobs that are already gone, as well as links and folders.
        if (!used.contains(blob) && fs.kind(blob, false) == host::FileKind::regular)
            unused.append(blob);
    }
    return unused;
}

std::int64_t sizeOf(const host::FileSystem& fs, const QList<QByteArray>& paths)
{
    std::int64_t total = 0;
    for (const QByteArray& path : paths) {
        // Links are not followed and missing paths add nothing. A path listed twice is counted
        // twice, so pass each one once.
        if (const std::optional<host::FileStatus> st = fs.fileStatus(path, false);
            st && st->kind == host::FileKind::regular)
            total += st->size;
    }
    return total;
}

} // namespace OllamaModels
