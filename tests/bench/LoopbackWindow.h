// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "UDPSocket.h"
#include "WrenGateDiscoveryDlg.h"

#include <QApplication>

namespace bench {

// The window, shown, with its requests going to a socket of ours on loopback, never out to the
// network.
class TLoopbackWindow {
public:
    TLoopbackWindow()
        : Dialog(BoundRequests().LocalEndpoint()) {
        Dialog.show();
        QApplication::processEvents();
    }

    TWrenGateDiscoveryDialog& operator*() { return Dialog; }

private:
    wg::TUDPSocket& BoundRequests() {
        Requests.Bind({{127, 0, 0, 1}, 0});
        return Requests;
    }

    wg::TUDPSocket Requests;
    TWrenGateDiscoveryDialog Dialog;
};

} // namespace bench
