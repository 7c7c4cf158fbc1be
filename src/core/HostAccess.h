#pragma once

#include "CleanupCategory.h"

namespace host {
class FileSystem;
class Trash;
} // namespace host

class KeepList;

// The machine as the domain reads and changes it: its files, the desktop's Trash, the folder
// layout the catalogue follows and the user's keep list (none: nothing is kept). It only refers
// to the services: whoever makes it keeps them alive for as long as it is used.
struct HostAccess {
    const host::FileSystem& files;
    host::Trash& trash;
    CatalogueProfile profile = Catalogue::hostProfile;
    KeepList* keep = nullptr;
};
