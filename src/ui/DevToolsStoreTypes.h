#pragma once

// Each developer tools screen makes its own store.

#include "DevToolsStore.h"

#include <QObject>
#include <QtQml/qqml.h>

struct DevToolsStoreForeign {
    Q_GADGET
    QML_FOREIGN(DevToolsStore)
    QML_NAMED_ELEMENT(DevToolsStore)
};

struct ToolShellForeign {
    Q_GADGET
    QML_FOREIGN(ToolShell)
    QML_NAMED_ELEMENT(ToolShell)
    QML_UNCREATABLE("The tools' shell is made by the application.")
};
