#pragma once

// QML names for the stores of the app layer, which stay free of QtQml themselves.

#include "ScanStore.h"

#include <QObject>
#include <QtQml/qqml.h>

struct ScanStoreForeign {
    Q_GADGET
    QML_FOREIGN(ScanStore)
    QML_NAMED_ELEMENT(ScanStore)
    QML_UNCREATABLE("The scan store is created once by the application.")
};
