// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "HostList.h"
#include "HostListModel.h"
#include "UDPServer.h"
#include "WrenGateDiscoveryDlg.h"

#include <QAction>
#include <QPushButton>

// The components of a main window, found by their names, as tests drive and read them.
struct TDialogParts {
    explicit TDialogParts(const TWrenGateDiscoveryDialog& dialog)
        : btnOK(Find<QPushButton>(dialog, "btnOK"))
        , btnCancel(Find<QPushButton>(dialog, "btnCancel"))
        , btnRefresh(Find<QPushButton>(dialog, "btnRefresh"))
        , EntryList(Find<THostListModel>(dialog, "EntryList"))
        , VTS(Find<THostList>(dialog, "VTS"))
        , actRefresh(Find<QAction>(dialog, "actRefresh"))
        , actConnect(Find<QAction>(dialog, "actConnect"))
        , UDPServer(Find<TUDPServer>(dialog, "UDPServer")) {}

    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnRefresh;
    THostListModel* EntryList;
    THostList* VTS;
    QAction* actRefresh;
    QAction* actConnect;
    TUDPServer* UDPServer;

private:
    template <typename TComponent>
    static TComponent* Find(const TWrenGateDiscoveryDialog& dialog, const char* name) {
        auto* found = dialog.findChild<TComponent*>(QLatin1String(name));
        if (!found)
            qFatal("the window has no component called %s", name);
        return found;
    }
};

inline TDialogParts Parts(const TWrenGateDiscoveryDialog& dialog) {
    return TDialogParts(dialog);
}
