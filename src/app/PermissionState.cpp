/*
 * Works out whether the program can read what it scans, by a route chosen from the profile. On
 * macOS the answer comes straight from a probe, at construction and on each recheck. Otherwise
 * derive() takes it from the folders the results record as unreadable, and runs again when the
 * results signal a change. A recheck first tries the recorded folders and writes the outcome back
 * to the results, so both read the same record.
 */
#include "PermissionState.h"

#include "FileSystem.h"
#include "PermissionsService.h"
#include "ScanResults.h"

#include <QFile>

PermissionState::PermissionState(const host::FileSystem& files, ScanResults* results,
                                 CatalogueProfile profile, QObject* parent)
    : QObject(parent), m_files(files), m_results(results), m_profile(profile)
{
    if (m_profile == CatalogueProfile::macOS) {
        m_fullDiskAccess = PermissionsService::checkFullDiskAccess(files);
        return;
    }
    if (!m_results)
        return;
    m_sandboxed = PermissionsService::sandboxedWithoutHome(files);
    // Every scan publishes through the results; the records of a category change with it.
    // A selection changes nothing here, so only a different answer is announced.
    const auto follow = [this] {
        // Each setUnreadable() of a recheck can land here; the flag holds it back, as recheck()
        // derives and announces once itself.
        if (!m_rechecking && derive())
            emit changed();
    };
    // Both signals are needed: allUnreadable() leaves out categories without an entry, so a folder
    // recorded before its category is first published counts only once `changed` arrives.
    connect(m_results, &ScanResults::changed, this, follow);
    connect(m_results, &ScanResults::unreadableChanged, this, follow);
    derive();
}

QString PermissionState::fullDiskAccessName() const
{
    switch (m_fullDiskAccess) {
    case PermissionStatus::granted:
        return QStringLiteral("granted");
    case PermissionStatus::denied:
        return QStringLiteral("denied");
    case PermissionStatus::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString PermissionState::platformName() const
{
    return m_profile == CatalogueProfile::macOS ? QStringLiteral("macOS") : QStringLiteral("linux");
}

QStringList PermissionState::unreadableFolders() const
{
    QStringList shown;
    shown.reserve(m_unreadable.size());
    for (const QByteArray& path : m_unreadable)
        shown.append(QFile::decodeName(path));
    return shown;
}

QByteArray PermissionState::unreadablePath(int index) const
{
    return index >= 0 && index < m_unreadable.size() ? m_unreadable[index] : QByteArray();
}

QString PermissionState::sandboxGrantCommand() const
{
    return PermissionsService::sandboxGrantCommand();
}

bool PermissionState::derive()
{
    const PermissionStatus before = m_fullDiskAccess;
    QList<QByteArray> unreadable = m_results->allUnreadable();
    const bool sameFolders = unreadable == m_unreadable;
    // This runs on every change of selection too, so the command is built only when the folder
    // list differs.
    if (!sameFolders) {
        m_unreadable = std::move(unreadable);
        m_takeBackCommand = PermissionsService::takeBackCommand(m_files, m_unreadable);
    }
    // The sandbox comes first: without the home, an empty folder list proves nothing. Likewise no
    // entries at all means nothing was scanned, which must not pass for granted.
    if (m_sandboxed)
        m_fullDiskAccess = PermissionStatus::denied;
    else if (m_results->isEmpty())
        m_fullDiskAccess = PermissionStatus::unknown;
    else
        m_fullDiskAccess =
            m_unreadable.isEmpty() ? PermissionStatus::granted : PermissionStatus::denied;
    return !sameFolders || before != m_fullDiskAccess;
}

void PermissionState::recheck()
{
    if (m_profile == CatalogueProfile::macOS) {
        m_fullDiskAccess = PermissionsService::checkFullDiskAccess(m_files);
        emit changed();
        return;
    }
    if (!m_results) {
        emit changed();
        return;
    }
    m_sandboxed = PermissionsService::sandboxedWithoutHome(m_files);
    {
        // One announcement for the whole recheck, below.
        m_rechecking = true;
        for (CleanupCategory category : Catalogue::allCases()) {
            QList<QByteArray> still;
            // With two folders recorded and one opening now, one stays and the answer is still
            // denied; once both open, derive() gives granted outside a sandbox.
            for (const QByteArray& folder : m_results->unreadable(category)) {
                // Gone altogether, or opening now: nothing is hidden there any more.
                if (m_files.kind(folder, true) != host::FileKind::none &&
                    !m_files.canOpenForReading(folder))
                    still.append(folder);
            }
            m_results->setUnreadable(category, still);
        }
        m_rechecking = false;
    }
    // The owners may have changed too: the command is made afresh.
    m_takeBackCommand = PermissionsService::takeBackCommand(m_files, m_results->allUnreadable());
    derive();
    emit changed();
}
