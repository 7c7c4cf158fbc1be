#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QString>

class KeepList;
class ScanStore;

// The keep list for the window: one row per kept path (shown home-relative), "Always keep" on
// an item of the results, and "Remove". Everything goes through the KeepList, so the scans and
// cleanups of the same process see a change at once.
class KeptStore : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The last change that could not be saved, for the screen to say; empty when none.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    enum Role {
        // "~/.cache/app" for a path in the home, else the whole path; for display.
        PathRole = Qt::UserRole + 1,
        RawPathRole,
        ExistsRole,
    };
    Q_ENUM(Role)

    // `keep` and `scans` must outlive the store.
    KeptStore(KeepList& keep, ScanStore& scans, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_paths.size()); }
    QString problem() const { return m_problem; }

    // Keeps the item's path and takes it, and every listed item it holds or lies in, out of
    // the results at once. False when the item is not there or the list could not be saved.
    Q_INVOKABLE bool keepItem(int category, const QString& itemId);
    // Takes the row's path off the list. False when it could not be saved.
    Q_INVOKABLE bool remove(int row);
    // Reads the list again (the command line may have changed it).
    Q_INVOKABLE void refresh();

signals:
    void countChanged();
    void problemChanged();

private:
    void setProblem(const QString& problem);

    KeepList* m_keep;
    ScanStore* m_scans;
    QList<QByteArray> m_paths;
    QString m_problem;
};
