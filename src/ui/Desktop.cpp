#include "Desktop.h"

#include "DesktopServices.h"

#include <QUrl>

void Desktop::openUrl(const QString& url)
{
    DesktopServices::instance().openUrl(QUrl(url, QUrl::StrictMode));
}

void Desktop::reveal(const QByteArray& rawPath)
{
    DesktopServices::instance().reveal(rawPath);
}

void Desktop::copyText(const QString& text)
{
    DesktopServices::instance().copyText(text);
}
