#pragma once

#include "HostAccess.h"
#include "LinuxFileSystem.h"
#include "LinuxTrash.h"

// The host's own file system and Trash for a test, as the programs make them. Both read the
// environment (HOME, the XDG variables) on every call, so one instance serves any test home.
struct LinuxHost {
    host::LinuxFileSystem files;
    host::LinuxTrash trash;
    HostAccess access{files, trash};
    HostAccess with(CatalogueProfile profile) { return HostAccess{files, trash, profile}; }
};
