/*
 * Keeps the recent cleanups in memory and runs the slow work on them, loading, putting back and
 * emptying from the Trash, as jobs on a pool. Results return to the store through `futures::then`,
 * which fills the members and then signals. An action loads its journal afresh from disk by id,
 * changes and saves it, and a reload afterwards brings the list in memory up to date. Lookups such
 * as `inTrash` read that list alone, so they tell the state of the last finished load.
 */
#include "JournalStore.h"

#include "CleanupWords.h"
#include "Futures.h"
#include "JournalArchive.h"
#include "ScanStore.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

JournalStore::JournalStore(ScanStore& scans, host::JournalFiles& files, QObject* parent)
    : QObject(parent), m_scans(scans), m_files(files)
{
    // One thread turns the pool into a queue: a reload asked for during a put back starts after it
    // and reads the journal that was saved.
    m_pool.setMaxThreadCount(1);
    connect(&scans, &ScanStore::lastResultChanged, this, [this] {
        if (!m_scans.lastJournalId().isEmpty())
            reload();
    });
    reload();
}

JournalStore::~JournalStore()
{
    // Jobs hold the journal files by reference, so the store waits for the running and queued ones
    // before it goes.
    m_pool.waitForDone();
}

QString JournalStore::lastScheduledId() const
{
    // The list runs newest first, so the first match is the latest scheduled cleanup.
    for (const CleanupJournal& journal : m_cleanups) {
        if (journal.origin == CleanupJournal::Origin::schedule)
            return journal.id;
    }
    return {};
}

int JournalStore::lastScheduledInTrash() const
{
    for (const CleanupJournal& journal : m_cleanups) {
        if (journal.origin == CleanupJournal::Origin::schedule)
            return int(journal.totals().inTrashCount);
    }
    return 0;
}

QFuture<void> JournalStore::reload()
{
    // The job captures the files and not `this`, so the worker thread touches none of the store's
    // members.
    host::JournalFiles& files = m_files;
    const QFuture<JournalArchive::Loaded> loading =
        QtConcurrent::run(&m_pool, [&files] { return JournalArchive::load(files, historyLength); });
    // Callers get this promise's future, not the load's: it finishes after the members are
    // replaced and `cleanupsChanged` is sent, so whoever waits for it sees the new list. QPromise
    // can only be moved; the shared pointer keeps the callback copyable.
    QPromise<void> promise;
    QFuture<void> done = promise.future();
    promise.start();
    futures::then(this, loading,
                  [this, promise = std::make_shared<QPromise<void>>(std::move(promise))](
                      const JournalArchive::Loaded& loaded) {
                      m_cleanups = loaded.journals;
                      m_notes = loaded.notes;
                      emit cleanupsChanged();
                      promise->finish();
                  });
    return done;
}

namespace {

// Runs `act` on the journal `id` on `pool` and saves the journal after it. A journal that cannot
// be found or saved is told in the result's lines.
template <typename Result, typename Act>
QFuture<Result> actOnJournal(QThreadPool& pool, const HostAccess& access, host::JournalFiles& files,
                             const QString& id, Act act)
{
    return QtConcurrent::run(&pool, [access, &files, id, act] {
        QStringList notes;
        std::optional<CleanupJournal> journal = JournalArchive::find(files, id, &notes);
        Result result;
        result.journalId = id;
        // Lines from the search, if there are any, say why the journal could not be had; without
        // them it is simply told as gone.
        if (!journal) {
            result.lines =
                notes.isEmpty()
                    ? QStringList{QStringLiteral("The record of this cleanup is no longer there")}
                    : notes;
            return result;
        }
        // Replaces the result prepared above whole, id included. The journal is saved whatever the
        // outcome, and a failed save only adds a line, since what `act` did on disk has already
        // happened.
        result = act(access, *journal);
        if (const QString error = JournalArchive::save(files, *journal); !error.isEmpty())
            result.lines.append(QStringLiteral("The cleanup's record could not be updated: ") +
                                error);
        return result;
    });
}

} // namespace

QFuture<PutBack::Result> JournalStore::putBack(const QString& id)
{
    setBusy(true);
    const QFuture<PutBack::Result> work =
        actOnJournal<PutBack::Result>(m_pool, m_scans.hostAccess(), m_files, id, &PutBack::run);
    // All three values are set before `putBackChanged`, so a listener never sees a new summary
    // beside old lines. The reload comes last because the counts in `m_cleanups` still date from
    // before the put back.
    futures::then(this, work, [this](const PutBack::Result& result) {
        m_putBackId = result.journalId;
        m_putBackSummary = PutBack::summary(result);
        m_putBackLines = result.lines;
        setBusy(false);
        emit putBackChanged();
        reload();
    });
    // This is the job's own future: it stands for the work on disk, not for the reload that
    // follows.
    return work;
}

QFuture<TrashEmptying::Result> JournalStore::emptyFromTrash(const QString& id)
{
    setBusy(true);
    const QFuture<TrashEmptying::Result> work = actOnJournal<TrashEmptying::Result>(
        m_pool, m_scans.hostAccess(), m_files, id, &TrashEmptying::run);
    futures::then(this, work, [this](const TrashEmptying::Result& result) {
        m_emptiedId = result.journalId;
        m_emptiedSummary = TrashEmptying::summary(result);
        m_emptiedLines = result.lines;
        setBusy(false);
        emit emptiedChanged();
        reload();
    });
    return work;
}

QVariantMap JournalStore::inTrash(const QString& id) const
{
    CleanupWords::Plan plan;
    for (const CleanupJournal& journal : m_cleanups) {
        if (journal.id == id) {
            const CleanupJournal::Totals totals = journal.totals();
            plan.eraseCount = totals.inTrashCount;
            plan.eraseBytes = totals.inTrashBytes;
            break;
        }
    }
    // Numbers go out as doubles, the number type of QML, which hold whole byte counts exactly up
    // to 2^53.
    return {{QStringLiteral("count"), double(plan.eraseCount)},
            {QStringLiteral("bytes"), double(plan.eraseBytes)},
            {QStringLiteral("warning"), CleanupWords::eraseWarning(plan)},
            {QStringLiteral("action"), CleanupWords::actionTitle(plan)}};
}

void JournalStore::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
