#pragma once

#include "WrenGateDiscoveryDlg.h"

// The components of a main window, as tests drive and read them.
struct TDialogParts {
    explicit TDialogParts(const TWrenGateDiscoveryDialog& dialog)
        : btnOK(dialog.btnOK)
        , btnCancel(dialog.btnCancel)
        , btnRefresh(dialog.btnRefresh)
        , EntryList(dialog.EntryList)
        , VTS(dialog.VTS)
        , actRefresh(dialog.actRefresh)
        , actConnect(dialog.actConnect)
        , UDPServer(dialog.UDPServer) {}

    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnRefresh;
    THostListModel* EntryList;
    THostList* VTS;
    QAction* actRefresh;
    QAction* actConnect;
    TUDPServer* UDPServer;
};

inline TDialogParts Parts(const TWrenGateDiscoveryDialog& dialog) {
    return TDialogParts(dialog);
}
