#pragma once

#include "JournalFiles.h"

namespace host {

// The journals in $XDG_STATE_HOME/Dustoria/journal (~/.local/state/Dustoria/journal when the
// variable is unset or relative), read from the environment on every call. The folders are made
// 0700 when missing, each file 0600, replaced atomically (QSaveFile).
class LinuxJournalFiles final : public JournalFiles {
public:
    QByteArray folder() const override;
    QString write(const QString& name, const QByteArray& bytes) override;
    QStringList names() const override;
    std::optional<QByteArray> read(const QString& name) const override;
    QString setAside(const QString& name) override;
};

} // namespace host
