/*
 * Answers QML's questions about cleanup categories, keeping no state: an index becomes a
 * CleanupCategory, then Catalogue supplies titles, icons and colours and CleanupWords the notes.
 * Lookups by index check valid() before at(), so a bad index, such as the -1 from indexOf(), gives
 * an empty string or grey.
 */
#include "CatalogueInfo.h"

#include "CleanupCategory.h"
#include "CleanupWords.h"

namespace {
bool valid(int index)
{
    return index >= 0 && index < Catalogue::categoryCount;
}
// Call only after valid(): a negative index would become a huge size_t.
CleanupCategory at(int index)
{
    return Catalogue::allCases()[size_t(index)];
}
} // namespace

QVariantList CatalogueInfo::groups()
{
    QVariantList list;
    for (CategoryGroup g : Catalogue::allGroups()) {
        QVariantList members;
        // The enum value is sent as the index, so it must equal the category's position in
        // allCases(), which at() reads; indexOf() relies on this too.
        for (CleanupCategory c : Catalogue::shown(g))
            members.append(int(c));
        list.append(QVariantMap{{"title", Catalogue::groupTitle(g)}, {"categories", members}});
    }
    return list;
}

QStringList CatalogueInfo::shownTitles()
{
    QStringList titles;
    for (CleanupCategory c : Catalogue::shown())
        titles.append(Catalogue::title(c));
    return titles;
}

int CatalogueInfo::count()
{
    return Catalogue::categoryCount;
}

QString CatalogueInfo::title(int index)
{
    return valid(index) ? Catalogue::title(at(index)) : QString();
}

QString CatalogueInfo::icon(int index)
{
    return valid(index) ? Catalogue::icon(at(index)) : QString();
}

QColor CatalogueInfo::accent(int index)
{
    if (!valid(index))
        return QColor(Qt::gray);
    const AccentColor a = Catalogue::accent(at(index));
    return QColor::fromRgbF(float(a.red), float(a.green), float(a.blue));
}

int CatalogueInfo::indexOf(const QString& title)
{
    const auto c = Catalogue::fromTitle(title);
    return c ? int(*c) : -1;
}

QString CatalogueInfo::sidebarNote()
{
    return CleanupWords::sidebarNote();
}

QString CatalogueInfo::permissionsNote()
{
    return CleanupWords::permissionsNote();
}

QString CatalogueInfo::itemNote(int index)
{
    return valid(index) ? CleanupWords::itemNote(at(index)) : QString();
}

QString CatalogueInfo::scheduleNote(int index)
{
    return valid(index) ? CleanupWords::scheduleNote(at(index)) : QString();
}
