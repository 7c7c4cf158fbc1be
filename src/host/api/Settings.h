#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace host {

// The application's persistent key-value store. Each value is one opaque byte buffer; callers
// keep their own document format inside it.
class Settings {
public:
    virtual ~Settings() = default;

    // The bytes under `key`, or nothing when the key is absent or holds something other than a
    // byte value.
    virtual std::optional<QByteArray> value(const QString& key) const = 0;
    // Replaces the value under `key` and writes it through. False when it did not reach the
    // disk; the previous value is then still the stored one.
    virtual bool setValue(const QString& key, const QByteArray& bytes) = 0;
};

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

    // Where the values live.
    QString fileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace host
