/*
 * Builds an Ollama store from real files under a TempHome: manifests are JSON naming blobs by
 * digest, and blobs are filler files. Both sides derive the digest from one fill character, so
 * passing the same character links them. Neither creates the other, so a test can leave a blob
 * unreferenced or a manifest's blob absent.
 */
#pragma once

#include "TempHome.h"

#include <QByteArray>
#include <QList>

// An Ollama models folder in a test home: blobs by digest and manifests naming them.
struct OllamaModelsFixture {
    TempHome& home;
    QByteArray folder = ".ollama/models";

    static QByteArray digest(char fill) { return "sha256:" + QByteArray(64, fill); }

    // blobs/sha256-<fill × 64> with `size` bytes.
    QByteArray blob(char fill, qint64 size)
    {
        return home.file(folder + "/blobs/sha256-" + QByteArray(64, fill), size);
    }

    // manifests/registry.ollama.ai/library/<model>/<tag> with a config and layers.
    QByteArray model(const QByteArray& model, const QByteArray& tag, char config,
                     const QList<char>& layers)
    {
        // The sizes written here stay 10, whatever size blob() was given.
        QByteArray json = R"({"schemaVersion":2,"config":{"digest":")" + digest(config) +
                          R"(","size":10},"layers":[)";
        for (qsizetype i = 0; i < layers.size(); ++i)
            json += (i ? "," : "") + QByteArray(R"({"digest":")") + digest(layers[i]) +
                    R"(","size":10})";
        json += "]}";
        return text(folder + "/manifests/registry.ollama.ai/library/" + model + '/' + tag, json);
    }

    QByteArray text(const QByteArray& relative, const QByteArray& content)
    {
        // Creates the parent folders and an empty file, which the open below then fills.
        const QByteArray path = home.file(relative, 0);
        QFile file(QFile::decodeName(path));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", path.constData());
        return path;
    }
};
