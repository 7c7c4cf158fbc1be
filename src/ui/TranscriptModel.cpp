/*
 * Splits the text once in setText() into offset and length pairs, from which data() cuts a row's
 * string on request. Text and rows change together inside a model reset, because offsets fit only
 * the text they came from.
 */
#include "TranscriptModel.h"

TranscriptModel::TranscriptModel(QObject* parent) : QAbstractListModel(parent) {}

void TranscriptModel::setText(const QString& text)
{
    if (text == m_text)
        return;
    beginResetModel();
    m_text = text;
    m_rows.clear();
    const qsizetype size = m_text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = m_text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = size;
        // Empty lines are rows too: the transcript's blank line after the command shows.
        qsizetype at = start;
        // Runs at least once, so an empty line gets a row of length 0. A line of 4500 plain
        // characters gives rows of 2000, 2000 and 500.
        do {
            qsizetype length = std::min(maxRowLength, end - at);
            // Never split a surrogate pair across two rows.
            if (length == maxRowLength && at + length < end &&
                m_text.at(at + length).isLowSurrogate())
                --length;
            m_rows.append({at, length});
            at += length;
        } while (at < end);
        // Skips the line feed; a final one adds no extra row.
        start = end + 1;
    }
    endResetModel();
    emit textChanged();
}

int TranscriptModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TranscriptModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role != LineRole && role != Qt::DisplayRole)
        return {};
    const Row& row = m_rows.at(index.row());
    return m_text.mid(row.offset, row.length);
}

QHash<int, QByteArray> TranscriptModel::roleNames() const
{
    return {{LineRole, "line"}};
}
