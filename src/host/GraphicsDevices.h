#pragma once

#include <QString>

namespace host {

// Whether this user can reach a graphics device under `devRoot` (/dev): a DRM node
// (dri/renderD*, dri/card*) or NVIDIA's control node, readable and writable. Without one,
// Mesa's OpenGL is a software rasteriser. Nothing is opened: opening a node can wake a
// sleeping discrete GPU.
bool hasGraphicsDevice(const QString& devRoot = QStringLiteral("/dev"));

} // namespace host
