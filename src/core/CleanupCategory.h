#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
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

// Which entries of a root are a category's items.
enum class RootShape {
    // Every child of the folder.
    children,
    // The children that are logs: *.log, *.log.N (and such a name with .old or .gz after it)
    // files, and log or logs folders.
    logs,
    // For each application's folder in the root, its children that are logs.
    applicationLogs,
    // The root is itself the item (a single file or folder).
    itself,
    // Each sandboxed application's cache folder: Flatpak's <root>/<id>/cache, Snap's
    // <root>/<name>/common/.cache and <root>/<name>/<revision>/.cache. A link is never followed.
    sandboxCaches,
    // The children of each container's Data/Library/Caches (macOS app containers).
    containerCaches,
    // Each model of an Ollama models folder: its manifest, with the blobs no other model uses.
    ollamaModels,
};

struct CategoryRoot {
    QByteArray path;
    RootShape shape = RootShape::children;
    friend bool operator==(const CategoryRoot&, const CategoryRoot&) = default;
};

namespace Catalogue {

inline constexpr int categoryCount = 13;

// Old Downloads holds what was last changed more than this many days ago: the scan lists by
// it, the cleanup checks it again, the hint says it.
inline constexpr int downloadAgeDays = 30;

// How long ago an item must have last changed to be offered, in milliseconds; none for any
// time, even the future. Old Downloads wait `downloadAges` days (0: anything already there);
// logs on Linux an hour, since a log changed since may still be being written. The scan lists
// by it and the cleanup checks it again.
std::optional<std::int64_t> quietPeriodMs(CleanupCategory category, CatalogueProfile profile,
                                          int downloadAges = downloadAgeDays);

// The layout of the host the program was built for.
#ifdef Q_OS_MACOS
inline constexpr CatalogueProfile hostProfile = CatalogueProfile::macOS;
#else
inline constexpr CatalogueProfile hostProfile = CatalogueProfile::linuxDesktop;
#endif

// All categories in declaration order, shown or not: a title stays a valid stored identity.
const std::array<CleanupCategory, categoryCount>& allCases();
const std::array<CategoryGroup, 2>& allGroups();

// The display title; also the stored identity.
QString title(CleanupCategory category);
// Exact, case-sensitive match against the thirteen titles.
std::optional<CleanupCategory> fromTitle(const QString& title);
// What the category scans on this system, in a sentence (Old Downloads names the real
// download folder, with ~ for the home).
QString hint(const host::FileSystem& fs, CleanupCategory category,
             CatalogueProfile profile = hostProfile);
// System symbol name (the interface maps it to its own glyph set).
QString icon(CleanupCategory category);
AccentColor accent(CleanupCategory category);
CategoryGroup group(CleanupCategory category);
// The section label: "MAINTENANCE" or "DEVELOPER".
QString groupTitle(CategoryGroup group);
// The categories of one group, in declaration order.
QList<CleanupCategory> categories(CategoryGroup group);

// Whether the category has a place on the profile's system at all. One that has none (Xcode's
// on Linux) is shown nowhere and never scanned, whatever lies on disk; its title still loads
// and saves as a stored identity.
bool isShown(CleanupCategory category, CatalogueProfile profile = hostProfile);
// The shown categories, in declaration order; of one group.
QList<CleanupCategory> shown(CatalogueProfile profile = hostProfile);
QList<CleanupCategory> shown(CategoryGroup group, CatalogueProfile profile = hostProfile);

// The category's roots as absolute paths with the shape of each, built from the current home,
// the XDG folders and the tools' own relocation variables (CP_CACHE_DIR, PIP_CACHE_DIR,
// npm_config_cache, HF_HOME, HF_HUB_CACHE, OLLAMA_MODELS) on every call. A relocated folder
// that is "/", the home, above it or holds the user's own folders is ignored for its default;
// nothing is tested for existence here. None for a category that is not shown. What a scan
// lists is CategoryRoots::listed().
QList<CategoryRoot> places(const host::FileSystem& fs, CleanupCategory category,
                           CatalogueProfile profile = hostProfile);
// The paths of places().
QList<QByteArray> roots(const host::FileSystem& fs, CleanupCategory category,
                        CatalogueProfile profile = hostProfile);

// How an item of the category is called on screen: its last path component, except where that
// says nothing: an app's cache folder is called by the app ("org.gimp.GIMP", "firefox
// (revision 4259)") and an Ollama model by its name and tag ("llama3:latest").
QString itemName(CleanupCategory category, const QByteArray& path);

// Standardized paths of every root of every developer category. Maintenance scans skip these
// so e.g. ~/.cache/pip is listed under pip, not under User Caches.
QSet<QByteArray> specializedRootPaths(const host::FileSystem& fs,
                                      CatalogueProfile profile = hostProfile);

} // namespace Catalogue
