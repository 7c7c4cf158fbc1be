#pragma once

#include "CleanupResult.h"
#include "ScanItem.h"

// Moves items to the Trash after a second safety check and sums up what happened.
namespace CleanupService {

// Synchronous; processes the items in order. Never fails as a whole.
CleanupResult clean(const QList<ScanItem>& items);

} // namespace CleanupService
