#pragma once

#include "CleanupJournal.h"

#include <optional>

namespace host {
class JournalFiles;
}

// The journals kept on disk: read newest first, one found by id, one saved again. A journal that
// cannot be understood is set aside (renamed *.damaged) with a line saying so; it never stops the
// others being read.
namespace JournalArchive {

struct Loaded {
    // Newest first.
    QList<CleanupJournal> journals;
    // One readable line per journal set aside.
    QStringList notes;
};

// The newest `limit` journals (all with a negative limit).
Loaded load(host::JournalFiles& files, qsizetype limit = -1);

// The journal with that id, or nullopt (a damaged one is set aside and noted).
std::optional<CleanupJournal> find(host::JournalFiles& files, const QString& id,
                                   QStringList* notes = nullptr);

// Writes the journal again; empty on success, else a readable reason.
QString save(host::JournalFiles& files, const CleanupJournal& journal);

} // namespace JournalArchive
