#include "SafetyGuard.h"

#include "CleanupCategory.h"
#include "FileSystem.h"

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

constexpr const char* blockedFragments[] = {
    "/.git/",       "/.git",        "/.env",
    "/.envrc",      "/.ssh/",       "/.aws/credentials",
    "/.aws/config", "/.gnupg/",     "/.config/gh/hosts.yml",
    "id_rsa",       "id_ed25519",   "id_ecdsa",
    ".keychain",    ".keychain-db", "node_modules",
};

bool isAtOrBelow(const QByteArray& path, const QByteArray& prefix)
{
    return path.startsWith(prefix) &&
           (path.size() == prefix.size() || path.at(prefix.size()) == '/');
}

bool linuxRulesApply()
{
#if defined(Q_OS_LINUX)
    return true;
#else
    return Catalogue::activeProfile() == CatalogueProfile::linuxDesktop;
#endif
}

} // namespace

QList<QByteArray> workPaths()
{
    const QByteArray home = host::fileSystem().homeDirectory();
    QList<QByteArray> paths;
    paths.reserve(int(std::size(workDirectories)));
    for (const char* relative : workDirectories)
        paths.append(home + '/' + relative);
    return paths;
}

bool isSafe(const QByteArray& path)
{
    const host::FileSystem& fs = host::fileSystem();
    const QByteArray p = fs.standardize(path);
    const QByteArray home = fs.homeDirectory();

    if (p == "/")
        return false;
    if (p == home)
        return false;
    if (p.isEmpty())
        return false;
    // A relative path would be judged against whatever the working directory happens to be.
    if (!p.startsWith('/'))
        return false;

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

    for (const QByteArray& work : workPaths()) {
        if (isAtOrBelow(p, work))
            return false;
    }

    for (const char* fragment : blockedFragments) {
        if (p.contains(fragment))
            return false;
    }
    return true;
}

} // namespace SafetyGuard
