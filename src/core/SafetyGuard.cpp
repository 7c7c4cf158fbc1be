#include "SafetyGuard.h"

#include "CleanupCategory.h"

namespace SafetyGuard {

namespace {

// Locations that belong to the operating system, on both hosts the catalogue knows.
constexpr const char* systemPrefixes[] = {
    "/System", "/Library",      "/private", "/usr",     "/bin",
    "/sbin",   "/Applications", "/cores",   "/Volumes",
};

// The Linux file-system hierarchy's own locations. "/root" is the administrator's home: it is
// refused unless it is the current home, in which case the home rules below apply instead.
constexpr const char* linuxPrefixes[] = {
    "/etc", "/var",  "/boot", "/dev",   "/proc", "/sys",   "/run",   "/opt",
    "/srv", "/snap", "/mnt",  "/media", "/lib",  "/lib32", "/lib64", "/root",
};

constexpr const char* workDirectories[] = {
    "Documents/Projects", "Documents/Code", "Documents/Work",  "Documents/GitHub",
    "Documents/Repos",    "Documents/Dev",  "Documents/Notes", "Documents/Research",
    "Desktop/Projects",   "Desktop/Code",   "Desktop/Work",    "Desktop/GitHub",
    "Desktop/Repos",      "Desktop/Dev",    "Desktop/Notes",   "Desktop/Research",
};

// Home-relative places that hold secrets: refused themselves, below and above.
constexpr const char* secretPaths[] = {
    ".ssh", ".gnupg", ".aws", ".password-store", ".local/share/keyrings", ".config/gh/hosts.yml",
};

// Folders that hold secrets wherever they are: a path with such a component is refused.
constexpr const char* secretNames[] = {".ssh", ".gnupg", ".aws", ".password-store", "keyrings"};

constexpr const char* blockedFragments[] = {
    "/.git/",       "/.git",        "/.env",
    "/.envrc",      "/.ssh/",       "/.aws/credentials",
    "/.aws/config", "/.gnupg/",     "/.config/gh/hosts.yml",
    "id_rsa",       "id_ed25519",   "id_ecdsa",
    ".keychain",    ".keychain-db", "node_modules",
};

// Views, so that the fixed places are compared where they lie, without a copy per path.
bool isAtOrBelow(QByteArrayView path, QByteArrayView prefix)
{
    return path.startsWith(prefix) &&
           (path.size() == prefix.size() || path.at(prefix.size()) == '/' || prefix == "/");
}

bool isStrictlyBelow(QByteArrayView path, QByteArrayView folder)
{
    return path.size() > folder.size() && isAtOrBelow(path, folder);
}

bool linuxRulesApply()
{
#if defined(Q_OS_LINUX)
    return true;
#else
    return Catalogue::hostProfile == CatalogueProfile::linuxDesktop;
#endif
}

bool isSystemPrefix(const QByteArray& path)
{
    for (const char* prefix : systemPrefixes) {
        if (path == prefix)
            return true;
    }
    for (const char* prefix : linuxPrefixes) {
        if (path == prefix)
            return true;
    }
    return false;
}

// A home below a system location (/var/home/USER on image-based desktops) is the user's own:
// the system prefixes do not reach into it. Only for a home at least two levels deep that is
// not itself a system location, so that a home of "/" or "/var" lifts nothing.
bool homeLiftsPrefixes(const QByteArray& home)
{
    return home.startsWith('/') && home.count('/') >= 2 && !home.endsWith('/') &&
           !isSystemPrefix(home);
}

QList<QByteArray> workPathsOf(const QByteArray& home)
{
    QList<QByteArray> paths;
    paths.reserve(qsizetype(std::size(workDirectories)));
    for (const char* relative : workDirectories)
        paths.append(home + '/' + relative);
    return paths;
}

QList<QByteArray> secretPathsOf(const host::FileSystem& fs, const QByteArray& home)
{
    QList<QByteArray> paths;
    for (const char* relative : secretPaths)
        paths.append(home + '/' + relative);
    // The keyrings live in the data folder, wherever it was moved.
    const QByteArray data = fs.userDirectory(host::UserDirectory::data);
    if (!data.isEmpty())
        paths.append(data + "/keyrings");
    return paths;
}

bool hasSecretComponent(const QByteArray& path)
{
    for (const char* name : secretNames) {
        const QByteArrayView component(name);
        for (qsizetype at = path.indexOf(component); at >= 0;
             at = path.indexOf(component, at + 1)) {
            const qsizetype end = at + component.size();
            if (at > 0 && path.at(at - 1) == '/' && (end == path.size() || path.at(end) == '/'))
                return true;
        }
    }
    return false;
}

ChildJudge::HomePlaces placesOf(const host::FileSystem& fs, const QByteArray& home)
{
    return {home, workPathsOf(home), secretPathsOf(fs, home)};
}

// The rules for one spelling of a path (standardized, absolute) against one spelling of home.
bool judge(const QByteArray& p, const ChildJudge::HomePlaces& places)
{
    const QByteArray& home = places.home;
    if (p.isEmpty() || p == "/")
        return false;
    // A relative path would be judged against whatever the working directory happens to be.
    if (!p.startsWith('/'))
        return false;
    // The home, and every folder that holds it.
    if (isAtOrBelow(home, p))
        return false;

    if (!(homeLiftsPrefixes(home) && isStrictlyBelow(p, home))) {
        for (const char* prefix : systemPrefixes) {
            if (isAtOrBelow(p, prefix))
                return false;
        }
        if (linuxRulesApply()) {
            for (const char* prefix : linuxPrefixes) {
                if (qstrcmp(prefix, "/root") == 0 && home == "/root")
                    continue;
                if (isAtOrBelow(p, prefix))
                    return false;
            }
        }
    }

    // Work and secret folders: themselves, what lies below them, and what holds them.
    for (const QByteArray& work : places.work) {
        if (isAtOrBelow(p, work) || isAtOrBelow(work, p))
            return false;
    }
    for (const QByteArray& secret : places.secret) {
        if (isAtOrBelow(p, secret) || isAtOrBelow(secret, p))
            return false;
    }
    if (hasSecretComponent(p))
        return false;

    for (const char* fragment : blockedFragments) {
        if (p.contains(fragment))
            return false;
    }
    return true;
}

QByteArray parentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

} // namespace

QList<QByteArray> workPaths(const host::FileSystem& fs)
{
    return workPathsOf(fs.homeDirectory());
}

namespace {

QByteArray realHomeOf(const host::FileSystem& fs, const QByteArray& home)
{
    const QByteArray real = fs.realPath(home);
    return real.isEmpty() ? home : real;
}

// The standardized path `p`, already judged as written, judged where it really lies: in
// `realParent`, where its folder's links lead (empty: the folder does not exist).
bool judgeWhereItLies(const QByteArray& p, const ChildJudge::HomePlaces& home,
                      const QByteArray& realParent, const ChildJudge::HomePlaces& realHome)
{
    if (realParent.isEmpty())
        return true; // nothing there to clean; judged by its path alone
    const QByteArray name = p.mid(p.lastIndexOf('/') + 1);
    const QByteArray real = realParent == "/" ? '/' + name : realParent + '/' + name;
    if (real == p && realHome.home == home.home)
        return true;
    return judge(real, realHome);
}

} // namespace

bool isSafe(const host::FileSystem& fs, const QByteArray& path)
{
    const QByteArray p = fs.standardize(path);
    const ChildJudge::HomePlaces home = placesOf(fs, fs.homeDirectory());
    if (!judge(p, home))
        return false;
    // Where it really lies: the item itself is not followed (a link is cleaned as the link),
    // the folders on the way are.
    const QByteArray realParent = fs.realPath(parentOf(p));
    const QByteArray realHome = realHomeOf(fs, home.home);
    return judgeWhereItLies(p, home, realParent,
                            realHome == home.home ? home : placesOf(fs, realHome));
}

ChildJudge::ChildJudge(const host::FileSystem& fs, const QByteArray& folder)
    : m_fs(fs), m_folder(fs.standardize(folder)), m_realFolder(fs.realPath(m_folder)),
      m_home(placesOf(fs, fs.homeDirectory()))
{
    const QByteArray realHome = realHomeOf(fs, m_home.home);
    m_realHome = realHome == m_home.home ? m_home : placesOf(fs, realHome);
}

bool ChildJudge::isSafe(const QByteArray& child) const
{
    const QByteArray p = m_fs.standardize(child);
    if (p.isEmpty() || parentOf(p) != m_folder)
        return SafetyGuard::isSafe(m_fs, child);
    if (!judge(p, m_home))
        return false;
    return judgeWhereItLies(p, m_home, m_realFolder, m_realHome);
}

const host::NameSet& protectedNames()
{
    static const host::NameSet names = [] {
        host::NameSet set{".git", "node_modules", ".env", ".envrc"};
        for (const char* name : secretNames)
            set.add(name);
        for (const char* key : {"id_rsa", "id_ed25519", "id_ecdsa"})
            set.add(key, true);
        return set;
    }();
    return names;
}

RootJudge::RootJudge(const host::FileSystem& fs, std::optional<host::PersonalFolder> own) : m_fs(fs)
{
    const QByteArray home = fs.homeDirectory();
    const QByteArray realHome = fs.realPath(home);

    // Every place that must not lie at or below a root, as written and where links lead.
    QList<QByteArray> homes = {home};
    if (!realHome.isEmpty() && realHome != home)
        homes.append(realHome);
    for (const QByteArray& h : homes) {
        m_guarded.append(h);
        m_guarded += workPathsOf(h);
    }
    for (host::PersonalFolder which : host::allPersonalFolders) {
        if (which == own)
            continue;
        const QByteArray personal = fs.personalFolder(which);
        if (personal.isEmpty())
            continue;
        m_guarded.append(personal);
        if (const QByteArray real = fs.realPath(personal); !real.isEmpty() && real != personal)
            m_guarded.append(real);
    }
}

bool RootJudge::isSafe(const QByteArray& folder) const
{
    const host::FileSystem& fs = m_fs;
    QList<QByteArray> forms = {fs.standardize(folder)};
    if (const QByteArray real = fs.realPath(folder); !real.isEmpty())
        forms.append(real);
    for (const QByteArray& f : forms) {
        if (f.isEmpty() || !f.startsWith('/') || f == "/")
            return false;
        for (const QByteArray& g : m_guarded) {
            if (isAtOrBelow(g, f))
                return false;
        }
    }
    return true;
}

} // namespace SafetyGuard
