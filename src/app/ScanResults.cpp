/*
 * Holds the scanned items per category and keeps the totals in step with them. A change of items
 * or selection alters the map, brings the category's totals up to date, sums them in
 * recountOverall() and only then reports the change, so slots can read lists and totals at once.
 * Only aboutToReplace goes out earlier, while the old list is still in place. Unreadable folders
 * have their own map and signal and leave the totals alone.
 */
#include "ScanResults.h"

#include <algorithm>

namespace {

// True when both maps hold the very same list for the category (or both none): a list that
// was only passed along keeps its rows in the views.
bool sameList(const ScanResults::ItemsMap& a, const ScanResults::ItemsMap& b, CleanupCategory c)
{
    const auto x = a.find(c);
    const auto y = b.find(c);
    if ((x == a.end()) != (y == b.end()))
        return false;
    if (x == a.end())
        return true;
    // Compares data pointers, not items: copies of a QList share storage until one is written to,
    // so an untouched copy matches at once. A detached list with equal items counts as different
    // and leads to a reset.
    return x->second.size() == y->second.size() &&
           (x->second.isEmpty() || x->second.constData() == y->second.constData());
}

int rowOf(const QList<ScanItem>& list, const QUuid& id)
{
    const auto found = std::find_if(list.cbegin(), list.cend(),
                                    [&](const ScanItem& item) { return item.id == id; });
    return found == list.cend() ? -1 : int(found - list.cbegin());
}

} // namespace

ScanResults::Totals& ScanResults::Totals::operator+=(const Totals& other)
{
    size += other.size;
    selectedSize += other.selectedSize;
    count += other.count;
    selectedCount += other.selectedCount;
    return *this;
}

ScanResults::ScanResults(QObject* parent) : QObject(parent) {}

const QList<ScanItem>& ScanResults::items(CleanupCategory category) const
{
    static const QList<ScanItem> none;
    const auto entry = m_items.find(category);
    return entry == m_items.end() ? none : entry->second;
}

QList<ScanItem> ScanResults::allItems() const
{
    QList<ScanItem> all;
    all.reserve(m_overall.count);
    for (const auto& [category, list] : m_items)
        all.append(list);
    return all;
}

QList<ScanItem> ScanResults::selectedItems() const
{
    QList<ScanItem> selected;
    selected.reserve(m_overall.selectedCount);
    for (const auto& [category, list] : m_items) {
        if (m_totals[size_t(category)].selectedCount == 0)
            continue;
        for (const ScanItem& item : list) {
            if (item.selected)
                selected.append(item);
        }
    }
    return selected;
}

void ScanResults::replace(ItemsMap next)
{
    // Kept for the later loops because the old map is gone after the move. It also pairs each
    // aboutToReplace with its `replaced`, without which a model's reset would stay open.
    std::array<bool, Catalogue::categoryCount> differs{};
    for (CleanupCategory c : Catalogue::allCases()) {
        differs[size_t(c)] = !sameList(m_items, next, c);
        if (differs[size_t(c)])
            emit aboutToReplace(c);
    }
    m_items = std::move(next);
    for (CleanupCategory c : Catalogue::allCases()) {
        if (differs[size_t(c)])
            recount(c);
    }
    recountOverall();
    for (CleanupCategory c : Catalogue::allCases()) {
        if (differs[size_t(c)])
            emit replaced(c);
    }
    emit changed();
}

bool ScanResults::toggle(CleanupCategory category, const QUuid& id)
{
    const QList<ScanItem>& list = items(category);
    const int row = rowOf(list, id);
    if (row < 0)
        return false;
    setRow(category, row, !list[row].selected);
    recountOverall();
    emit selectionChanged(category, row, row);
    emit changed();
    return true;
}

bool ScanResults::setSelected(CleanupCategory category, const QUuid& id, bool selected)
{
    const QList<ScanItem>& list = items(category);
    const int row = rowOf(list, id);
    if (row < 0)
        return false;
    if (list[row].selected != selected)
        toggle(category, id);
    return true;
}

void ScanResults::selectAll(CleanupCategory category, bool selected)
{
    const auto entry = m_items.find(category);
    if (entry == m_items.end())
        return;
    QList<ScanItem>& list = entry->second;
    // Writing detaches a list that shares its storage, so a copy held elsewhere, such as a running
    // scan's, keeps its own selection and sameList() tells the two apart.
    for (ScanItem& item : list)
        item.selected = selected;
    Totals& totals = m_totals[size_t(category)];
    // Needs no second walk: with 3 items of 600 bytes in all, selecting gives 3 and 600,
    // deselecting 0 and 0.
    totals.selectedCount = selected ? totals.count : 0;
    totals.selectedSize = selected ? totals.size : 0;
    recountOverall();
    emit selectionChanged(category, 0, int(list.size()) - 1);
    emit changed();
}

void ScanResults::selectAllEverywhere(bool selected)
{
    // Listed first because selectAll() emits signals, and a slot that replaced the map would
    // invalidate an iterator over it.
    QList<CleanupCategory> present;
    for (const auto& [category, list] : m_items)
        present.append(category);
    for (CleanupCategory category : present)
        selectAll(category, selected);
}

// The row must exist and its flag must differ from `selected`: the totals move by the difference,
// so a repeated call would count the item twice. Deselecting a 500-byte item takes 1 off the count
// and 500 off the size. The caller then refreshes the overall sum.
void ScanResults::setRow(CleanupCategory category, int row, bool selected)
{
    ScanItem& item = m_items[category][row];
    item.selected = selected;
    Totals& totals = m_totals[size_t(category)];
    const int sign = selected ? 1 : -1;
    totals.selectedCount += sign;
    totals.selectedSize += sign * item.size;
}

// A category without an entry reads as an empty list, so its totals drop to zero when replace()
// removes it.
void ScanResults::recount(CleanupCategory category)
{
    Totals totals;
    for (const ScanItem& item : items(category)) {
        totals.size += item.size;
        ++totals.count;
        if (item.selected) {
            totals.selectedSize += item.size;
            ++totals.selectedCount;
        }
    }
    m_totals[size_t(category)] = totals;
}

void ScanResults::recountOverall()
{
    Totals overall;
    for (const Totals& totals : m_totals)
        overall += totals;
    m_overall = overall;
}

QList<QByteArray> ScanResults::unreadable(CleanupCategory category) const
{
    const auto found = m_unreadable.find(category);
    return found == m_unreadable.end() ? QList<QByteArray>{} : found->second;
}

QList<QByteArray> ScanResults::allUnreadable() const
{
    QList<QByteArray> all;
    for (const auto& [category, folders] : m_unreadable) {
        // A record is kept apart from the items and can exist without an entry; it does not count
        // until there is one.
        if (!hasEntry(category))
            continue;
        for (const QByteArray& folder : folders) {
            if (!all.contains(folder))
                all.append(folder);
        }
    }
    return all;
}

void ScanResults::setUnreadable(CleanupCategory category, const QList<QByteArray>& folders)
{
    if (unreadable(category) == folders)
        return;
    // Empty is stored as no record, so the comparison above treats both alike and stays silent.
    if (folders.isEmpty())
        m_unreadable.erase(category);
    else
        m_unreadable[category] = folders;
    emit unreadableChanged();
}
