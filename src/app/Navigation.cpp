/*
 * Holds where the window is: the screen, the category when one is shown, the scroll position and
 * whether the completion report is up. Screens are named by strings on the outside and by an enum
 * inside; `selection` and `setSelection` translate, and `show` makes the change. Setters signal
 * only real changes, so bindings in both directions come to rest.
 */
#include "Navigation.h"

#include "ScanStore.h"

#include <array>
#include <utility>

Navigation::Navigation(ScanStore& scans, QObject* parent) : QObject(parent)
{
    connect(&scans, &ScanStore::reportReady, this, [this] {
        m_showCompletion = true;
        // Told every time: a second report replaces the one already up.
        emit showCompletionChanged();
    });
}

QString Navigation::selection() const
{
    // Category screens go by their title and the others by a fixed key. The keys must match the
    // table in `setSelection`, or a name read here could not be set again.
    switch (m_screen) {
    case Screen::category:
        return Catalogue::title(m_category);
    case Screen::overview:
        return QStringLiteral("overview");
    case Screen::devTools:
        return QStringLiteral("devTools");
    case Screen::schedule:
        return QStringLiteral("schedule");
    case Screen::permissions:
        return QStringLiteral("permissions");
    case Screen::kept:
        return QStringLiteral("kept");
    case Screen::history:
        return QStringLiteral("history");
    }
    return QStringLiteral("overview");
}

void Navigation::setSelection(const QString& name)
{
    static const std::array<std::pair<QLatin1String, Screen>, 6> screens{{
        {QLatin1String("overview"), Screen::overview},
        {QLatin1String("devTools"), Screen::devTools},
        {QLatin1String("schedule"), Screen::schedule},
        {QLatin1String("permissions"), Screen::permissions},
        {QLatin1String("kept"), Screen::kept},
        {QLatin1String("history"), Screen::history},
    }};
    for (const auto& [screenName, screen] : screens) {
        if (name == screenName) {
            show(screen);
            return;
        }
    }
    // Tried after the fixed keys, so a key wins over a category title spelled the same.
    if (const auto category = Catalogue::fromTitle(name))
        show(Screen::category, *category);
    // Anything else names no screen and changes nothing.
}

int Navigation::selectedCategory() const
{
    return m_screen == Screen::category ? int(m_category) : -1;
}

void Navigation::setShowCompletion(bool show)
{
    if (show == m_showCompletion)
        return;
    m_showCompletion = show;
    emit showCompletionChanged();
}

void Navigation::setScrollPosition(double position)
{
    // Overshoot above the top, say -12, is stored as 0; if it was 0 already, nothing is signalled.
    position = qMax(0.0, position);
    if (position == m_scrollPosition)
        return;
    m_scrollPosition = position;
    emit scrollPositionChanged();
}

void Navigation::show(Screen screen, CleanupCategory category)
{
    // The category counts only on the category screen: going from one category to another is a
    // change, while asking for the overview again is not, whatever category comes with it.
    if (screen == m_screen && (screen != Screen::category || category == m_category))
        return;
    m_screen = screen;
    // Written for other screens too, so it means something only while the screen is `category`;
    // `selectedCategory` checks that first and gives -1 otherwise.
    m_category = category;
    // A screen opens at its top.
    setScrollPosition(0);
    emit selectionChanged();
}
