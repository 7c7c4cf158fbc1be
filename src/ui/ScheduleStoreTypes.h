/*
 * Registers ScheduleStore with QML by name, so views can refer to it without instantiating it.
 */
#pragma once

#include "ScheduleStore.h"

#include <QObject>
#include <QtQml/qqml.h>

struct ScheduleStoreForeign {
    Q_GADGET
    QML_FOREIGN(ScheduleStore)
    QML_NAMED_ELEMENT(ScheduleStore)
    QML_UNCREATABLE("The schedule store is created once by the application.")
};
