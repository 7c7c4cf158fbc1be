#pragma once

#include "FileSystem.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

// Ollama keeps each model as a manifest (manifests/<registry>/<namespace>/<model>/<tag>, JSON)
// naming the blobs it is made of (blobs/sha256-<hex>), and models share blobs. A model is
// cleaned as a whole: its manifest with the blobs no other model still names, so no kept model
// ever loses a layer.
namespace OllamaModels {

// The models folder a manifest lies in (the folder holding its manifests/); empty when the
// path does not lie under one.
QByteArray modelsFolderOf(const QByteArray& manifest);

// The folders at any depth below `modelsFolder`/manifests (where the tags' manifests lie),
// links not followed, level by level; folders that are there but cannot be listed go to
// `unreadable`, when given.
QList<QByteArray> manifestFolders(const host::FileSystem& fs, const QByteArray& modelsFolder,
                                  QList<QByteArray>* unreadable = nullptr);

// The manifests under `modelsFolder`/manifests, links not followed, folder by folder.
QList<QByteArray> manifests(const host::FileSystem& fs, const QByteArray& modelsFolder);

// The blob files a manifest names (its config and layers), each once; empty when it cannot be
// read or is not a manifest. Only well-formed digests become paths.
QList<QByteArray> blobsOf(const host::FileSystem& fs, const QByteArray& modelsFolder,
                          const QByteArray& manifest);

// The `blobs` that none of `manifests` names and that are regular files.
QList<QByteArray> unusedBlobs(const host::FileSystem& fs, const QByteArray& modelsFolder,
                              const QList<QByteArray>& blobs, const QList<QByteArray>& manifests);

// Logical size of the regular files among `paths`.
std::int64_t sizeOf(const host::FileSystem& fs, const QList<QByteArray>& paths);

} // namespace OllamaModels
