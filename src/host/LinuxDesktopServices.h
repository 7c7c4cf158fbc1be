#pragma once

#include "DesktopServices.h"

#include <QObject>

#include <memory>

class QDBusVariant;

// freedesktop.org implementation: QDesktopServices, the FileManager1 D-Bus interface, the
// application clipboard and the desktop portal's appearance setting.
class LinuxDesktopServices : public DesktopServices {
public:
    LinuxDesktopServices();
    ~LinuxDesktopServices() override;

    void openUrl(const QUrl& url) override;
    void reveal(const QByteArray& path, std::function<void(bool shown)> done) override;
    void copyText(const QString& text) override;
    void watchColorScheme(std::function<void(ColorScheme)> changed) override;

    // The portal's org.freedesktop.appearance color-scheme value in words: 1 prefers dark,
    // 2 prefers light, anything else no preference.
    static ColorScheme schemeOf(const QVariant& portalValue);

private:
    class SchemeWatch;
    std::unique_ptr<SchemeWatch> m_schemeWatch;
};

// Receives the portal's SettingChanged signal (a D-Bus slot needs a QObject).
class LinuxDesktopServices::SchemeWatch : public QObject {
    Q_OBJECT
public:
    std::function<void(ColorScheme)> changed;

public slots:
    void settingChanged(const QString& space, const QString& key, const QDBusVariant& value);
};
