/*
 * Registers app classes with the QML engine through empty carrier structs, which hold no state. In
 * each one Q_GADGET gives moc a place to record the macros, QML_FOREIGN points the registration at
 * the real class, and QML_NAMED_ELEMENT sets the name QML code uses. Types marked QML_UNCREATABLE
 * can still serve as property types and enum scopes, but declaring one as an object in QML fails
 * with the given text, so their instances must come from C++.
 */
#pragma once

// QML names for the app layer's types, which stay free of QtQml themselves (the command line
// links them without it). The one place they are named for QML.

#include "CategoriesModel.h"
#include "DevToolsStore.h"
#include "HistoryModel.h"
#include "HomeSpace.h"
#include "JournalStore.h"
#include "KeptStore.h"
#include "Navigation.h"
#include "PermissionState.h"
#include "ScanItemsModel.h"
#include "ScanStore.h"
#include "ScheduleStore.h"
#include "StartAtLogin.h"
#include "TrayPanelModel.h"

#include <QObject>
#include <QtQml/qqml.h>

// The name is spelled out because plain QML_ELEMENT would take it from the carrier struct, giving
// ScanStoreForeign in QML.
struct ScanStoreForeign {
    Q_GADGET
    QML_FOREIGN(ScanStore)
    QML_NAMED_ELEMENT(ScanStore)
    QML_UNCREATABLE("The scan store is created once by the application.")
};

struct ScheduleStoreForeign {
    Q_GADGET
    QML_FOREIGN(ScheduleStore)
    QML_NAMED_ELEMENT(ScheduleStore)
    QML_UNCREATABLE("The schedule store is created once by the application.")
};

struct StartAtLoginForeign {
    Q_GADGET
    QML_FOREIGN(StartAtLogin)
    QML_NAMED_ELEMENT(StartAtLogin)
    QML_UNCREATABLE("Start at login is made once by the application.")
};

struct JournalStoreForeign {
    Q_GADGET
    QML_FOREIGN(JournalStore)
    QML_NAMED_ELEMENT(JournalStore)
    QML_UNCREATABLE("The cleanups' journals are read by one store made by the application.")
};

struct HistoryModelForeign {
    Q_GADGET
    QML_FOREIGN(HistoryModel)
    QML_NAMED_ELEMENT(HistoryModel)
    QML_UNCREATABLE("The cleanups' history is made once by the application.")
};

struct NavigationForeign {
    Q_GADGET
    QML_FOREIGN(Navigation)
    QML_NAMED_ELEMENT(Navigation)
    QML_UNCREATABLE("Where the window is, made once by the application.")
};

struct HomeSpaceForeign {
    Q_GADGET
    QML_FOREIGN(HomeSpace)
    QML_NAMED_ELEMENT(HomeSpace)
    QML_UNCREATABLE("The home's disk is measured once by the application.")
};

struct KeptStoreForeign {
    Q_GADGET
    QML_FOREIGN(KeptStore)
    QML_NAMED_ELEMENT(KeptStore)
    QML_UNCREATABLE("The keep list is made once by the application.")
};

struct PermissionStateForeign {
    Q_GADGET
    QML_FOREIGN(PermissionState)
    QML_NAMED_ELEMENT(PermissionState)
    QML_UNCREATABLE("The permission state is made once by the application.")
};

// Each developer tools screen makes its own store.
struct DevToolsStoreForeign {
    // With no QML_UNCREATABLE, the engine constructs the object itself, so DevToolsStore has to
    // stay default-constructible; a required constructor argument would stop QML from creating it.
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

struct CategoriesModelForeign {
    Q_GADGET
    QML_FOREIGN(CategoriesModel)
    QML_NAMED_ELEMENT(CategoriesModel)
    QML_UNCREATABLE("The categories belong to the scan store.")
};

// CategoryEntry, like ToolShell, has no header of its own name among the includes, so its
// definition arrives through another one; check both before removing an include that looks
// unneeded.
struct CategoryEntryForeign {
    Q_GADGET
    QML_FOREIGN(CategoryEntry)
    QML_NAMED_ELEMENT(CategoryEntry)
    QML_UNCREATABLE("Category entries belong to the scan store.")
};

struct ScanItemsModelForeign {
    Q_GADGET
    QML_FOREIGN(ScanItemsModel)
    QML_NAMED_ELEMENT(ScanItemsModel)
    QML_UNCREATABLE("Items models belong to the scan store.")
};

// The tray panel's model, made by the panel itself (TrayPanel.qml).
struct TrayPanelModelForeign {
    // Creatable from QML, so this class too needs a public constructor callable without arguments.
    Q_GADGET
    QML_FOREIGN(TrayPanelModel)
    QML_NAMED_ELEMENT(TrayPanelModel)
};
