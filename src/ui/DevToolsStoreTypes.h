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
