#pragma once

#include "CleanupCategory.h"
#include "FileSystem.h"
#include "HostAccess.h"
#include "ScanFilter.h"

#include <QByteArray>
#include <QList>

// The folders a category's items lie directly in, as they are now, and which of their children
// are items. The scan lists those children; the cleanup checks that an item still lies directly
// in one of these folders and is still one it takes.
namespace CategoryRoots {

// Which children of a listed folder are items.
enum class Take {
    // Every child.
    every,
    // Log files (*.log, *.log.N, such a name with .old or .gz after it) and log or logs
    // folders.
    logs,
    // The one child named `name`.
    named,
    // Each model's manifest (a file named by its tag) in a folder under an Ollama models
    // folder's manifests/.
    modelManifests,
};

struct Listing {
    QByteArray folder;
    Take take = Take::every;
    QByteArray name;
    // For modelManifests: the models folder (holding manifests/ and blobs/).
    QByteArray modelsRoot;
    friend bool operator==(const Listing&, const Listing&) = default;
};

// Whether a child called `name` of kind `kind` (links not followed) is an item of `listing`.
bool takes(const Listing& listing, const QByteArray& name, host::FileKind kind);

// The category's places (Catalogue::places) that exist, as listings, each folder once for the
// same take: two roots that are the same folder (one reached through a link) count once, under
// the spelling without the link. A folder whose every child is offered must pass the safety
// guard's root judge; a link is never followed below a root. For the Trash, also the trash cans
// of the file systems mounted below the home. Root order.
// A folder `filter` leaves out (the program's own, another category's) is not listed. Folders
// on the way to the listings (a sandbox's application folder, say) that are there but cannot
// be listed go to `unreadable`, when given.
QList<Listing> listed(const HostAccess& access, CleanupCategory category, const ScanFilter& filter,
                      QList<QByteArray>* unreadable = nullptr);

// The listing of `listings` that `path` lies directly in and that takes it (`kind` is its own
// kind, links not followed); nullptr when none.
const Listing* listingHolding(const host::FileSystem& fs, const QList<Listing>& listings,
                              const QByteArray& path, host::FileKind kind);

} // namespace CategoryRoots
