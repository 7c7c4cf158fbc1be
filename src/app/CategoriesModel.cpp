/*
 * Keeps one entry object per catalogue category and publishes the shown ones as the rows of a list
 * model. Whenever the results signal a change, the totals of every entry are read again; a
 * setter's return value tells whether anything differed, and only then is dataChanged emitted for
 * the row. Scanning and not-rescanned marks take the same path, pushed in from outside. Hidden
 * categories go through it too, so their entries stay current although they have no row.
 */
#include "CategoriesModel.h"

#include "FileSystem.h"
#include "ScanItemsModel.h"

namespace {

// Adding 0.5 before truncating rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The clamp keeps
// out-of-range input within two hex digits.
int channel(double value)
{
    return qBound(0, int(value * 255.0 + 0.5), 255);
}

} // namespace

CategoryEntry::CategoryEntry(CleanupCategory category, QString hint, ScanItemsModel* items,
                             QObject* parent)
    : QObject(parent), m_category(category), m_hint(std::move(hint)), m_items(items)
{
}

QString CategoryEntry::title() const
{
    return Catalogue::title(m_category);
}

QString CategoryEntry::icon() const
{
    return Catalogue::icon(m_category);
}

QString CategoryEntry::accent() const
{
    const AccentColor a = Catalogue::accent(m_category);
    // Each channel is padded to two digits, so 1.0, 0.5, 0.0 gives "#ff8000" and a zero channel
    // does not shorten the string.
    return QStringLiteral("#%1%2%3")
        .arg(channel(a.red), 2, 16, QLatin1Char('0'))
        .arg(channel(a.green), 2, 16, QLatin1Char('0'))
        .arg(channel(a.blue), 2, 16, QLatin1Char('0'));
}

int CategoryEntry::group() const
{
    return int(Catalogue::group(m_category));
}

bool CategoryEntry::setTotals(const ScanResults::Totals& totals, bool hasEntry)
{
    // hasEntry is compared as well: a first scan that finds nothing can leave the totals equal and
    // still has to be announced.
    if (totals == m_totals && hasEntry == m_hasEntry)
        return false;
    // Both fields are stored before the signal, since one signal covers them and its handlers read
    // them back.
    m_totals = totals;
    m_hasEntry = hasEntry;
    emit totalsChanged();
    return true;
}

bool CategoryEntry::setScanning(bool scanning)
{
    if (scanning == m_scanning)
        return false;
    m_scanning = scanning;
    emit scanningChanged();
    return true;
}

bool CategoryEntry::setNotRescanned(bool notRescanned)
{
    if (notRescanned == m_notRescanned)
        return false;
    m_notRescanned = notRescanned;
    emit notRescannedChanged();
    return true;
}

CategoriesModel::CategoriesModel(ScanResults* results, const host::FileSystem& fs,
                                 CatalogueProfile profile, QObject* parent)
    : QAbstractListModel(parent), m_results(results)
{
    for (CleanupCategory c : Catalogue::allCases()) {
        auto* e = new CategoryEntry(c, Catalogue::hint(fs, c, profile),
                                    new ScanItemsModel(results, c, fs.homeDirectory(), this), this);
        // The array is indexed by the enum's value and holds hidden categories too; the rows keep
        // the order of allCases().
        m_entries[size_t(c)] = e;
        if (Catalogue::isShown(c, profile))
            m_rows.append(e);
    }
    // Picks up results that exist already, as the connection below only brings later changes.
    updateTotals();
    connect(results, &ScanResults::changed, this, &CategoriesModel::updateTotals);
}

CategoryEntry* CategoriesModel::entry(int category) const
{
    // The range is tested while the value is still signed; -1 cast to size_t would be a huge
    // index.
    return category >= 0 && category < Catalogue::categoryCount ? m_entries[size_t(category)]
                                                                : nullptr;
}

QModelIndex CategoriesModel::indexOf(const CategoryEntry* entry) const
{
    // Found by pointer; -1 means the category is hidden.
    const qsizetype row = m_rows.indexOf(entry);
    return row < 0 ? QModelIndex() : index(int(row));
}

ScanItemsModel* CategoriesModel::items(CleanupCategory category) const
{
    return m_entries[size_t(category)]->items();
}

void CategoriesModel::setScanningCategory(std::optional<CleanupCategory> category)
{
    for (CategoryEntry* e : m_entries) {
        // The setter stands before the isValid() test so that hidden entries are updated too. An
        // empty `category` equals none of them and clears every mark; a move from one category to
        // the next signals both rows.
        if (const QModelIndex at = indexOf(e);
            e->setScanning(category == e->category()) && at.isValid())
            emit dataChanged(at, at, {ScanningRole});
    }
}

void CategoriesModel::setNotRescanned(const QList<CleanupCategory>& categories)
{
    for (CategoryEntry* e : m_entries) {
        if (const QModelIndex at = indexOf(e);
            e->setNotRescanned(categories.contains(e->category())) && at.isValid())
            emit dataChanged(at, at, {NotRescannedRole});
    }
}

void CategoriesModel::updateTotals()
{
    // The QPointer turns null when the results are destroyed; the entries then keep their last
    // totals.
    if (!m_results)
        return;
    for (CategoryEntry* e : m_entries) {
        const QModelIndex at = indexOf(e);
        if (e->setTotals(m_results->totals(e->category()), m_results->hasEntry(e->category())) &&
            at.isValid())
            emit dataChanged(
                at, at, {SizeRole, SelectedSizeRole, CountRole, SelectedCountRole, HasEntryRole});
    }
}

int CategoriesModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a row has no children.
    return parent.isValid() ? 0 : count();
}

QVariant CategoriesModel::data(const QModelIndex& index, int role) const
{
    // Also refuses an index of another model or past the last row, so the lookup below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CategoryEntry* e = m_rows[index.row()];
    switch (role) {
    case CategoryRole:
        return e->categoryIndex();
    case Qt::DisplayRole:
    case TitleRole:
        return e->title();
    case HintRole:
        return e->hint();
    case IconRole:
        return e->icon();
    case AccentRole:
        return e->accent();
    case GroupRole:
        return e->group();
    case SizeRole:
        return e->sizeValue();
    case SelectedSizeRole:
        return e->selectedSizeValue();
    case CountRole:
        return e->count();
    case SelectedCountRole:
        return e->selectedCount();
    case HasEntryRole:
        return e->hasEntry();
    case ScanningRole:
        return e->scanning();
    case NotRescannedRole:
        return e->notRescanned();
    case ItemsRole:
        return QVariant::fromValue(static_cast<QObject*>(e->items()));
    case EntryRole:
        return QVariant::fromValue(static_cast<QObject*>(const_cast<CategoryEntry*>(e)));
    default:
        return {};
    }
}

QHash<int, QByteArray> CategoriesModel::roleNames() const
{
    // These replace the base class's names, and apart from "entry" they match the properties of
    // CategoryEntry.
    return {
        {CategoryRole, "category"},
        {TitleRole, "title"},
        {HintRole, "hint"},
        {IconRole, "icon"},
        {AccentRole, "accent"},
        {GroupRole, "group"},
        {SizeRole, "size"},
        {SelectedSizeRole, "selectedSize"},
        {CountRole, "count"},
        {SelectedCountRole, "selectedCount"},
        {HasEntryRole, "hasEntry"},
        {ScanningRole, "scanning"},
        {ItemsRole, "items"},
        {EntryRole, "entry"},
        {NotRescannedRole, "notRescanned"},
    };
}
