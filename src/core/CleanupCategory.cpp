/*
 * Maps each cleanup category to its fixed texts and to the absolute folders it stands for. The
 * plain getters read one table row, found by the category's number. places() does the real work:
 * it joins the row's home-relative paths to the home on macOS, and on Linux sends them through
 * linuxRoot(), which tries a tool's own variable, then the per-user folder, then the home.
 * roots(), hint() and specializedRootPaths() build on places(), so on Linux they follow the same
 * relocations. The home, folders and variables are asked for again on every call, so a changed
 * environment takes effect at once.
 */
#include "CleanupCategory.h"

#include "FileSystem.h"
#include "SafetyGuard.h"

#include <QFile>

#include <algorithm>

namespace Catalogue {

namespace {

// One path of a table row. It has no leading slash, because the callers put one in front and
// linuxRoot() matches its prefixes from the first byte.
struct Root {
    const char* path; // relative to the home
    RootShape shape = RootShape::children;
};

// One row of the catalogue, filled by position, so a new field belongs at the end or every row
// must change. A row that stops after its extra roots is shown on Linux and has the same hint
// there.
struct Entry {
    CleanupCategory category;
    const char* title;
    const char* hint;
    const char* icon;
    AccentColor accent;
    // Used on both systems, on Linux too. An initializer_list does not own its elements; these
    // stay valid because they are braced in place in a table of static storage.
    std::initializer_list<Root> macRoots;
    std::initializer_list<Root> linuxExtraRoots;
    // On Linux: shown at all, and the hint when it differs.
    bool onLinux = true;
    const char* linuxHint = nullptr;
};

// Titles are the stored identity of a category: never change them.
const std::array<Entry, categoryCount> entries = {{
    {CleanupCategory::userCaches,
     "User Caches",
     "App caches and package-manager caches",
     "internaldrive",
     {0.36, 0.62, 1.0},
     {{"Library/Caches"},
      {".cache"},
      {".npm/_cacache"},
      {".yarn/cache"},
      {".pnpm-store"},
      {".bun/install/cache"},
      {".gradle/caches"}},
     {{".local/share/pnpm/store"}}},
    {CleanupCategory::derivedData,
     "Xcode DerivedData",
     "Xcode build artifacts \u2014 will rebuild on next build",
     "hammer.fill",
     {1.0, 0.58, 0.2},
     {{"Library/Developer/Xcode/DerivedData"}},
     {},
     false},
    {CleanupCategory::simulatorCaches,
     "iOS Simulator Caches",
     "Cached simulator data, not the simulators themselves",
     "iphone",
     {1.0, 0.42, 0.65},
     {{"Library/Developer/CoreSimulator/Caches"}},
     {},
     false},
    {CleanupCategory::appContainerCaches,
     "App Container Caches",
     "Sandboxed app caches under ~/Library/Containers",
     "shippingbox.fill",
     {0.66, 0.45, 1.0},
     {{"Library/Containers", RootShape::containerCaches}},
     {{".var/app", RootShape::sandboxCaches}, {"snap", RootShape::sandboxCaches}},
     true,
     "Flatpak and Snap app caches under ~/.var/app and ~/snap"},
    {CleanupCategory::logs,
     "User Logs",
     "Application and system user logs",
     "doc.text.fill",
     {0.3, 0.79, 0.78},
     {{"Library/Logs"}},
     // Electron applications keep their logs beside their settings.
     {{".local/share/xorg", RootShape::logs},
      {".npm/_logs", RootShape::logs},
      {".local/state", RootShape::applicationLogs},
      {".config", RootShape::applicationLogs},
      {".xsession-errors", RootShape::itself},
      {".xsession-errors.old", RootShape::itself}},
     true,
     "Application logs and the desktop session's error log"},
    {CleanupCategory::trash,
     "Trash",
     "Already-deleted items still occupying disk",
     "trash.fill",
     {0.95, 0.34, 0.34},
     {{".Trash"}},
     {{".local/share/Trash/files"}}},
    {CleanupCategory::oldDownloads,
     "Old Downloads",
     "Files in %1 older than %2 days",
     "arrow.down.circle.fill",
     {0.36, 0.85, 0.55},
     {{"Downloads"}},
     {}},
    {CleanupCategory::cocoapodsCache,
     "CocoaPods Cache",
     "Cached pod specs and downloads \u2014 re-fetched on next pod install",
     "cube.box.fill",
     {0.95, 0.38, 0.3},
     {{"Library/Caches/CocoaPods"}},
     {}},
    {CleanupCategory::pipCache,
     "pip Cache",
     "Python wheel cache \u2014 re-downloaded as needed",
     "snake.circle.fill",
     {0.3, 0.65, 0.95},
     {{"Library/Caches/pip"}, {".cache/pip"}},
     {}},
    {CleanupCategory::huggingfaceCache,
     "Hugging Face Cache",
     "Downloaded model weights and datasets \u2014 can be huge",
     "brain.head.profile.fill",
     {1.0, 0.78, 0.2},
     {{".cache/huggingface"}, {"Library/Caches/huggingface"}},
     {}},
    {CleanupCategory::ollamaModels,
     "Ollama Models",
     "Local LLM weights \u2014 single models can be 4\u20138 GB+",
     "cpu.fill",
     {0.55, 0.85, 0.45},
     {{".ollama/models", RootShape::ollamaModels}},
     {}},
    {CleanupCategory::vsCodeStorage,
     "VS Code Storage",
     "VS Code extension storage and caches",
     "chevron.left.forwardslash.chevron.right",
     {0.2, 0.62, 0.94},
     {{"Library/Application Support/Code/User/globalStorage"},
      {"Library/Application Support/Code/Cache"},
      {"Library/Application Support/Code/CachedData"},
      {"Library/Application Support/Code/CachedExtensionVSIXs"},
      {"Library/Application Support/Code/logs"}},
     {{".config/Code/User/globalStorage"},
      {".config/Code/Cache"},
      {".config/Code/CachedData"},
      {".config/Code/CachedExtensionVSIXs"},
      {".config/Code/logs"}}},
    {CleanupCategory::jetbrainsCaches,
     "JetBrains Caches",
     "JetBrains IDE caches and logs (IntelliJ, WebStorm, etc.)",
     "j.square.fill",
     {0.93, 0.3, 0.55},
     {{"Library/Caches/JetBrains"}, {"Library/Logs/JetBrains"}},
     {{".cache/JetBrains"}}},
}};

// Indexes by the enum value without a search or a range check, so the rows must stand in the
// enum's order: logs is 4 and must be the fifth row. A misplaced row would give one category the
// title and roots of another.
const Entry& entry(CleanupCategory category)
{
    return entries[static_cast<size_t>(category)];
}

// A root under one of the relocatable per-user folders, with the part after the folder.
struct Relocation {
    const char* prefix;
    host::UserDirectory directory;
};
// No prefix here lies inside another, so at most one row matches a path and the order of the rows
// does not matter.
const Relocation relocations[] = {
    {".cache", host::UserDirectory::cache},        {".config", host::UserDirectory::config},
    {".local/share", host::UserDirectory::data},   {".local/state", host::UserDirectory::state},
    {"Downloads", host::UserDirectory::downloads},
};

// A root a tool moves with a variable of its own, with what follows the variable's folder.
struct ToolRelocation {
    const char* prefix;
    std::initializer_list<const char*> variables; // the first one set wins
};
// One row can move several roots: with npm_config_cache=/data/npm, both .npm/_cacache and
// .npm/_logs follow, as /data/npm/_cacache and /data/npm/_logs.
const ToolRelocation toolRelocations[] = {
    {"Library/Caches/CocoaPods", {"CP_CACHE_DIR"}},
    {".cache/pip", {"PIP_CACHE_DIR"}},
    {".npm", {"npm_config_cache", "NPM_CONFIG_CACHE"}},
    {".cache/huggingface", {"HF_HOME"}},
    {".ollama/models", {"OLLAMA_MODELS"}},
};

// The folder a tool's variable names, when it is one that may be cleaned: absolute and not
// "/", the home, above it or over the user's own folders.
QByteArray toolFolder(const host::FileSystem& fs, const char* variable)
{
    QByteArray value = fs.environmentVariable(variable);
    // The rest of a root is appended with its own slash, so "/data/pip//" is cut to "/data/pip". A
    // lone "/" is kept for the guard to judge.
    while (value.size() > 1 && value.endsWith('/'))
        value.chop(1);
    // The slash test refuses an empty value, a relative one, which would depend on the working
    // directory, and one starting with "~", which is not expanded here. Callers know a refusal by
    // the empty result.
    if (!value.startsWith('/') || !SafetyGuard::isSafeRoot(fs, value))
        return {};
    return value;
}

// Builds the absolute path of one table root. `home` must come without a trailing slash, and empty
// when the home is "/", so that the default at the end starts with a single slash.
QByteArray linuxRoot(const host::FileSystem& fs, const QByteArray& home, const QByteArray& relative)
{
    // The tools' variables go first because .cache/pip and .cache/huggingface also match the
    // general .cache row below, and the more specific setting has to win.
    for (const ToolRelocation& r : toolRelocations) {
        // Matches whole path components: .npm covers .npm itself and .npm/_logs, but not .npmrc.
        const QByteArray prefix(r.prefix);
        if (relative != prefix && !relative.startsWith(prefix + '/'))
            continue;
        // A refused value counts as not set: the next variable is tried, and when none will do the
        // path goes on to the per-user folders, so .cache/pip still follows a moved cache folder.
        for (const char* variable : r.variables) {
            if (const QByteArray folder = toolFolder(fs, variable); !folder.isEmpty())
                return folder + relative.mid(prefix.size());
        }
    }
    for (const Relocation& r : relocations) {
        const QByteArray prefix(r.prefix);
        if (relative != prefix && !relative.startsWith(prefix + '/'))
            continue;
        const QByteArray base = fs.userDirectory(r.directory);
        // Leaving the loop leads to the default under the home; no later row could match this
        // path.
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
        // The part after the prefix keeps its leading slash: with the data folder at /data/share,
        // .local/share/Trash/files becomes /data/share/Trash/files. For Downloads nothing is left
        // over and the folder is returned as it is.
        return base + relative.mid(prefix.size());
    }
    return home + '/' + relative;
}

} // namespace

const std::array<CleanupCategory, categoryCount>& allCases()
{
    // Built once, on first use. The cast relies on the enum running from 0 without gaps, and
    // categoryCount must grow with it, or the last categories would be left out here.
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

QString hint(const host::FileSystem& fs, CleanupCategory category, CatalogueProfile profile)
{
    const Entry& e = entry(category);
    const bool linux = profile == CatalogueProfile::linuxDesktop;
    const QString hint = QString::fromUtf8(linux && e.linuxHint ? e.linuxHint : e.hint);
    // Only the Old Downloads text has the %1 and %2 places to fill.
    if (category != CleanupCategory::oldDownloads)
        return hint;
    QString folder = QStringLiteral("~/Downloads");
    if (linux) {
        const QByteArray home = fs.homeDirectory();
        const QList<QByteArray> found = roots(fs, category, profile);
        const QByteArray downloads = found.isEmpty() ? home + "/Downloads" : found.first();
        // The slash after the home keeps /home/me2/Downloads from passing as a folder of /home/me.
        // /home/me/Downloads is shown as ~/Downloads, and a folder elsewhere by its full path.
        folder = downloads.startsWith(home + '/') && home != "/"
                     ? QStringLiteral("~") + QFile::decodeName(downloads.mid(home.size()))
                     : QFile::decodeName(downloads);
    }
    return hint.arg(folder).arg(downloadAgeDays);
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
    // 7 is the value of cocoapodsCache, the first developer category. Adding or removing a
    // maintenance category means changing this number too.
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

std::optional<std::int64_t> quietPeriodMs(CleanupCategory category, CatalogueProfile profile,
                                          int downloadAges)
{
    // Widened before multiplying: 30 days are 2,592,000,000 ms, more than a 32-bit int holds. Zero
    // days gives a period of 0, which is not the same as having none.
    if (category == CleanupCategory::oldDownloads)
        return std::int64_t(downloadAges) * 86'400'000;
    if (category == CleanupCategory::logs && profile == CatalogueProfile::linuxDesktop)
        return 3'600'000;
    return std::nullopt;
}

bool isShown(CleanupCategory category, CatalogueProfile profile)
{
    // Only the Linux profile can hide a category; the macOS profile shows them all.
    return profile != CatalogueProfile::linuxDesktop || entry(category).onLinux;
}

QList<CleanupCategory> shown(CatalogueProfile profile)
{
    QList<CleanupCategory> list;
    for (CleanupCategory c : allCases()) {
        if (isShown(c, profile))
            list.append(c);
    }
    return list;
}

// On Linux the maintenance group comes to five, its seven less DerivedData and the simulator
// caches.
QList<CleanupCategory> shown(CategoryGroup g, CatalogueProfile profile)
{
    QList<CleanupCategory> list;
    for (CleanupCategory c : categories(g)) {
        if (isShown(c, profile))
            list.append(c);
    }
    return list;
}

QList<CategoryRoot> places(const host::FileSystem& fs, CleanupCategory category, CatalogueProfile p)
{
    QList<CategoryRoot> list;
    if (!isShown(category, p))
        return list;
    const QByteArray home = fs.homeDirectory();
    // With the home at "/", an empty base gives "/.cache" rather than "//.cache".
    const QByteArray base = home == "/" ? QByteArray() : home;
    const Entry& e = entry(category);
    // These come before the Linux extras, and hint() takes the first root of Old Downloads as the
    // folder to name.
    for (const Root& r : e.macRoots)
        list.append({p == CatalogueProfile::linuxDesktop ? linuxRoot(fs, base, r.path)
                                                         : base + '/' + r.path,
                     r.shape});
    if (p == CatalogueProfile::linuxDesktop) {
        for (const Root& r : e.linuxExtraRoots)
            list.append({linuxRoot(fs, base, r.path), r.shape});
        // The hub may be kept apart from the rest of Hugging Face's folder; inside it, it is
        // already measured with it.
        if (category == CleanupCategory::huggingfaceCache) {
            const QByteArray hub = toolFolder(fs, "HF_HUB_CACHE");
            const QByteArray standardHub = fs.standardize(hub);
            // With a root at /data/hf, a hub at /data/hf/hub is inside and adding it would count
            // its files twice, while /data/hf2 is outside. Both sides are standardized so that the
            // spelling does not decide.
            const bool inside = std::any_of(list.cbegin(), list.cend(), [&](const CategoryRoot& r) {
                const QByteArray root = fs.standardize(r.path);
                return standardHub == root || standardHub.startsWith(root + '/');
            });
            // An unset or refused variable leaves `hub` empty, and this test keeps it out whatever
            // `inside` came to.
            if (!hub.isEmpty() && !inside)
                list.append({hub, RootShape::children});
        }
    }
    return list;
}

// The shape is lost here, so a caller cannot tell a folder to be listed from a root that is itself
// the item, such as .xsession-errors.
QList<QByteArray> roots(const host::FileSystem& fs, CleanupCategory category, CatalogueProfile p)
{
    QList<QByteArray> list;
    for (const CategoryRoot& r : places(fs, category, p))
        list.append(r.path);
    return list;
}

QString itemName(CleanupCategory category, const QByteArray& path)
{
    const QList<QByteArray> parts = path.split('/');
    // Counts components from the end, 0 being the last. value() gives an empty array past the
    // front, so a short path simply matches nothing.
    const auto part = [&](qsizetype fromEnd) { return parts.value(parts.size() - 1 - fromEnd); };
    const auto text = [](const QByteArray& bytes) { return QFile::decodeName(bytes); };
    if (category == CleanupCategory::appContainerCaches && parts.size() >= 4) {
        // ~/.var/app/org.gimp.GIMP/cache is called org.gimp.GIMP.
        if (part(0) == "cache" && part(2) == "app" && part(3) == ".var")
            return text(part(1));
        if (part(0) == ".cache" && part(1) == "common")
            return text(part(2));
        // Must follow the test for common, which would otherwise be shown as a revision.
        // ~/snap/firefox/4259/.cache becomes "firefox (revision 4259)".
        if (part(0) == ".cache")
            return QStringLiteral("%1 (revision %2)").arg(text(part(2)), text(part(1)));
    }
    if (category == CleanupCategory::ollamaModels) {
        // The last match is taken, since a folder above the models may also be called manifests;
        // 11 is the length of "/manifests/". What follows is the model's path with the tag as its
        // last part: registry.ollama.ai/library/llama3/latest gives "llama3:latest".
        const qsizetype at = path.lastIndexOf("/manifests/");
        const QList<QByteArray> name = at < 0 ? QList<QByteArray>() : path.mid(at + 11).split('/');
        if (name.size() >= 2) {
            QStringList model;
            for (qsizetype i = 0; i + 1 < name.size(); ++i)
                model.append(text(name[i]));
            // The default registry and namespace go without saying, as Ollama lists them.
            if (model.size() >= 2 && model.first() == QLatin1String("registry.ollama.ai")) {
                // The size checks keep at least one part for the name. The namespace is dropped
                // only under the default registry, so "library" from another registry stays
                // visible.
                model.removeFirst();
                if (model.size() >= 2 && model.first() == QLatin1String("library"))
                    model.removeFirst();
            }
            return model.join(QLatin1Char('/')) + QLatin1Char(':') + text(name.last());
        }
    }
    // split() returns at least one part, so last() is valid even for an empty path.
    return text(parts.last());
}

QSet<QByteArray> specializedRootPaths(const host::FileSystem& fs, CatalogueProfile profile)
{
    QSet<QByteArray> set;
    for (CleanupCategory c : allCases()) {
        if (group(c) != CategoryGroup::developer)
            continue;
        // The set holds standardized spellings, so a path must be standardized the same way before
        // it is looked up.
        for (const QByteArray& root : roots(fs, c, profile))
            set.insert(fs.standardize(root));
    }
    return set;
}

} // namespace Catalogue
