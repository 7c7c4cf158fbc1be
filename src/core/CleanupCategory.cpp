#include "CleanupCategory.h"

#include "FileSystem.h"
#include "SafetyGuard.h"

namespace Catalogue {

namespace {

struct Entry {
    CleanupCategory category;
    const char* title;
    const char* hint;
    const char* icon;
    AccentColor accent;
    std::initializer_list<const char*> macRoots;
    std::initializer_list<const char*> linuxExtraRoots;
};

// Titles are the stored identity of a category: never change them.
const std::array<Entry, categoryCount> entries = {{
    {CleanupCategory::userCaches,
     "User Caches",
     "App caches and package-manager caches",
     "internaldrive",
     {0.36, 0.62, 1.0},
     {"Library/Caches", ".cache", ".npm/_cacache", ".yarn/cache", ".pnpm-store",
      ".bun/install/cache", ".gradle/caches"},
     {".local/share/pnpm/store"}},
    {CleanupCategory::derivedData,
     "Xcode DerivedData",
     "Xcode build artifacts \u2014 will rebuild on next build",
     "hammer.fill",
     {1.0, 0.58, 0.2},
     {"Library/Developer/Xcode/DerivedData"},
     {}},
    {CleanupCategory::simulatorCaches,
     "iOS Simulator Caches",
     "Cached simulator data, not the simulators themselves",
     "iphone",
     {1.0, 0.42, 0.65},
     {"Library/Developer/CoreSimulator/Caches"},
     {}},
    {CleanupCategory::appContainerCaches,
     "App Container Caches",
     "Sandboxed app caches under ~/Library/Containers",
     "shippingbox.fill",
     {0.66, 0.45, 1.0},
     {"Library/Containers"},
     {".var/app"}},
    {CleanupCategory::logs,
     "User Logs",
     "Application and system user logs",
     "doc.text.fill",
     {0.3, 0.79, 0.78},
     {"Library/Logs"},
     {}},
    {CleanupCategory::trash,
     "Trash",
     "Already-deleted items still occupying disk",
     "trash.fill",
     {0.95, 0.34, 0.34},
     {".Trash"},
     {".local/share/Trash/files"}},
    {CleanupCategory::oldDownloads,
     "Old Downloads",
     "Files in ~/Downloads older than %1 days",
     "arrow.down.circle.fill",
     {0.36, 0.85, 0.55},
     {"Downloads"},
     {}},
    {CleanupCategory::cocoapodsCache,
     "CocoaPods Cache",
     "Cached pod specs and downloads \u2014 re-fetched on next pod install",
     "cube.box.fill",
     {0.95, 0.38, 0.3},
     {"Library/Caches/CocoaPods"},
     {}},
    {CleanupCategory::pipCache,
     "pip Cache",
     "Python wheel cache \u2014 re-downloaded as needed",
     "snake.circle.fill",
     {0.3, 0.65, 0.95},
     {"Library/Caches/pip", ".cache/pip"},
     {}},
    {CleanupCategory::huggingfaceCache,
     "Hugging Face Cache",
     "Downloaded model weights and datasets \u2014 can be huge",
     "brain.head.profile.fill",
     {1.0, 0.78, 0.2},
     {".cache/huggingface", "Library/Caches/huggingface"},
     {}},
    {CleanupCategory::ollamaModels,
     "Ollama Models",
     "Local LLM weights \u2014 single models can be 4\u20138 GB+",
     "cpu.fill",
     {0.55, 0.85, 0.45},
     {".ollama/models"},
     {}},
    {CleanupCategory::vsCodeStorage,
     "VS Code Storage",
     "VS Code extension storage and caches",
     "chevron.left.forwardslash.chevron.right",
     {0.2, 0.62, 0.94},
     {"Library/Application Support/Code/User/globalStorage",
      "Library/Application Support/Code/Cache", "Library/Application Support/Code/CachedData",
      "Library/Application Support/Code/CachedExtensionVSIXs",
      "Library/Application Support/Code/logs"},
     {".config/Code/User/globalStorage", ".config/Code/Cache", ".config/Code/CachedData",
      ".config/Code/CachedExtensionVSIXs", ".config/Code/logs"}},
    {CleanupCategory::jetbrainsCaches,
     "JetBrains Caches",
     "JetBrains IDE caches and logs (IntelliJ, WebStorm, etc.)",
     "j.square.fill",
     {0.93, 0.3, 0.55},
     {"Library/Caches/JetBrains", "Library/Logs/JetBrains"},
     {".cache/JetBrains"}},
}};

const Entry& entry(CleanupCategory category)
{
    return entries[static_cast<size_t>(category)];
}

// A root under one of the relocatable per-user folders, with the part after the folder.
struct Relocation {
    const char* prefix;
    host::UserDirectory directory;
};
const Relocation relocations[] = {
    {".cache", host::UserDirectory::cache},        {".config", host::UserDirectory::config},
    {".local/share", host::UserDirectory::data},   {".local/state", host::UserDirectory::state},
    {"Downloads", host::UserDirectory::downloads},
};

QByteArray linuxRoot(const host::FileSystem& fs, const QByteArray& home, const QByteArray& relative)
{
    for (const Relocation& r : relocations) {
        const QByteArray prefix(r.prefix);
        if (relative != prefix && !relative.startsWith(prefix + '/'))
            continue;
        const QByteArray base = fs.userDirectory(r.directory);
        if (base.isEmpty())
            break;
        // A relocation onto the home, above it or over the user's own folders would make them
        // a cache; the default is used instead. The data folder is where other programs look
        // for the Trash, so it is followed as it is.
        if (r.directory != host::UserDirectory::data &&
            !SafetyGuard::isSafeRoot(fs, base,
                                     r.directory == host::UserDirectory::downloads
                                         ? std::optional(host::PersonalFolder::downloads)
                                         : std::nullopt))
            break;
        return base + relative.mid(prefix.size());
    }
    return home + '/' + relative;
}

} // namespace

const std::array<CleanupCategory, categoryCount>& allCases()
{
    static const std::array<CleanupCategory, categoryCount> all = [] {
        std::array<CleanupCategory, categoryCount> a{};
        for (int i = 0; i < categoryCount; ++i)
            a[i] = static_cast<CleanupCategory>(i);
        return a;
    }();
    return all;
}

const std::array<CategoryGroup, 2>& allGroups()
{
    static const std::array<CategoryGroup, 2> all = {CategoryGroup::maintenance,
                                                     CategoryGroup::developer};
    return all;
}

QString title(CleanupCategory category)
{
    return QString::fromUtf8(entry(category).title);
}

std::optional<CleanupCategory> fromTitle(const QString& title)
{
    for (const Entry& e : entries) {
        if (title == QString::fromUtf8(e.title))
            return e.category;
    }
    return std::nullopt;
}

QString hint(CleanupCategory category)
{
    const QString hint = QString::fromUtf8(entry(category).hint);
    return category == CleanupCategory::oldDownloads ? hint.arg(downloadAgeDays) : hint;
}

QString icon(CleanupCategory category)
{
    return QString::fromUtf8(entry(category).icon);
}

AccentColor accent(CleanupCategory category)
{
    return entry(category).accent;
}

CategoryGroup group(CleanupCategory category)
{
    return static_cast<int>(category) < 7 ? CategoryGroup::maintenance : CategoryGroup::developer;
}

QString groupTitle(CategoryGroup group)
{
    return group == CategoryGroup::maintenance ? QStringLiteral("MAINTENANCE")
                                               : QStringLiteral("DEVELOPER");
}

QList<CleanupCategory> categories(CategoryGroup g)
{
    QList<CleanupCategory> list;
    for (CleanupCategory c : allCases()) {
        if (group(c) == g)
            list.append(c);
    }
    return list;
}

QList<QByteArray> roots(const host::FileSystem& fs, CleanupCategory category, CatalogueProfile p)
{
    const QByteArray home = fs.homeDirectory();
    const QByteArray base = home == "/" ? QByteArray() : home;
    QList<QByteArray> list;
    const Entry& e = entry(category);
    for (const char* relative : e.macRoots)
        list.append(p == CatalogueProfile::linuxDesktop ? linuxRoot(fs, base, relative)
                                                        : base + '/' + relative);
    if (p == CatalogueProfile::linuxDesktop) {
        for (const char* relative : e.linuxExtraRoots)
            list.append(linuxRoot(fs, base, relative));
    }
    return list;
}

QByteArray containerCachesSubpath(const QByteArray& root)
{
    return root.endsWith("/.var/app") ? QByteArrayLiteral("cache")
                                      : QByteArrayLiteral("Data/Library/Caches");
}

QSet<QByteArray> specializedRootPaths(const host::FileSystem& fs, CatalogueProfile profile)
{
    QSet<QByteArray> set;
    for (CleanupCategory c : allCases()) {
        if (group(c) != CategoryGroup::developer)
            continue;
        for (const QByteArray& root : roots(fs, c, profile))
            set.insert(fs.standardize(root));
    }
    return set;
}

} // namespace Catalogue
