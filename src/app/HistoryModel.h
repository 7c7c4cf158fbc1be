#pragma once

#include "CleanupJournal.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <optional>

class JournalStore;

// The History screen's rows: one per cleanup the journal store has read, newest first, with
// its totals in words and numbers. Follows the store one way; putting back goes to the store.
class HistoryModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // One line per journal found damaged and set aside since the model was made.
    Q_PROPERTY(QStringList notes READ notes NOTIFY notesChanged)
    // The chart's cleanups, oldest first, the newest `chartLength` of them: maps with `moved`,
    // `erased` and `freeAfter` in bytes (-1 when not measured), `day` ("3 Oct") and `cleanupId`.
    Q_PROPERTY(QVariantList chartPoints READ chartPoints NOTIFY chartChanged)
    // The chart in one sentence, for its accessible description: "12 cleanups since 3 Oct;
    // 8.1 GB moved, 1.2 GB deleted for good; free space now 41 GB".
    Q_PROPERTY(QString chartSummary READ chartSummary NOTIFY chartChanged)

public:
    static constexpr qsizetype chartLength = 30;

    enum Role {
        CleanupIdRole = Qt::UserRole + 1,
        StartedRole,
        WhenRole,       // "20 Dec 2026, 03:00"
        OriginRole,     // "From the window", "From the panel", "On schedule", "From the terminal"
        CategoriesRole, // the titles joined: "User Caches, Logs"
        StateRole,      // "finished", "stopped" or "unfinished" (ended without a word)
        StateTextRole,  // "", "Stopped" or "Ended without finishing"
        MovedCountRole,
        MovedBytesRole,
        ErasedCountRole,
        ErasedBytesRole,
        LeftCountRole,
        LeftBytesRole,
        LeftReasonsRole,
        GoneCountRole,
        InTrashCountRole,
        InTrashBytesRole,
        DiskFreeAfterRole, // bytes; -1 when not measured
        LinesRole,         // what the cleanup did, a line per kind of outcome
    };
    Q_ENUM(Role)

    // `journals` outlives the model.
    explicit HistoryModel(JournalStore& journals, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QStringList& notes() const { return m_notes; }
    QVariantList chartPoints() const;
    QString chartSummary() const;

signals:
    void countChanged();
    void notesChanged();
    void chartChanged();

private:
    struct Row {
        QString id;
        QDateTime started;
        CleanupJournal::Origin origin = CleanupJournal::Origin::window;
        QStringList categories;
        CleanupJournal::State state = CleanupJournal::State::finished;
        std::int64_t movedCount = 0;
        std::int64_t movedBytes = 0;
        std::int64_t erasedCount = 0;
        std::int64_t erasedBytes = 0;
        std::int64_t leftCount = 0;
        std::int64_t leftBytes = 0;
        QStringList reasons;
        std::int64_t goneCount = 0;
        std::int64_t inTrashCount = 0;
        std::int64_t inTrashBytes = 0;
        std::optional<std::int64_t> diskFreeAfter;
    };

    void read();

    JournalStore& m_journals;
    QList<Row> m_rows;
    QStringList m_notes;
};
