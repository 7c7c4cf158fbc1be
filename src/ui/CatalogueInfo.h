#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The cleanup catalogue as the screens see it; categories are addressed by their index in
// catalogue order (0..12). Their hints, totals and items are the scan store's `categories`.
class CatalogueInfo : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Catalogue)
    QML_SINGLETON
    // [{title, categories: [index, ...]}] in group order: the categories shown on this system.
    Q_PROPERTY(QVariantList groups READ groups CONSTANT)
    Q_PROPERTY(int count READ count CONSTANT)
    // The titles of the categories shown on this system.
    Q_PROPERTY(QStringList shownTitles READ shownTitles CONSTANT)
    // What cleaning does, for the sidebar's footer and the permissions screen.
    Q_PROPERTY(QString sidebarNote READ sidebarNote CONSTANT)
    Q_PROPERTY(QString permissionsNote READ permissionsNote CONSTANT)

public:
    using QObject::QObject;

    static QVariantList groups();
    static int count();
    static QStringList shownTitles();
    static QString sidebarNote();
    static QString permissionsNote();

    Q_INVOKABLE static QString title(int index);
    Q_INVOKABLE static QString icon(int index);
    Q_INVOKABLE static QColor accent(int index);
    // For a category whose items are deleted for good rather than moved to the Trash: the note
    // beside its items ("Will be deleted for good") and on its schedule choice ("Deletes for
    // good"); empty for the others.
    Q_INVOKABLE static QString itemNote(int index);
    Q_INVOKABLE static QString scheduleNote(int index);
    // -1 when no category has this exact title.
    Q_INVOKABLE static int indexOf(const QString& title);
};
