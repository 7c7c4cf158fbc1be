/*
 * Lets QML name ScanItemsModel as a type while refusing to construct one.
 */
#pragma once

#include "ScanItemsModel.h"

#include <QObject>
#include <QtQml/qqml.h>

struct ScanItemsModelForeign {
    Q_GADGET
    QML_FOREIGN(ScanItemsModel)
    QML_NAMED_ELEMENT(ScanItemsModel)
    QML_UNCREATABLE("Items models belong to the scan store.")
};
