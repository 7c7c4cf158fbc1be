#include "ScanStore.h"

// Placeholder bodies until the store lands; the header is the contract.
ScanStore::ScanStore(QObject* parent) : QObject(parent) {}
ScanStore::~ScanStore() = default;
void ScanStore::setSelection(const SidebarSelection& selection)
{
    m_selection = selection;
    emit selectionChanged();
}
void ScanStore::setShowCompletion(bool show)
{
    m_showCompletion = show;
    emit showCompletionChanged();
}
QFuture<void> ScanStore::scanAll()
{
    return QtFuture::makeReadyFuture();
}
void ScanStore::cleanSelected() {}
void ScanStore::refreshPermissions() {}
void ScanStore::toggle(const ScanItem&) {}
void ScanStore::selectAll(CleanupCategory, bool) {}
void ScanStore::selectAllEverywhere(bool) {}
std::int64_t ScanStore::size(CleanupCategory) const
{
    return 0;
}
std::int64_t ScanStore::selectedSize(CleanupCategory) const
{
    return 0;
}
QList<ScanItem> ScanStore::allItems() const
{
    return {};
}
QList<ScanItem> ScanStore::selectedItems() const
{
    return {};
}
QList<ScanItem> ScanStore::items(CleanupCategory category) const
{
    auto it = m_items.find(category);
    return it == m_items.end() ? QList<ScanItem>{} : it->second;
}
void ScanStore::clearCategories(const QList<CleanupCategory>&) {}
