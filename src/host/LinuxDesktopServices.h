#pragma once

#include "DesktopServices.h"

// freedesktop.org implementation: QDesktopServices, the FileManager1 D-Bus interface and the
// application clipboard.
class LinuxDesktopServices : public DesktopServices {
public:
    void openUrl(const QUrl& url) override;
    void reveal(const QByteArray& path, std::function<void(bool shown)> done) override;
    void copyText(const QString& text) override;
};
