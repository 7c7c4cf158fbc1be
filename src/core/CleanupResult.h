#pragma once

#include <QStringList>

#include <cstdint>

// The outcome of one cleanup.
struct CleanupResult {
    std::int64_t deletedCount = 0;
    std::int64_t freedBytes = 0;
    // One readable line per item left in place, in processing order.
    QStringList errors;

    friend bool operator==(const CleanupResult&, const CleanupResult&) = default;
};
