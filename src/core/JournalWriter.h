#pragma once

#include "CleanupJournal.h"
#include "CleanupResult.h"
#include "HostAccess.h"
#include "ScanItem.h"

#include <QElapsedTimer>

namespace host {
class JournalFiles;
}

// Keeps the journal of one cleanup on disk while it runs: the plan before the first item, then
// what happened, a batch at a time, and the end. Lives on the cleaning thread.
//
// A batch is every `batchItems` items or every `batchMs`, whichever comes first: each write
// replaces the whole file (and syncs it), so writing after every item would make a cleanup of
// many small items quadratic in bytes written and cost a sync per item, while a crash between
// two writes loses at most half a second of record, and what it moved still lies in the Trash
// with its .trashinfo, restorable by hand.
class JournalWriter {
public:
    static constexpr qsizetype batchItems = 200;
    static constexpr qint64 batchMs = 500;

    // Writes the plan: one pending entry per item, in order. `categories` are titles.
    JournalWriter(const HostAccess& access, host::JournalFiles& files,
                  CleanupJournal::Origin origin, const QList<ScanItem>& items,
                  const QStringList& categories);

    // The outcome of the next item (outcomes come in the items' order), with the entry's place
    // in the Trash when it was moved.
    void record(const CleanupOutcome& outcome, const QByteArray& location);
    // The end: items never reached leave the record; `stopped` when the cleanup was stopped.
    void finish(bool stopped, std::optional<std::int64_t> diskFreeAfter = std::nullopt);

    const CleanupJournal& journal() const { return m_journal; }

private:
    void save();

    const HostAccess& m_access;
    host::JournalFiles& m_files;
    CleanupJournal m_journal;
    qsizetype m_next = 0;
    qsizetype m_unsaved = 0;
    QElapsedTimer m_sinceSave;
    bool m_warned = false;
};
