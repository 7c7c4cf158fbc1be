#include "ScanStore.h"

#include "CleanupService.h"
#include "PermissionsService.h"
#include "ScanItemsModel.h"

#include <QPromise>
#include <QSet>

#include <algorithm>

namespace {

bool validIndex(int category)
{
    return category >= 0 && category < Catalogue::categoryCount;
}

} // namespace

// One scanAll() (or scan()) on its way through its categories.
struct ScanStore::Run {
    QPromise<void> promise;
    QList<CleanupCategory> categories;
    qsizetype next = 0;
    int downloadAgeDays = 30;
    ItemsMap working;
};

ScanStore::ScanStore(QObject* parent) : QObject(parent), m_results(new ScanResults(this))
{
    for (CleanupCategory c : Catalogue::allCases())
        m_models[size_t(c)] = new ScanItemsModel(m_results, c, this);
    connect(m_results, &ScanResults::changed, this, [this] {
        ++m_revision;
        emit itemsByCategoryChanged();
    });
    refreshPermissions();
}

ScanStore::~ScanStore() = default;

void ScanStore::setSelection(const SidebarSelection& selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionChanged();
}

void ScanStore::setShowCompletion(bool show)
{
    if (show == m_showCompletion)
        return;
    m_showCompletion = show;
    emit showCompletionChanged();
}

QFuture<void> ScanStore::scanAll()
{
    const auto& all = Catalogue::allCases();
    return scan(QList<CleanupCategory>(all.begin(), all.end()));
}

QFuture<void> ScanStore::scan(const QList<CleanupCategory>& categories)
{
    auto run = std::make_shared<Run>();
    run->categories = categories;
    run->promise.start();
    QFuture<void> done = run->promise.future();
    setIsScanning(true);
    // Read once: the whole run uses the same age limit.
    run->downloadAgeDays = m_downloadAgeDays;
    step(run);
    return done;
}

void ScanStore::step(const std::shared_ptr<Run>& run)
{
    if (run->next == run->categories.size()) {
        // The first run to finish ends the scanning state, even while another still runs.
        setLastResult(std::nullopt);
        setIsScanning(false);
        setScanningCategory(std::nullopt);
        run->promise.finish();
        return;
    }
    const CleanupCategory category = run->categories[run->next];
    setScanningCategory(category);
    // The walk runs on the scanner's worker; the rest continues here on the main thread. If
    // the store goes away first, the continuation is dropped and the run's future cancelled.
    m_scanner.scan(category, run->downloadAgeDays)
        .then(this, [this, run, category](const QList<ScanItem>& found) {
            run->working[category] = found;
            keepUserChanges(*run, category);
            publish(run->working);
            ++run->next;
            step(run);
        });
}

// A run publishes a copy of everything it has scanned so far. For categories it scanned
// earlier, the stored list may since have been changed by the user (items deselected, cleaned
// or cleared): those changes are kept, otherwise the next publish would silently select again
// what the user had left out, or bring back items already moved to the Trash. A list that came
// from another run is replaced as before: the last replacement wins.
void ScanStore::keepUserChanges(Run& run, CleanupCategory justScanned) const
{
    for (auto& [category, list] : run.working) {
        if (category == justScanned)
            continue;
        const auto stored = itemsByCategory().find(category);
        if (stored == itemsByCategory().end())
            continue;
        const QList<ScanItem>& current = stored->second;
        if (current.size() == list.size() &&
            (current.isEmpty() || current.constData() == list.constData()))
            continue;
        QSet<QUuid> ids;
        ids.reserve(list.size());
        for (const ScanItem& item : list)
            ids.insert(item.id);
        const bool derived = current.size() <= list.size() &&
                             std::all_of(current.begin(), current.end(), [&](const ScanItem& item) {
                                 return ids.contains(item.id);
                             });
        if (derived)
            list = current;
    }
}

