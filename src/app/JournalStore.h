#pragma once

#include "CleanupJournal.h"
#include "PutBack.h"
#include "TrashEmptying.h"

#include <QFuture>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>
#include <QVariantMap>

class ScanStore;

namespace host {
class JournalFiles;
}

// The cleanups' journals for the window: the recent cleanups, read off the interface thread,
// and putting one back or deleting it from the Trash for good. Confined to the main thread; the
// disk is read and the Trash touched on one worker thread of its own, so loads and put backs never
// run side by side.
class JournalStore : public QObject {
    Q_OBJECT
    // A put back on its way.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The journal the last put back was about, its words ("Put back 12 items (1.2 GB) • 1 left
    // in the Trash") and a line per item that did not come back.
    Q_PROPERTY(QString putBackId READ putBackId NOTIFY putBackChanged)
    Q_PROPERTY(QString putBackSummary READ putBackSummary NOTIFY putBackChanged)
    Q_PROPERTY(QStringList putBackLines READ putBackLines NOTIFY putBackChanged)
    // The newest scheduled cleanup and how many of its items may still be put back.
    Q_PROPERTY(QString lastScheduledId READ lastScheduledId NOTIFY cleanupsChanged)
    Q_PROPERTY(int lastScheduledInTrash READ lastScheduledInTrash NOTIFY cleanupsChanged)
    // The journal the last emptying from the Trash was about, its words ("Deleted 12 items
    // (1.2 GB) for good • 1 left in the Trash: ...") and a line per item left there.
    Q_PROPERTY(QString emptiedId READ emptiedId NOTIFY emptiedChanged)
    Q_PROPERTY(QString emptiedSummary READ emptiedSummary NOTIFY emptiedChanged)
    Q_PROPERTY(QStringList emptiedLines READ emptiedLines NOTIFY emptiedChanged)
    // One line per journal found damaged and set aside.
    Q_PROPERTY(QStringList notes READ notes NOTIFY cleanupsChanged)

public:
    // How many cleanups are read.
    static constexpr qsizetype historyLength = 100;

    // `scans` and `files` outlive the store. A cleanup that ends through `scans` is read in.
    JournalStore(ScanStore& scans, host::JournalFiles& files, QObject* parent = nullptr);
    ~JournalStore() override;

    bool busy() const { return m_busy; }
    const QString& putBackId() const { return m_putBackId; }
    const QString& putBackSummary() const { return m_putBackSummary; }
    const QStringList& putBackLines() const { return m_putBackLines; }
    QString lastScheduledId() const;
    int lastScheduledInTrash() const;
    const QString& emptiedId() const { return m_emptiedId; }
    const QString& emptiedSummary() const { return m_emptiedSummary; }
    const QStringList& emptiedLines() const { return m_emptiedLines; }
    const QStringList& notes() const { return m_notes; }
    // Newest first.
    const QList<CleanupJournal>& cleanups() const { return m_cleanups; }

    // Reads the journals again.
    QFuture<void> reload();
    // The same for QML: a screen reads them again when shown (the command line may have
    // cleaned or put back meanwhile).
    Q_INVOKABLE void readAgain() { reload(); }
    // Puts back what the cleanup `id` moved and is still in the Trash; the journal is updated
    // and read in again.
    QFuture<PutBack::Result> putBack(const QString& id);
    Q_INVOKABLE void putBackCleanup(const QString& id) { putBack(id); }
    // Deletes for good what the cleanup `id` moved and the Trash still holds as recorded; the
    // journal is updated and read in again.
    QFuture<TrashEmptying::Result> emptyFromTrash(const QString& id);
    Q_INVOKABLE void emptyCleanupFromTrash(const QString& id) { emptyFromTrash(id); }
    // What the cleanup `id` moved that is still in the Trash, as read last: {count, bytes,
    // warning (the for-good confirmation's words), action (its button)}; count 0 when unknown.
    Q_INVOKABLE QVariantMap inTrash(const QString& id) const;

signals:
    void busyChanged();
    void putBackChanged();
    void emptiedChanged();
    void cleanupsChanged();

private:
    struct Loaded;
    void setBusy(bool busy);

    ScanStore& m_scans;
    host::JournalFiles& m_files;
    QThreadPool m_pool;
    bool m_busy = false;
    QString m_putBackId;
    QString m_putBackSummary;
    QStringList m_putBackLines;
    QString m_emptiedId;
    QString m_emptiedSummary;
    QStringList m_emptiedLines;
    QList<CleanupJournal> m_cleanups;
    QStringList m_notes;
};
