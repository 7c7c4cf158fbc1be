#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class DesktopServices;
class QQmlEngine;

// The screens' way to hand things to the desktop (see DesktopServices). One per engine; the
// composition root gives it the services, and until then a hand-off does nothing.
class Desktop : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The desktop's appearance is dark: what the user chose, where the desktop tells it,
    // otherwise what the application's palette suggests. Windows that follow the desktop (the
    // tray panel) read it; the main window keeps its own dark look.
    Q_PROPERTY(bool darkScheme READ darkScheme NOTIFY darkSchemeChanged)

public:
    explicit Desktop(QObject* parent = nullptr);

    // The engine's instance, made on first use; nullptr before the engine imported the module.
    static Desktop* of(QQmlEngine& engine);
    // Not owned; it must outlive this object or be replaced first.
    void setServices(DesktopServices* services);

    bool darkScheme() const;

    Q_INVOKABLE void openUrl(const QString& url) const;
    // Takes the item's raw path bytes (the items model's rawPath role). When nothing on the
    // desktop can show it, says so through revealFailed.
    Q_INVOKABLE void reveal(const QByteArray& rawPath);
    Q_INVOKABLE void copyText(const QString& text) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A sentence for the screen: "No file manager could show “name”."
    void revealFailed(const QString& message);
    void darkSchemeChanged();

private:
    DesktopServices* m_services = nullptr;
    // 0 no preference told, 1 dark, 2 light (DesktopServices::ColorScheme).
    int m_scheme = 0;
};
