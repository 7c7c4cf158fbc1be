#pragma once

#include <cstdint>

namespace host {

// Unmaps from this process the pages of code and read-only data it has read from its
// executable and libraries: once the window that ran them has gone, they would stay resident
// for as long as the process waits in the tray. The pages stay in the kernel's page cache,
// shared and reclaimable, and map again on the next use (a minor fault; a read only if the
// system needed the room meanwhile). Only what the loader mapped without write permission and
// the process never wrote to is let go: a private copy (a debugger's breakpoint, code patched
// at run time) would be lost. Nothing is let go while a debugger is attached. Returns the
// bytes of address space handed back, resident or not.
std::int64_t releaseCodePages();

} // namespace host
