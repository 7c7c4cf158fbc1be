#pragma once

#include "CleanupCategory.h"
#include "HostAccess.h"

#include <QByteArray>
#include <QList>

// The folders whose children are a category's items, as they are now. The scan lists their
// children; the cleanup checks that an item still lies directly in one of them.
namespace CategoryRoots {

// The category's roots (Catalogue::roots) that exist as folders and that the safety guard lets
// be listed whole, each folder once: two roots that are the same folder (one reached through a
// link) count once, under the spelling without the link. For app containers, the caches folder
// of each container; for the Trash, also the trash cans of the file systems mounted below the
// home. Root order.
QList<QByteArray> listed(const HostAccess& access, CleanupCategory category);

// The folder of `folders` (as listed() gives them) that `path` lies directly in; empty when none.
QByteArray folderHolding(const host::FileSystem& fs, const QList<QByteArray>& folders,
                         const QByteArray& path);

} // namespace CategoryRoots
