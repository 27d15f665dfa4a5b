#include "BrowserHandOff.h"

#include <QDesktopServices>
#include <QUrl>

void TBrowserHandOff::Open(const QUrl& address) {
    if (!QDesktopServices::openUrl(address))
        emit Failed();
}
