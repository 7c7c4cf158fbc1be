#pragma once

#include "CleanupCategory.h"

#include <QObject>
#include <QString>

class ScanStore;

// Where the window is: the screen it shows (the overview, one category, the developer tools,
// the schedule, the permissions, the kept paths or the cleanups' history) and whether the report
// of the last cleanup is up. Made once with the stores and outliving any window, so a window
// built again opens where the user was.
//
// For QML the screen is a name: "overview", "devTools", "schedule", "permissions", "kept",
// "history" or a category's title; a name that denotes no screen changes nothing.
class Navigation : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged)
    // The category shown, -1 on any other screen.
    Q_PROPERTY(int selectedCategory READ selectedCategory NOTIFY selectionChanged)
    Q_PROPERTY(bool showCompletion READ showCompletion WRITE setShowCompletion NOTIFY
                   showCompletionChanged)
    // How far the shown screen is scrolled, in pixels from its top; back to 0 on another
    // screen. The window records it as the user scrolls and scrolls there when built again.
    Q_PROPERTY(double scrollPosition READ scrollPosition WRITE setScrollPosition NOTIFY
                   scrollPositionChanged)

public:
    // The report comes up whenever a cleanup of `scans` that asked for it ends.
    explicit Navigation(ScanStore& scans, QObject* parent = nullptr);

    QString selection() const;
    void setSelection(const QString& name);
    int selectedCategory() const;
    bool showCompletion() const { return m_showCompletion; }
    void setShowCompletion(bool show);
    double scrollPosition() const { return m_scrollPosition; }
    void setScrollPosition(double position);

signals:
    void selectionChanged();
    void showCompletionChanged();
    void scrollPositionChanged();

private:
    enum class Screen { overview, category, devTools, schedule, permissions, kept, history };

    void show(Screen screen, CleanupCategory category = CleanupCategory::userCaches);

    Screen m_screen = Screen::overview;
    CleanupCategory m_category = CleanupCategory::userCaches; // for Screen::category only
    bool m_showCompletion = false;
    double m_scrollPosition = 0;
};
