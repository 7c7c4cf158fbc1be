/*
 * Presents the recorded cleanups as a list model, together with a chart and a one-line summary of
 * the leading rows. read() copies the journals into m_rows at construction and again whenever the
 * store reports a change, then signals what views must fetch anew. data(), chartPoints() and
 * chartSummary() answer from that copy and do not go back to the store. The chart code takes row 0
 * as the newest cleanup, so it depends on the order in which the store hands the journals over.
 */
#include "HistoryModel.h"

#include "CleanupWords.h"
#include "Formatting.h"
#include "JournalStore.h"

#include <QLocale>

#include <algorithm>

namespace {

// "From the window", as a line begins.
QString originText(CleanupJournal::Origin origin)
{
    // The text must not be empty, because its first character is replaced in place: "from the
    // window" becomes "From the window".
    QString words = CleanupWords::origin(origin);
    words[0] = words[0].toUpper();
    return words;
}

QString stateName(CleanupJournal::State state)
{
    // No default case, so a compiler that checks switches over enums can point out a state added
    // later. `running` leaves the switch and takes the return below it.
    switch (state) {
    case CleanupJournal::State::finished:
        return QStringLiteral("finished");
    case CleanupJournal::State::stopped:
        return QStringLiteral("stopped");
    case CleanupJournal::State::running:
        break;
    }
    // Still "running" when read: the program ended in the middle of it.
    return QStringLiteral("unfinished");
}

QString stateText(CleanupJournal::State state)
{
    switch (state) {
    // A cleanup that ended normally gets no remark; stateName() still gives a name for it.
    case CleanupJournal::State::finished:
        return {};
    case CleanupJournal::State::stopped:
        return QStringLiteral("Stopped");
    case CleanupJournal::State::running:
        break;
    }
    return QStringLiteral("Ended without finishing");
}

// "3 Oct", with the year when it is not this year's.
QString dayText(const QDateTime& when)
{
    // The local date decides both day and year: 31 December 23:30 UTC is already 1 January one
    // hour east, and is then shown as the new year's day.
    const QDate day = when.toLocalTime().date();
    const QLocale locale;
    return day.year() == QDate::currentDate().year()
               ? locale.toString(day, QStringLiteral("d MMM"))
               : locale.toString(day, QStringLiteral("d MMM yyyy"));
}

} // namespace

HistoryModel::HistoryModel(JournalStore& journals, QObject* parent)
    : QAbstractListModel(parent), m_journals(journals)
{
    // The store is kept by reference and must outlive the model's use of it. Connecting comes
    // before the first read, so later changes lead back into read().
    connect(&journals, &JournalStore::cleanupsChanged, this, &HistoryModel::read);
    read();
}

void HistoryModel::read()
{
    // The new rows are built aside, since the comparison below still needs the old ones.
    QList<Row> rows;
    rows.reserve(m_journals.cleanups().size());
    for (const CleanupJournal& journal : m_journals.cleanups()) {
        const CleanupJournal::Totals t = journal.totals();
        rows.append(Row{journal.id, journal.started, journal.origin, journal.categories,
                        journal.state, t.movedCount, t.movedBytes, t.erasedCount, t.erasedBytes,
                        t.leftCount, t.leftBytes, t.reasons, t.goneCount, t.inTrashCount,
                        t.inTrashBytes, journal.diskFreeAfter});
    }

    // The same cleanups in the same order (after a put back, say) change in place, so a view
    // keeps its rows and the focus in them.
    bool sameCleanups = rows.size() == m_rows.size();
    // Compares ids by position. Rows a, b, c read again with other totals count as the same; d, a,
    // b, c differs in size, and b, a, c differs at index 0, so both of those cause a reset.
    for (qsizetype i = 0; sameCleanups && i < rows.size(); ++i)
        sameCleanups = rows[i].id == m_rows[i].id;
    if (sameCleanups) {
        m_rows = rows;
        // An empty model has no first or last index to report.
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    } else {
        // The rows may be replaced only between these two calls; views drop their indexes here and
        // ask for everything again afterwards.
        beginResetModel();
        m_rows = rows;
        endResetModel();
        emit countChanged();
    }
    // A damaged journal is set aside by the first load that meets it, and the next load no
    // longer sees it: its note stays until the window closes, whichever load found it.
    bool newNotes = false;
    // Notes are added and not taken away, and one already held is skipped, so repeated reads do
    // not show it twice.
    for (const QString& note : m_journals.notes()) {
        if (!m_notes.contains(note)) {
            m_notes.append(note);
            newNotes = true;
        }
    }
    if (newNotes)
        emit notesChanged();
    // Sent in both cases: rows changed in place can carry other byte totals, and the chart is
    // drawn from those.
    emit chartChanged();
}

int HistoryModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent must give 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const
{
    // Turns away an invalid index, one of another model and a row past the end, so the access to
    // m_rows below stays within range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case CleanupIdRole:
        return row.id;
    case StartedRole:
        return row.started;
    case WhenRole:
        return formatting::dateTime(row.started);
    case OriginRole:
        return originText(row.origin);
    case CategoriesRole:
        return row.categories.join(QStringLiteral(", "));
    case StateRole:
        return stateName(row.state);
    case StateTextRole:
        return stateText(row.state);
    case MovedCountRole:
        // Counts and byte totals go out as double, the number type of QML. It holds whole numbers
        // exactly up to 2^53, about 9 million GB, where a 32-bit int would end at 2 GB.
        return double(row.movedCount);
    case MovedBytesRole:
        return double(row.movedBytes);
    case ErasedCountRole:
        return double(row.erasedCount);
    case ErasedBytesRole:
        return double(row.erasedBytes);
    case LeftCountRole:
        return double(row.leftCount);
    case LeftBytesRole:
        return double(row.leftBytes);
    case LeftReasonsRole:
        return row.reasons;
    case GoneCountRole:
        return double(row.goneCount);
    case InTrashCountRole:
        return int(row.inTrashCount);
    case InTrashBytesRole:
        return double(row.inTrashBytes);
    case DiskFreeAfterRole:
        // -1 stands for "not recorded", because 0 would be a possible amount of free space.
        return row.diskFreeAfter ? double(*row.diskFreeAfter) : -1.0;
    case LinesRole: {
        // The moved line is there even when nothing was moved, so the list is never empty. The
        // others depend on the count and not on the bytes, so that items of zero size are still
        // mentioned.
        QStringList lines{CleanupWords::movedLine(row.movedBytes, row.movedCount)};
        if (row.erasedCount > 0)
            lines.append(CleanupWords::erasedLine(row.erasedBytes, row.erasedCount));
        if (row.leftCount > 0)
            lines.append(QStringLiteral("Left in place %1 (%2): %3")
                             .arg(CleanupWords::items(row.leftCount),
                                  formatting::byteCount(row.leftBytes),
                                  row.reasons.join(QStringLiteral("; "))));
        if (row.goneCount > 0)
            lines.append(
                QStringLiteral("Already gone: %1").arg(CleanupWords::items(row.goneCount)));
        return lines;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryModel::roleNames() const
{
    // QML reaches a role by the name given here, so a role added to data() needs an entry as well.
    // Renaming one breaks the delegates that use it.
    return {
        {CleanupIdRole, "cleanupId"},
        {StartedRole, "started"},
        {WhenRole, "when"},
        {OriginRole, "origin"},
        {CategoriesRole, "categories"},
        {StateRole, "state"},
        {StateTextRole, "stateText"},
        {MovedCountRole, "movedCount"},
        {MovedBytesRole, "movedBytes"},
        {ErasedCountRole, "erasedCount"},
        {ErasedBytesRole, "erasedBytes"},
        {LeftCountRole, "leftCount"},
        {LeftBytesRole, "leftBytes"},
        {LeftReasonsRole, "leftReasons"},
        {GoneCountRole, "goneCount"},
        {InTrashCountRole, "inTrashCount"},
        {InTrashBytesRole, "inTrashBytes"},
        {DiskFreeAfterRole, "diskFreeAfter"},
        {LinesRole, "lines"},
    };
}

QVariantList HistoryModel::chartPoints() const
{
    QVariantList points;
    const qsizetype shown = std::min(chartLength, m_rows.size());
    // Runs backwards so that the points go from oldest to newest. With 3 rows the order is 2, 1,
    // 0; with none, i starts at -1 and the result is empty.
    for (qsizetype i = shown - 1; i >= 0; --i) {
        const Row& row = m_rows[i];
        points.append(QVariantMap{
            {QStringLiteral("cleanupId"), row.id},
            {QStringLiteral("day"), dayText(row.started)},
            {QStringLiteral("moved"), double(row.movedBytes)},
            {QStringLiteral("erased"), double(row.erasedBytes)},
            {QStringLiteral("freeAfter"), row.diskFreeAfter ? double(*row.diskFreeAfter) : -1.0},
        });
    }
    return points;
}

QString HistoryModel::chartSummary() const
{
    const qsizetype shown = std::min(chartLength, m_rows.size());
    // Returning here also protects the look at the row `shown - 1` further down.
    if (shown == 0)
        return QStringLiteral("No cleanups yet");
    std::int64_t moved = 0;
    std::int64_t erased = 0;
    std::optional<std::int64_t> freeNow;
    for (qsizetype i = 0; i < shown; ++i) {
        moved += m_rows[i].movedBytes;
        erased += m_rows[i].erasedBytes;
        // Takes the first value found from row 0 on: if the newest cleanup recorded none and the
        // next recorded 40 GB, 40 GB is used. It is a recorded figure, not a fresh measurement.
        if (!freeNow)
            freeNow = m_rows[i].diskFreeAfter;
    }
    // The date belongs to the oldest cleanup counted: with 5 shown, it is that of row 4.
    QString text = shown == 1 ? QStringLiteral("1 cleanup on %1").arg(dayText(m_rows[0].started))
                              : QStringLiteral("%1 cleanups since %2")
                                    .arg(shown)
                                    .arg(dayText(m_rows[shown - 1].started));
    text += QStringLiteral("; %1 moved, %2 deleted for good")
                .arg(formatting::byteCount(moved), formatting::byteCount(erased));
    // Left out when none of the cleanups shown recorded the free space.
    if (freeNow)
        text += QStringLiteral("; free space now %1").arg(formatting::byteCount(*freeNow));
    return text;
}
