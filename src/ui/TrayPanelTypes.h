#pragma once

#include "MenuBarModel.h"

#include <QtQml/qqml.h>

// The tray panel's model, made by the panel itself (TrayPanel.qml).
struct TrayPanelModelForeign {
    Q_GADGET
    QML_FOREIGN(MenuBarModel)
    QML_NAMED_ELEMENT(TrayPanelModel)
};
