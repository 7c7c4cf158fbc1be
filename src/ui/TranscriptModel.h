#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A command transcript as rows for a list view, so that a tool which floods its output (up to
// the runner's capture limit) is laid out a screenful at a time instead of as one huge text.
// Rows are line feeds' pieces; a very long line is cut into several rows so that no single row
// is expensive to draw. Only offsets are kept: the text itself is shared, not copied.
class TranscriptModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int count READ count NOTIFY textChanged)

public:
    enum Role { LineRole = Qt::UserRole + 1 };
    static constexpr qsizetype maxRowLength = 2000;

    explicit TranscriptModel(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void textChanged();

private:
    struct Row {
        qsizetype offset;
        qsizetype length;
    };
    QString m_text;
    QList<Row> m_rows;
};
