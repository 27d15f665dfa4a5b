// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "LoopbackPeer.h"
#include "window/WrenGateDiscoveryDlg.h"

#include <QApplication>

#include <stdexcept>

namespace bench {

// The window, shown, with its requests going to a socket of ours on loopback, never out to the
// network.
class TLoopbackWindow {
public:
    TLoopbackWindow()
        : Dialog(Requests.Endpoint())
        , Program(RequestSender()) {
        Dialog.show();
        QApplication::processEvents();
    }

    TWrenGateDiscoveryDialog& operator*() { return Dialog; }
    // Where the window's answers go: where its request came from.
    const wg::TEndpoint& ProgramEndpoint() const { return Program; }

private:
    wg::TEndpoint RequestSender() {
        const auto request = Requests.Receive();
        if (!request)
            throw std::runtime_error("the window sent no request");
        return request->From;
    }

    TLoopbackPeer Requests;
    TWrenGateDiscoveryDialog Dialog;
    wg::TEndpoint Program;
};

} // namespace bench
