/*
 * Holds the main window's choice as a small value that compares and hashes by one rule: the
 * category counts only under Kind::category. Equality and qHash must change together, or equal
 * selections could hash differently and be missed in a QHash or QSet.
 */
#pragma once

#include "CleanupCategory.h"

#include <optional>

// What the main window shows. A category selection carries its category.
struct SidebarSelection {
    enum class Kind { category, overview, devTools, schedule, permissions };

    Kind kind = Kind::overview;
    CleanupCategory category = CleanupCategory::userCaches; // meaningful only for Kind::category

    // userCaches is only filler here; neither equality nor qHash reads it for this kind.
    static SidebarSelection overview() { return {Kind::overview, CleanupCategory::userCaches}; }
    static SidebarSelection devTools() { return {Kind::devTools, CleanupCategory::userCaches}; }
    static SidebarSelection schedule() { return {Kind::schedule, CleanupCategory::userCaches}; }
    static SidebarSelection permissions()
    {
        return {Kind::permissions, CleanupCategory::userCaches};
    }
    static SidebarSelection of(CleanupCategory c) { return {Kind::category, c}; }

    friend bool operator==(const SidebarSelection& a, const SidebarSelection& b)
    {
        // Two schedule selections with different categories are equal; two category selections
        // also need the same category.
        return a.kind == b.kind && (a.kind != Kind::category || a.category == b.category);
    }
};

inline size_t qHash(const SidebarSelection& s, size_t seed = 0) noexcept
{
    return s.kind == SidebarSelection::Kind::category
               ? qHashMulti(seed, static_cast<int>(s.kind), s.category)
               : qHashMulti(seed, static_cast<int>(s.kind));
}
