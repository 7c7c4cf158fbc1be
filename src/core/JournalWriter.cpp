/*
 * Mirrors a running cleanup in one journal that is rewritten as a whole at each save. The
 * constructor fills in the plan, each outcome then overwrites the next planned entry, and
 * finishing cuts off what was not reached. The position in the plan is the only link between an
 * outcome and its item, so outcomes must arrive in plan order, one per item. A write that fails is
 * logged once and does not interrupt the caller.
 */
#include "JournalWriter.h"

#include "FileSystem.h"
#include "JournalFiles.h"
#include "Trash.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcJournal, "dustoria.journal", QtWarningMsg)

namespace {

CleanupJournal::Entry::Kind entryKind(CleanupOutcome::Kind kind)
{
    using K = CleanupJournal::Entry::Kind;
    // There is no default case, so a compiler can warn when a new kind is left out; a value
    // outside the cases is recorded as failed.
    switch (kind) {
    case CleanupOutcome::Kind::moved:
        return K::moved;
    case CleanupOutcome::Kind::erased:
        return K::erased;
    case CleanupOutcome::Kind::refused:
        return K::refused;
    case CleanupOutcome::Kind::alreadyGone:
        return K::alreadyGone;
    case CleanupOutcome::Kind::failed:
        break;
    }
    return K::failed;
}

} // namespace

JournalWriter::JournalWriter(const HostAccess& access, host::JournalFiles& files,
                             CleanupJournal::Origin origin, const QList<ScanItem>& items,
                             const QStringList& categories)
    : m_access(access), m_files(files)
{
    m_journal.started = QDateTime::currentDateTime();
    m_journal.id = CleanupJournal::newId(m_journal.started);
    m_journal.origin = origin;
    m_journal.categories = categories;
    m_journal.entries.reserve(items.size());
    for (const ScanItem& item : items) {
        CleanupJournal::Entry entry;
        entry.path = item.path;
        // The scanned size stands in until record() replaces it with the outcome's own figure.
        entry.bytes = item.size;
        m_journal.entries.append(entry);
    }
    // Besides storing the plan, this first save starts the timer that record() tests.
    save();
}

void JournalWriter::record(const CleanupOutcome& outcome, const QByteArray& location)
{
    // Surplus outcomes are dropped, which keeps m_next within the list for the resize in finish().
    if (m_next >= m_journal.entries.size())
        return;
    CleanupJournal::Entry& entry = m_journal.entries[m_next++];
    entry.kind = entryKind(outcome.kind);
    entry.bytes = outcome.bytes;
    entry.reason = outcome.reason;
    if (entry.kind == CleanupJournal::Entry::Kind::moved) {
        // How to know the entry again in the Trash: names there are reused.
        entry.trashLocation = location;
        // The last "/files/" splits the path: "/home/u/Trash/files/a" gives the can
        // "/home/u/Trash". Without a match, or with one at position 0, the can stays empty.
        const qsizetype files = location.lastIndexOf("/files/");
        entry.can = files > 0 ? location.left(files) : QByteArray();
        if (const std::optional<host::TrashInfo> info = m_access.trash.trashInfo(location)) {
            entry.infoPath = info->originalPath;
            entry.deletionDate = info->deletionDate.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        }
        // The entry itself is examined, not a link's target, because device and inode must
        // identify what lies in the Trash.
        if (const auto status = m_access.files.fileStatus(location, false);
            status && status->kind != host::FileKind::none) {
            entry.device = status->id.device;
            entry.inode = status->id.inode;
        }
    }
    if (++m_unsaved >= batchItems || m_sinceSave.hasExpired(batchMs))
        save();
}

void JournalWriter::finish(bool stopped, std::optional<std::int64_t> diskFreeAfter)
{
    // m_next equals the number of recorded outcomes: ten planned items stopped after four leave
    // four entries.
    m_journal.entries.resize(m_next);
    m_journal.state = stopped ? CleanupJournal::State::stopped : CleanupJournal::State::finished;
    m_journal.ended = QDateTime::currentDateTime();
    m_journal.diskFreeAfter = diskFreeAfter;
    save();
}

void JournalWriter::save()
{
    // Count and clock restart even if the write fails, so the next try waits for a new batch. It
    // carries the whole journal, including what the failed write held.
    m_unsaved = 0;
    m_sinceSave.start();
    const QString error = m_files.write(m_journal.fileName(), m_journal.toJson());
    if (!error.isEmpty() && !m_warned) {
        // The cleanup goes on: the Trash keeps what it needs to restore by hand.
        m_warned = true;
        qCWarning(lcJournal).noquote() << "cannot write the cleanup's journal:" << error;
    }
}
