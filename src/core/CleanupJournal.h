#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The record of one cleanup, kept so that it can be looked back on and undone: what it was to
// touch, what happened to each item and, for each item moved to the Trash, where it went and how
// to know it again there. Stored as JSON, one file per cleanup.
struct CleanupJournal {
    // What started the cleanup.
    enum class Origin { window, panel, schedule, terminal };
    // running: written before the first item and after each batch; a journal still "running"
    // when read again belongs to a cleanup that ended without a word (a crash, a power cut).
    enum class State { running, finished, stopped };

    struct Entry {
        enum class Kind { pending, moved, erased, refused, failed, alreadyGone };
        // What became of a moved item afterwards.
        enum class Return {
            none, // still in the Trash as far as anyone knows
            back, // put back (by us or by someone else)
            gone, // no longer in the Trash: emptied, or taken out of it elsewhere
        };

        // The item's original path, raw bytes.
        QByteArray path;
        Kind kind = Kind::pending;
        std::int64_t bytes = 0;
        // Why it was left in place (refused, failed).
        QString reason;
        // Moved items: the entry in the can's files/ folder, the can, what its .trashinfo said
        // (Path= decoded, DeletionDate as written) and the entry's device and inode after the move.
        QByteArray trashLocation;
        QByteArray can;
        QByteArray infoPath;
        QString deletionDate;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        Return returned = Return::none;

        // Moved, and not known to be back or gone: a put back may bring it home.
        bool inTrash() const { return kind == Kind::moved && returned == Return::none; }
        bool leftInPlace() const { return kind == Kind::refused || kind == Kind::failed; }

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Sums over the entries, for the history.
    struct Totals {
        std::int64_t movedCount = 0;
        std::int64_t movedBytes = 0;
        std::int64_t erasedCount = 0;
        std::int64_t erasedBytes = 0;
        std::int64_t leftCount = 0;
        std::int64_t leftBytes = 0;
        std::int64_t goneCount = 0; // already gone when the cleanup came to them
        std::int64_t inTrashCount = 0;
        std::int64_t inTrashBytes = 0;
        std::int64_t backCount = 0;
        // Each distinct reason an item was left in place, in order of first appearance.
        QStringList reasons;
    };

    QString id;
    QDateTime started;
    QDateTime ended; // invalid while running
    Origin origin = Origin::window;
    // The categories' titles.
    QStringList categories;
    State state = State::running;
    QList<Entry> entries;
    // Free bytes on the home's file system when the cleanup ended; nullopt when not measured.
    std::optional<std::int64_t> diskFreeAfter;

    friend bool operator==(const CleanupJournal&, const CleanupJournal&) = default;

    // A new id for a cleanup started at `when`: its local time to the second and a random tag,
    // so ids sort by time and two cleanups in one second differ.
    static QString newId(const QDateTime& when);
    // Whether `id` has the shape newId() gives (the command line checks what it is handed).
    static bool isValidId(const QString& id);
    // The journal's file name.
    QString fileName() const { return id + QStringLiteral(".json"); }

    Totals totals() const;

    QByteArray toJson() const;
    // nullopt for anything that is not a journal this program wrote: not JSON, another version,
    // a field missing or of the wrong type, an unknown word, a path that does not decode;
    // `error` then says what.
    static std::optional<CleanupJournal> fromJson(const QByteArray& bytes,
                                                  QString* error = nullptr);

    static QString originName(Origin origin);
    static QString stateName(State state);
    static QString kindName(Entry::Kind kind);
};
