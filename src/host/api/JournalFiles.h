#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The folder that keeps one journal file per cleanup. Names are bare file names inside it; the
// host knows nothing of what a journal says.
namespace host {

class JournalFiles {
public:
    virtual ~JournalFiles() = default;

    // Where the journals lie, for messages.
    virtual QByteArray folder() const = 0;

    // Replaces (or creates) the journal `name` with `bytes` in one step: a reader sees the old
    // content or the new, never a part, and a crash leaves one of the two. Private to the user.
    // Empty on success, else a readable reason.
    virtual QString write(const QString& name, const QByteArray& bytes) = 0;

    // The names of the journals (*.json) in the folder, in no particular order.
    virtual QStringList names() const = 0;

    // The bytes of one journal; nullopt when it cannot be read.
    virtual std::optional<QByteArray> read(const QString& name) const = 0;

    // Renames a journal that cannot be understood to NAME.damaged, so that it is kept for a person
    // to look at and no longer read. Empty on success, else a readable reason.
    virtual QString setAside(const QString& name) = 0;
};

} // namespace host
