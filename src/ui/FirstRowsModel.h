#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The first `limit` rows of a list model, with the same roles. Lists show at most a fixed
// number of rows however many items a category holds; selection changes pass through as
// in-place updates of the rows shown.
class FirstRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* sourceModel READ sourceModel WRITE setSourceModel NOTIFY
                   sourceModelChanged)
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged)
    // Rows of the source (shown or not).
    Q_PROPERTY(int sourceCount READ sourceCount NOTIFY countChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    QAbstractItemModel* sourceModel() const { return m_source; }
    void setSourceModel(QAbstractItemModel* source);
    int limit() const { return m_limit; }
    void setLimit(int limit);
    int sourceCount() const;
    int count() const { return rowCount(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceModelChanged();
    void limitChanged();
    void countChanged();

private:
    void resetFromSource();
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);

    QPointer<QAbstractItemModel> m_source;
    QList<QMetaObject::Connection> m_connections;
    int m_limit = 200;
    // Between the source's modelAboutToBeReset and modelReset.
    bool m_sourceResetting = false;
};