void ScanStore::cleanSelected()
{
    const QList<ScanItem> selected = selectedItems();
    setLastResult(CleanupService::clean(selected, m_downloadAgeDays));
    // Every selected item leaves its list, moved or not: what was left in place is reported
    // through the result's errors only.
    ItemsMap next = itemsByCategory();
    for (auto& [category, list] : next) {
        if (std::any_of(list.cbegin(), list.cend(), [](const ScanItem& i) { return i.selected; }))
            list.removeIf([](const ScanItem& i) { return i.selected; });
    }
    publish(std::move(next));
    m_showCompletion = true;
    emit showCompletionChanged();
}

void ScanStore::refreshPermissions()
{
    m_fullDiskAccess = PermissionsService::checkFullDiskAccess();
    // Observers are told even when the answer did not change.
    emit fullDiskAccessChanged();
}

void ScanStore::toggle(const ScanItem& item)
{
    m_results->toggle(item.category, item.id);
}

void ScanStore::selectAll(CleanupCategory category, bool selected)
{
    m_results->selectAll(category, selected);
}

void ScanStore::selectAllEverywhere(bool selected)
{
    m_results->selectAllEverywhere(selected);
}

std::int64_t ScanStore::size(CleanupCategory category) const
{
    return m_results->totals(category).size;
}

std::int64_t ScanStore::selectedSize(CleanupCategory category) const
{
    return m_results->totals(category).selectedSize;
}

QList<ScanItem> ScanStore::allItems() const
{
    return m_results->allItems();
}

QList<ScanItem> ScanStore::selectedItems() const
{
    return m_results->selectedItems();
}

QList<ScanItem> ScanStore::items(CleanupCategory category) const
{
    return m_results->items(category);
}

void ScanStore::clearCategories(const QList<CleanupCategory>& categories)
{
    ItemsMap next = itemsByCategory();
    for (CleanupCategory category : categories) {
        if (auto entry = next.find(category); entry != next.end() && !entry->second.isEmpty())
            entry->second = {};
    }
    publish(std::move(next));
}

void ScanStore::setItemsByCategory(ItemsMap items)
{
    publish(std::move(items));
}

ScanItemsModel* ScanStore::model(CleanupCategory category) const
{
    return m_models[size_t(category)];
}

void ScanStore::startScan()
{
    scanAll();
}

void ScanStore::toggle(int category, const QString& itemId)
{
    if (!validIndex(category))
        return;
    ScanItem probe;
    probe.id = QUuid::fromString(itemId);
    probe.category = CleanupCategory(category);
    if (!probe.id.isNull())
        toggle(probe);
}

void ScanStore::selectAll(int category, bool selected)
{
    if (validIndex(category))
        selectAll(CleanupCategory(category), selected);
}

double ScanStore::size(int category) const
{
    return validIndex(category) ? double(size(CleanupCategory(category))) : 0.0;
}

double ScanStore::selectedSize(int category) const
{
    return validIndex(category) ? double(selectedSize(CleanupCategory(category))) : 0.0;
}

int ScanStore::itemCount(int category) const
{
    return validIndex(category) ? m_results->totals(CleanupCategory(category)).count : 0;
}

int ScanStore::selectedItemCount(int category) const
{
    if (!validIndex(category))
        return 0;
    return m_results->totals(CleanupCategory(category)).selectedCount;
}

bool ScanStore::hasEntry(int category) const
{
    return validIndex(category) && m_results->hasEntry(CleanupCategory(category));
}

QObject* ScanStore::itemsModel(int category) const
{
    return validIndex(category) ? m_models[size_t(category)] : nullptr;
}

int ScanStore::scanningCategoryIndex() const
{
    return m_scanningCategory ? int(*m_scanningCategory) : -1;
}

