#pragma once

#include "CleanupCategory.h"
#include "CleanupResult.h"
#include "HostAccess.h"
#include "ScanItem.h"

#include <functional>

// Moves items to the Trash (or, for items of the Trash category, erases them) after a second
// safety check and sums up what happened.
namespace CleanupService {

// Synchronous; processes the items in order. Never fails as a whole.
//
// Just before it touches an item it checks again what a scan, possibly days old, may have got
// wrong: the guard (the path, its real location, and a walk for protected names inside), the
// category's current folders (the item must still lie directly in one of them), the scan's
// exclusions (a trash can, a mount point, another category's root) and, for old downloads,
// the age limit. An item that is no longer there is "already gone", which is no failure.
// Items of the Trash category are erased for good (only from a folder of that category);
// everything else is moved to the Trash. The room left on the home's file system is measured
// before the first item and after the last.
CleanupResult clean(const HostAccess& access, const QList<ScanItem>& items,
                    int downloadAgeDays = Catalogue::downloadAgeDays);

// Told before each item how many are done; returning false stops the cleanup before that item
// (the items not reached are left untouched and out of the result). Called on the cleaning
// thread.
using Progress = std::function<bool(qsizetype done, const ScanItem& next)>;

// The same, reporting as it goes.
CleanupResult clean(const HostAccess& access, const QList<ScanItem>& items, int downloadAgeDays,
                    const Progress& progress);

// Told of each item's outcome as soon as it is settled, in processing order, with the entry's
// place in the trash can when it was moved (empty otherwise). Called on the cleaning thread.
using ItemDone = std::function<void(const CleanupOutcome& outcome, const QByteArray& location)>;

// The same, telling each outcome as it comes.
CleanupResult clean(const HostAccess& access, const QList<ScanItem>& items, int downloadAgeDays,
                    const Progress& progress, const ItemDone& itemDone);

} // namespace CleanupService
