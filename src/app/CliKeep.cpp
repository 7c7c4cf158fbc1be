/*
 * Carries out the keep command, which lists, adds or removes paths on the keep list. A path is
 * first made absolute, then handed to the list, whose answer (changed, unchanged or not saved)
 * decides the message and the exit status. Whether something exists at a path affects only what is
 * printed, never whether the path may be kept.
 */
#include "Cli.h"

#include "FileSystem.h"
#include "KeepList.h"
#include "Settings.h"

namespace cli {

namespace {

int listKept(const KeepList& keep, bool json, Console& console, const host::FileSystem& fs)
{
    const QList<QByteArray> paths = keep.paths();
    if (json) {
        QByteArray out = "{\"kept\": [";
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const std::optional<host::FileStatus> st = fs.fileStatus(paths[i], false);
            // An entry counts as missing only when a status was obtained and says there is
            // nothing. If no status could be had, exists is true, so a failed lookup is not
            // reported as a missing file.
            const bool exists = !st || st->kind != host::FileKind::none;
            out += (i > 0 ? ", " : "") + QByteArray("{\"path\": ") + jsonString(paths[i]) +
                   ", \"exists\": " + (exists ? "true" : "false") + "}";
        }
        out += "]}\n";
        console.write(console.out, QString::fromUtf8(out));
        return 0;
    }
    if (paths.isEmpty()) {
        console.write(console.out, QStringLiteral("Nothing is kept.\n"));
        return 0;
    }
    QString out;
    for (const QByteArray& path : paths) {
        out += terminalPath(path);
        if (fs.kind(path, false) == host::FileKind::none)
            out += QStringLiteral("  (not there now)");
        out += QLatin1Char('\n');
    }
    console.write(console.out, out);
    return 0;
}

} // namespace

int runKeep(const Invocation& invocation, Console& console, const Services& services)
{
    const host::FileSystem& fs = services.access.files;
    // The program's entry point always hands one over; a list of its own otherwise.
    std::optional<KeepList> own;
    // The list made here lives in own, declared outside the condition, because keep may point into
    // it until the function returns.
    KeepList* keep = services.access.keep;
    if (!keep)
        keep = &own.emplace(services.settings);

    // Listing comes first and returns, so a path or --remove given beside --list is not acted on.
    if (invocation.isSet(QStringLiteral("list")))
        return listKept(*keep, invocation.isSet(QStringLiteral("json")), console, fs);

    const bool removing = invocation.isSet(QStringLiteral("remove"));
    const QString written =
        removing ? invocation.value(QStringLiteral("remove")) : invocation.words.value(0);
    // Relative paths are resolved against the working folder before either action. Adding and
    // removing therefore compare the same form, and a path kept by a relative name can be removed
    // by its absolute one.
    const QByteArray path =
        KeepList::absolute(fs, argumentBytes(written), KeepList::workingFolder(fs));
    const QString shown = terminalPath(path);
    const KeepList::Change change = removing ? keep->remove(path) : keep->add(path);
    switch (change) {
    case KeepList::Change::notSaved:
        console.write(console.err,
                      QStringLiteral("dustoria keep: cannot save the keep list in %1\n")
                          .arg(services.settings.fileName()));
        return 1;
    case KeepList::Change::unchanged:
        // Unchanged means different things: removing a path that was not on the list fails with 1,
        // while adding one already there has reached its goal and returns 0.
        if (removing) {
            console.write(console.err,
                          QStringLiteral("dustoria keep: %1 is not on the keep list\n").arg(shown));
            return 1;
        }
        console.write(console.out, QStringLiteral("Already kept: %1\n").arg(shown));
        return 0;
    case KeepList::Change::changed:
        break;
    }
    // Only a saved change gets this far; the other two answers have returned above.
    if (removing) {
        console.write(console.out, QStringLiteral("No longer kept: %1\n").arg(shown));
        return 0;
    }
    QString out = QStringLiteral("Kept: %1\n").arg(shown);
    if (fs.kind(path, false) == host::FileKind::none)
        out += QStringLiteral("Nothing is there now; it stays kept if it comes back.\n");
    console.write(console.out, out);
    return 0;
}

} // namespace cli