QVariant ScanStore::lastResultValue() const
{
    if (!m_lastResult)
        return {};
    const CleanupTotals totals = CleanupTotals::of(*m_lastResult);
    return QVariantMap{
        {QStringLiteral("deletedCount"), double(m_lastResult->deletedCount)},
        {QStringLiteral("freedBytes"), double(m_lastResult->freedBytes)},
        {QStringLiteral("movedCount"), double(m_lastResult->movedCount)},
        {QStringLiteral("movedBytes"), double(m_lastResult->movedBytes)},
        {QStringLiteral("erasedCount"), double(m_lastResult->erasedCount)},
        {QStringLiteral("erasedBytes"), double(m_lastResult->erasedBytes)},
        {QStringLiteral("errors"), m_lastResult->errors},
        {QStringLiteral("alreadyGone"), m_lastResult->alreadyGone},
        // The texts, so every edge says the same.
        {QStringLiteral("summary"), CleanupWords::summaryLines(totals).join(QLatin1Char('\n'))},
        {QStringLiteral("supportText"), CleanupWords::supportText(totals)},
    };
}

QString ScanStore::selectionName() const
{
    switch (m_selection.kind) {
    case SidebarSelection::Kind::category:
        return Catalogue::title(m_selection.category);
    case SidebarSelection::Kind::overview:
        return QStringLiteral("overview");
    case SidebarSelection::Kind::devTools:
        return QStringLiteral("devTools");
    case SidebarSelection::Kind::schedule:
        return QStringLiteral("schedule");
    case SidebarSelection::Kind::permissions:
        return QStringLiteral("permissions");
    }
    return QStringLiteral("overview");
}

void ScanStore::setSelectionName(const QString& name)
{
    if (name == QLatin1String("overview"))
        setSelection(SidebarSelection::overview());
    else if (name == QLatin1String("devTools"))
        setSelection(SidebarSelection::devTools());
    else if (name == QLatin1String("schedule"))
        setSelection(SidebarSelection::schedule());
    else if (name == QLatin1String("permissions"))
        setSelection(SidebarSelection::permissions());
    else if (const auto category = Catalogue::fromTitle(name))
        setSelection(SidebarSelection::of(*category));
    // Anything else names no destination and changes nothing.
}

int ScanStore::selectedCategoryIndex() const
{
    return m_selection.kind == SidebarSelection::Kind::category ? int(m_selection.category) : -1;
}

QString ScanStore::fullDiskAccessName() const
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

double ScanStore::totalSizeValue() const
{
    return double(m_results->overall().size);
}

double ScanStore::totalSelectedSizeValue() const
{
    return double(m_results->overall().selectedSize);
}

CleanupWords::Plan ScanStore::planFor(const QList<ScanItem>& items)
{
    CleanupWords::Plan plan;
    for (const ScanItem& item : items) {
        if (CleanupWords::erasesForGood(item.category)) {
            ++plan.eraseCount;
            plan.eraseBytes += item.size;
        } else {
            ++plan.moveCount;
            plan.moveBytes += item.size;
        }
    }
    return plan;
}

CleanupWords::Plan ScanStore::cleanPlan() const
{
    return planFor(selectedItems());
}

QString ScanStore::cleanActionTitle() const
{
    return CleanupWords::actionTitle(cleanPlan());
}

QString ScanStore::eraseWarning() const
{
    return CleanupWords::eraseWarning(cleanPlan());
}

int ScanStore::selectedCount() const
{
    return m_results->overall().selectedCount;
}

void ScanStore::setIsScanning(bool scanning)
{
    if (scanning == m_isScanning)
        return;
    m_isScanning = scanning;
    emit isScanningChanged();
}

void ScanStore::setScanningCategory(std::optional<CleanupCategory> category)
{
    if (category == m_scanningCategory)
        return;
    m_scanningCategory = category;
    emit scanningCategoryChanged();
}

void ScanStore::setLastResult(std::optional<CleanupResult> result)
{
    if (result == m_lastResult)
        return;
    m_lastResult = std::move(result);
    emit lastResultChanged();
}

void ScanStore::publish(ItemsMap next)
{
    m_results->replace(std::move(next));
}
