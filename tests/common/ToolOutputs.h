#pragma once

#include <QByteArray>

// What the developer tools print, as the tests hand it to the parsers and to stand-in tools.
namespace toolOutput {

// `docker system df` as current releases print it (no total line anywhere).
inline constexpr char dockerDf[] = "TYPE            TOTAL     ACTIVE    SIZE      RECLAIMABLE\n"
                                   "Images          23        4         16.43GB   9.127GB (55%)\n"
                                   "Containers      6         1         212.3MB   197.1MB (92%)\n"
                                   "Local Volumes   5         2         1.207GB   836.2MB (69%)\n"
                                   "Build Cache     112       0         3.281GB   3.281GB\n";

// Its first rows alone: images and containers, 9.324GB reclaimable in all.
inline constexpr char dockerDfImagesAndContainers[] =
    "TYPE            TOTAL     ACTIVE    SIZE      RECLAIMABLE\n"
    "Images          23        4         16.43GB   9.127GB (55%)\n"
    "Containers      6         1         212.3MB   197.1MB (92%)\n";

// The same table from older releases: a space between number and unit.
inline constexpr char dockerDfSpaced[] =
    "TYPE                TOTAL               ACTIVE              SIZE                RECLAIMABLE\n"
    "Images              5                   2                   16.43 MB            11.63 MB "
    "(70%)\n"
    "Containers          2                   0                   212 B               212 B (100%)\n"
    "Local Volumes       2                   1                   36 B                0 B (0%)\n";

// `brew cleanup -n` (dry run).
inline constexpr char brewDryRun[] =
    "Would remove: /home/linuxbrew/.cache/Homebrew/node--20.1.0 (24.3MB)\n"
    "Would remove: /home/linuxbrew/.linuxbrew/Cellar/openssl@3/3.1.0 (1,234 files, 27.9MB)\n"
    "==> This operation would free approximately 52.2MB of disk space.\n";

// `brew cleanup -s` after removing things: several "Removing"/"removed" lines.
inline constexpr char brewCleanup[] =
    "Removing: /home/linuxbrew/.cache/Homebrew/node--20.1.0... (24.3MB)\n"
    "Pruned 3 symbolic links from /home/linuxbrew/.linuxbrew\n"
    "Removed 12 files from the download cache\n"
    "  Removed 2 old versions (31.5MB)  \n"
    "Finished.\n";

// The Flatpak check's three listings as flatpak prints them to a pipe.
inline constexpr char flatpakRuntimes[] =
    "org.freedesktop.Platform.GL.default/x86_64/23.08\t\t450.9 MB\n"
    "org.freedesktop.Platform/x86_64/22.08\torg.freedesktop.Platform/x86_64/22.08\t203.7 MB\n"
    "org.freedesktop.Platform/x86_64/23.08\torg.freedesktop.Platform/x86_64/23.08\t210.5 MB\n"
    "org.freedesktop.Sdk/x86_64/23.08\torg.freedesktop.Sdk/x86_64/23.08\t694.3 MB\n"
    "org.gnome.Platform.Locale/x86_64/44\t\t17.1 kB\n"
    "org.gnome.Platform/x86_64/44\torg.gnome.Platform/x86_64/44\t372.9 MB\n";
inline constexpr char flatpakApps[] =
    "org.mozilla.firefox\torg.freedesktop.Platform/x86_64/23.08\n";
inline constexpr char flatpakPins[] = "  runtime/org.freedesktop.Sdk/x86_64/23.08\n";

// A stand-in flatpak: logs each call's arguments to ~/calls and its LC_ALL to ~/locales, answers
// the check's three listings (the second one failing with `appsStatus`) and fails anything else
// it does not know; `uninstall` prints what flatpak prints.
inline QByteArray fakeFlatpak(int appsStatus = 0)
{
    return "echo \"$*\" >> \"$HOME/calls\"\n"
           "echo \"${LC_ALL-unset}\" >> \"$HOME/locales\"\n"
           "case \"$*\" in\n"
           "'list --user --runtime --all --columns=ref,runtime,size') printf '" +
           QByteArray(flatpakRuntimes).replace("\t", "\\t").replace("\n", "\\n") +
           "' ;;\n"
           "'list --app --columns=application,runtime') printf '" +
           QByteArray(flatpakApps).replace("\t", "\\t").replace("\n", "\\n") + "'; exit " +
           QByteArray::number(appsStatus) +
           " ;;\n"
           "'pin --user') printf '" +
           QByteArray(flatpakPins).replace("\n", "\\n") +
           "' ;;\n"
           "'uninstall --user --unused -y') echo 'Uninstalling\u2026'; echo 'Done.' ;;\n"
           "*) echo \"unknown: $*\" >&2; exit 9 ;;\n"
           "esac";
}

} // namespace toolOutput
