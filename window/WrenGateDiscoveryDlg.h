// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/DiscoveryDatagram.h"
#include "rules/Controls.h"
#include "window/HostListDelegate.h"

#include <QWidget>

#include <span>

class QAction;
class TBrowserHandOff;
class TCountLabel;
class QPushButton;
class THostList;
class THostListModel;
class TUDPServer;

// The main window: finds devices, lists them, and opens the chosen one in the browser.
class TWrenGateDiscoveryDialog : public QWidget {
    Q_OBJECT

public:
    // Opens the discovery socket and sends the first request; throws when the socket cannot open.
    explicit TWrenGateDiscoveryDialog(
        const wg::TEndpoint& requestDestination = wg::BroadcastDestination);
    ~TWrenGateDiscoveryDialog() override;

    void StartSearch();
    void EntrySink(std::span<const wg::TDeviceReply> replies);
    void UpdateCommandStates();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateComponents(const wg::TEndpoint& requestDestination);
    void BindComponents();
    void FormCreate();
    void actRefreshExecute();
    void actConnectExecute();
    void btnCancelClick();
    void PlaceAtStart();
    void PlaceOnceFramed();
    // Runs a handler; an error that escapes it goes to the error box.
    template <typename THandler> void Guarded(THandler handler);

    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnRefresh = nullptr;
    THostListModel* EntryList = nullptr;
    THostList* VTS = nullptr;
    QObject* aclCommon = nullptr;
    QAction* actRefresh = nullptr;
    QAction* actConnect = nullptr;
    TCountLabel* CountText = nullptr;
    TUDPServer* UDPServer = nullptr;
    TBrowserHandOff* Browser = nullptr;
    TImageList ilWrenGate;
    wg::TControlSet<QWidget*> Parts;
    bool Placed = false;
    bool PlacedWithFrame = false;
};
