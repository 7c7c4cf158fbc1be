/*
 * Turns stored cleanup records back into journals and writes them out again. Loading a list and
 * finding one by id share a single reader, which parses a record, checks it against its file name
 * and reports trouble as a line of text. Nothing is remembered between calls, so each works on
 * what the given JournalFiles holds at that moment.
 */
#include "JournalArchive.h"

#include "JournalFiles.h"

#include <algorithm>

namespace JournalArchive {

namespace {

// A failure gives nullopt and exactly one note, so callers can simply skip the record. A file
// whose bytes cannot be read stays where it is; only one that was read and rejected is moved.
std::optional<CleanupJournal> readOne(host::JournalFiles& files, const QString& name,
                                      QStringList& notes)
{
    const std::optional<QByteArray> bytes = files.read(name);
    if (!bytes) {
        notes.append(QStringLiteral("The cleanup record %1 cannot be read").arg(name));
        return std::nullopt;
    }
    QString error;
    std::optional<CleanupJournal> journal = CleanupJournal::fromJson(*bytes, &error);
    // A renamed or copied record can parse well, yet its id would lead to another file, so it is
    // treated as damaged.
    if (journal && journal->fileName() != name) {
        error = QStringLiteral("it names another cleanup");
        journal.reset();
    }
    if (journal)
        return journal;
    // An empty result means the move worked; otherwise it is the reason, shown at the end of the
    // note.
    const QString aside = files.setAside(name);
    notes.append(aside.isEmpty()
                     ? QStringLiteral("The cleanup record %1 is damaged (%2); it was set aside "
                                      "as %1.damaged")
                           .arg(name, error)
                     : QStringLiteral("The cleanup record %1 is damaged (%2) and could not be "
                                      "set aside: %3")
                           .arg(name, error, aside));
    return std::nullopt;
}

} // namespace

Loaded load(host::JournalFiles& files, qsizetype limit)
{
    QStringList names = files.names();
    // Names begin with the start time, so the newest sort last.
    std::sort(names.begin(), names.end(), std::greater<>());
    Loaded loaded;
    for (const QString& name : names) {
        // Only journals that were read count towards the limit: with limit 2 and the newest of
        // three damaged, the two older ones are returned.
        if (limit >= 0 && loaded.journals.size() >= limit)
            break;
        if (std::optional<CleanupJournal> journal = readOne(files, name, loaded.notes))
            loaded.journals.append(std::move(*journal));
    }
    // Names decide which files are read, the parsed start time decides the final order; equal
    // times keep the name order.
    std::stable_sort(
        loaded.journals.begin(), loaded.journals.end(),
        [](const CleanupJournal& a, const CleanupJournal& b) { return a.started > b.started; });
    return loaded;
}

std::optional<CleanupJournal> find(host::JournalFiles& files, const QString& id, QStringList* notes)
{
    if (!CleanupJournal::isValidId(id))
        return std::nullopt;
    const QString name = id + QStringLiteral(".json");
    // Checked before reading, so that an unknown id gives nullopt without a note about an
    // unreadable record.
    if (!files.names().contains(name))
        return std::nullopt;
    QStringList lines;
    std::optional<CleanupJournal> journal = readOne(files, name, lines);
    if (notes)
        notes->append(lines);
    return journal;
}

QString save(host::JournalFiles& files, const CleanupJournal& journal)
{
    return files.write(journal.fileName(), journal.toJson());
}

} // namespace JournalArchive
