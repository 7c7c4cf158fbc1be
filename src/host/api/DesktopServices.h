#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

// Hand-off of locations and text to the desktop. The interface never opens browsers or file
// managers itself; it asks the desktop's own handlers through this.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Opens a web page or settings link with the default handler; failure is ignored.
    virtual void openUrl(const QUrl& url) = 0;
    // Shows the file manager with the item (raw path bytes) selected, or at least its folder;
    // `done` hears, perhaps later, whether anything could show it.
    virtual void reveal(const QByteArray& path, std::function<void(bool shown)> done) = 0;
    // Puts plain text on the clipboard.
    virtual void copyText(const QString& text) = 0;

    // The light or dark appearance the user chose for the desktop.
    enum class ColorScheme { noPreference, dark, light };
    // `changed` hears the current choice (perhaps later) and every change after it, for as long
    // as the services live. Without a desktop that tells, it hears nothing.
    virtual void watchColorScheme(std::function<void(ColorScheme)> changed) { Q_UNUSED(changed); }

    // A file:// URL for raw path bytes. Every byte outside the unreserved set is
    // percent-encoded, so a name that is not valid UTF-8 survives unchanged.
    static QUrl fileUrl(const QByteArray& path)
    {
        return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
    }
};
