#pragma once

#include "MenuBarModel.h"

#include <QtQml/qqml.h>

// The tray panel's model, made by the panel itself.
struct MenuBarModelForeign {
    Q_GADGET
    QML_FOREIGN(MenuBarModel)
    QML_NAMED_ELEMENT(MenuBarModel)
};
