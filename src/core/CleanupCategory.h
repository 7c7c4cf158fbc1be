#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace host {
class FileSystem;
} // namespace host

// The fixed catalogue of cleanup categories. Declaration order matters: it is the scan order,
// the sidebar order, and it decides the group (first seven maintenance, last six developer).
enum class CleanupCategory {
    userCaches,
    derivedData,
    simulatorCaches,
    appContainerCaches,
    logs,
    trash,
    oldDownloads,
    cocoapodsCache,
    pipCache,
    huggingfaceCache,
    ollamaModels,
    vsCodeStorage,
    jetbrainsCaches,
};

enum class CategoryGroup { maintenance, developer };

// Which host's folder layout the roots follow. Linux adds the XDG and Flatpak locations after
// the macOS ones.
enum class CatalogueProfile { macOS, linuxDesktop };

// sRGB components, opacity 1. Kept free of QtGui so the domain stays QtCore-only.
struct AccentColor {
    double red;
    double green;
    double blue;
    friend bool operator==(const AccentColor&, const AccentColor&) = default;
};

inline size_t qHash(CleanupCategory c, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(c), seed);
}

namespace Catalogue {

inline constexpr int categoryCount = 13;

// Old Downloads holds what was last changed more than this many days ago: the scan lists by
// it, the cleanup checks it again, the hint says it.
inline constexpr int downloadAgeDays = 30;

// All categories in declaration order.
const std::array<CleanupCategory, categoryCount>& allCases();
const std::array<CategoryGroup, 2>& allGroups();

// The display title; also the stored identity.
QString title(CleanupCategory category);
// Exact, case-sensitive match against the thirteen titles.
std::optional<CleanupCategory> fromTitle(const QString& title);
QString hint(CleanupCategory category);
// System symbol name (the interface maps it to its own glyph set).
QString icon(CleanupCategory category);
AccentColor accent(CleanupCategory category);
CategoryGroup group(CleanupCategory category);
// The section label: "MAINTENANCE" or "DEVELOPER".
QString groupTitle(CategoryGroup group);
// The categories of one group, in declaration order.
QList<CleanupCategory> categories(CategoryGroup group);

// The layout of the host the program was built for.
#ifdef Q_OS_MACOS
inline constexpr CatalogueProfile hostProfile = CatalogueProfile::macOS;
#else
inline constexpr CatalogueProfile hostProfile = CatalogueProfile::linuxDesktop;
#endif

// Root directories as absolute paths, built from the current home and the XDG folders on every
// call (a relocated cache, config, state or download folder that is "/", the home, above it or
// holds the user's own folders is ignored for its default); nothing is tested for existence
// here. What a scan lists is CategoryRoots::listed().
QList<QByteArray> roots(const host::FileSystem& fs, CleanupCategory category,
                        CatalogueProfile profile = hostProfile);

// For a root of appContainerCaches: the folder inside each container entry whose children are
// the items ("Data/Library/Caches" for app containers, "cache" for Flatpak's ~/.var/app).
QByteArray containerCachesSubpath(const QByteArray& root);

// Standardized paths of every root of every developer category. Maintenance scans skip these
// so e.g. ~/.cache/pip is listed under pip, not under User Caches.
QSet<QByteArray> specializedRootPaths(const host::FileSystem& fs,
                                      CatalogueProfile profile = hostProfile);

} // namespace Catalogue
