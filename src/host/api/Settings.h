#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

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
    // The value under `key` as text, as a hand-edited file holds it (a byte value decoded as
    // UTF-8), or nothing when the key is absent.
    virtual std::optional<QString> text(const QString& key) const = 0;
    // Where the values live, for messages.
    virtual QString fileName() const = 0;
};

} // namespace host
