#include "QtSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace host {

namespace {

const QString organisation = QStringLiteral("Dustoria");
const QString application = QStringLiteral("Dustoria");

std::unique_ptr<QSettings> userSettings()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // QSettings resolves its user folder once per process; resolving it here on every
    // construction lets a changed HOME or XDG_CONFIG_HOME take effect. Same file, same format.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QLatin1Char('/') + organisation + QLatin1Char('/') + application +
                         QStringLiteral(".conf");
    return std::make_unique<QSettings>(path, QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organisation,
                                       application);
#endif
}

} // namespace

QtSettings::QtSettings() : m_settings(userSettings())
{
    // A crash in the middle of a save must not leave half a file: only ever replace it whole.
    m_settings->setAtomicSyncRequired(true);
}

QtSettings::QtSettings(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::NativeFormat))
{
    m_settings->setAtomicSyncRequired(true);
}

QtSettings::~QtSettings() = default;

std::optional<QByteArray> QtSettings::value(const QString& key) const
{
    // Pick up changes another process made since this instance last looked.
    m_settings->sync();
    const QVariant v = m_settings->value(key);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

std::optional<QString> QtSettings::text(const QString& key) const
{
    m_settings->sync();
    const QVariant v = m_settings->value(key);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

bool QtSettings::setValue(const QString& key, const QByteArray& bytes)
{
    m_settings->sync();
    const QVariant previous = m_settings->value(key);
    m_settings->setValue(key, bytes);
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    // The file was not replaced. Unsaved values are shared by every QSettings on the same
    // file, so put the old one back for reads to keep telling what is stored; a fresh
    // instance then starts without the sticky error.
    if (previous.isValid())
        m_settings->setValue(key, previous);
    else
        m_settings->remove(key);
    m_settings = std::make_unique<QSettings>(m_settings->fileName(), m_settings->format());
    m_settings->setAtomicSyncRequired(true);
    return false;
}

QString QtSettings::fileName() const
{
    return m_settings->fileName();
}

} // namespace host
