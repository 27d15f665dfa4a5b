// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/BrowserHandOff.h"

#include <QDesktopServices>
#include <QUrl>

void TBrowserHandOff::Open(const QUrl& address) {
    if (!QDesktopServices::openUrl(address))
        emit Failed();
}
