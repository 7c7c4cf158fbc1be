#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QtQml/qqmlregistration.h>

// How the windows are drawn. Where the only OpenGL there is would be a software rasteriser (no
// graphics device: most virtual machines and containers), Qt Quick's own software renderer
// draws them instead: it starts in less than half the time, redraws only what changed and keeps
// no LLVM or Mesa driver mapped once the window is closed. That renderer draws no
// shader effects, so views make an effect only where `shaderEffects` is true and show a plain
// stand-in otherwise.
class Rendering : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool shaderEffects READ shaderEffects CONSTANT)

public:
    explicit Rendering(QObject* parent = nullptr) : QObject(parent) {}

    // Whether the scene graph of the windows made from now on draws shader effects.
    static bool shaderEffects();

    // Whether to draw in software: never where the user chose a renderer (QT_QUICK_BACKEND,
    // QSG_RHI_BACKEND, QMLSCENE_DEVICE), always where Mesa is told to rasterise in software
    // (LIBGL_ALWAYS_SOFTWARE), else where there is no graphics device.
    static bool prefersSoftware(const QProcessEnvironment& environment, bool graphicsDevice);

    // The window's composition root, before its first window: switches to the software
    // renderer where `prefersSoftware` says so.
    static void choose(const QProcessEnvironment& environment, bool graphicsDevice);
};
