// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "AccessibleText.h"
#include "CountAnnouncementSchedule.h"
#include "EntryList.h"
#include "HostList.h"
#include "ReplyDelivery.h"
#include "Win32.h"

#include <memory>

// The main window: finds devices, lists them, and opens the chosen one in the browser.
class TWrenGateDiscoveryDialog {
public:
    // Opens the discovery socket and sends the first request; throws when the socket cannot open.
    TWrenGateDiscoveryDialog();
    ~TWrenGateDiscoveryDialog();
    TWrenGateDiscoveryDialog(const TWrenGateDiscoveryDialog&) = delete;
    TWrenGateDiscoveryDialog& operator=(const TWrenGateDiscoveryDialog&) = delete;

    HWND Handle() const { return Window; }
    void Show();

    void StartSearch();
    void EntrySink(std::span<const wg::TDeviceReply> replies);
    // The idle-time update: Connect follows the selection.
    void UpdateCommandStates();

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateComponents();
    void FormCreate();
    void actRefreshExecute();
    void actConnectExecute();
    void btnCancelClick();
    void DeliverPending();
    void SayCount();
    // Font, pictures and places for the dots per inch of the window's screen.
    void Scale(int dpi);
    void PlaceControls();
    void SetConnectEnabled(bool enabled);
    // Runs a handler; an error that escapes it goes to the error box.
    template <typename THandler> void Guarded(THandler handler);

    HWND Window = nullptr;
    HWND btnOK = nullptr;
    HWND btnCancel = nullptr;
    HWND btnRefresh = nullptr;
    wg::TEntryList EntryList;
    std::unique_ptr<THostList> VTS;
    std::unique_ptr<TAccessibleText> VTSAccessible;
    wg::TCountAnnouncementSchedule CountSchedule;
    std::unique_ptr<wg::TReplyDelivery> UDPServer;
    bool actConnectEnabled = true;
    // The control that had the focus when the window was last left, and gets it back; the list at
    // start.
    HWND LastFocus = nullptr;
    int Dpi = wg::DesignDpi;
    HFONT Font = nullptr;
    HICON ButtonPictures[2] = {};
};
