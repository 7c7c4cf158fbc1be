#pragma once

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

} // namespace toolOutput
