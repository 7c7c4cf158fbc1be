#pragma once

#include "Settings.h"

#include <QString>

#include <memory>

class QSettings;

namespace host {

// QSettings in the native format under organisation and application "Dustoria" (on Linux
// ~/.config/Dustoria/Dustoria.conf). A save goes to a temporary file that is renamed over the
// old one, so a crash leaves either the old or the new file, never a torn one.
class QtSettings final : public Settings {
public:
    // The user's settings, located from the environment at construction time.
    QtSettings();
    // A settings file at an explicit path (same format).
    explicit QtSettings(const QString& filePath);
    ~QtSettings() override;

    std::optional<QByteArray> value(const QString& key) const override;
    bool setValue(const QString& key, const QByteArray& bytes) override;
    std::optional<QString> text(const QString& key) const override;

    QString fileName() const override;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace host
