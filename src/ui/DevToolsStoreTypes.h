#pragma once

// Built only when the app layer has DevToolsStore (see CMakeLists.txt). Each screen creates
// its own store.

#include "DevToolsStore.h"

#include <QObject>
#include <QtQml/qqml.h>

struct DevToolsStoreForeign {
    Q_GADGET
    QML_FOREIGN(DevToolsStore)
    QML_NAMED_ELEMENT(DevToolsStore)
};
