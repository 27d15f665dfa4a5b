// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <QObject>

class QUrl;

// Hands an address to the desktop's opener, which starts the user's default browser.
class TBrowserHandOff : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Never blocks; Failed follows, once, when the opener cannot start or reports a failure.
    void Open(const QUrl& address);

signals:
    void Failed();
};
