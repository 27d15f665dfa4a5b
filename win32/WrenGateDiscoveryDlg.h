// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "rules/Controls.h"
#include "rules/CountAnnouncer.h"
#include "rules/EntryList.h"
#include "rules/ReplyDelivery.h"
#include "win32/AccessibleText.h"
#include "win32/HostList.h"
#include "win32/LiveRegion.h"
#include "win32/Scoped.h"
#include "win32/Win32.h"

#include <array>
#include <memory>
#include <optional>

// The main window: finds devices, lists them, and opens the chosen one in the browser.
class TWrenGateDiscoveryDialog final : private wg::TDeliveryTarget {
public:
    // Opens the discovery socket and sends the first request; throws when the socket cannot open,
    // and then leaves no window behind.
    TWrenGateDiscoveryDialog();
    ~TWrenGateDiscoveryDialog();
    TWrenGateDiscoveryDialog(const TWrenGateDiscoveryDialog&) = delete;
    TWrenGateDiscoveryDialog& operator=(const TWrenGateDiscoveryDialog&) = delete;

    HWND Handle() const { return Window.get(); }
    void Show();

    void StartSearch();
    // The idle-time update: Connect follows the selection.
    void UpdateCommandStates();
    // Tab and Shift+Tab in the window's own order, which is not the order the controls stand
    // in; true when `message` was such a key.
    bool TabKey(const MSG& message);

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateComponents();
    void FormCreate();
    void actRefreshExecute();
    void actConnectExecute();
    void btnCancelClick();
    void EntrySink(std::span<const wg::TDeviceReply> replies, bool answersLost) override;
    void TakeAgainIn(std::chrono::milliseconds wait) override;
    void CountChanged(bool emptied);
    void Say(const std::optional<std::string>& text);
    // Font, pictures and places for the dots per inch of the window's screen.
    void Scale(int dpi);
    void PlaceControls();
    void SetConnectEnabled(bool enabled);
    // A focused push button is the one Enter presses; no other is.
    void MarkFocusedButton(HWND focused) const;
    // Runs a handler; an error that escapes it goes to the error box.
    template <typename THandler> void Guarded(THandler handler);

    HWND btnOK = nullptr;
    HWND btnCancel = nullptr;
    HWND btnRefresh = nullptr;
    HWND CountText = nullptr;
    wg::TControlSet<HWND> Parts;
    wg::TEntryList EntryList;
    std::unique_ptr<THostList> VTS;
    wg::TCountAnnouncer Announcer;
    std::unique_ptr<wg::TReplyDelivery> UDPServer;
    bool actConnectEnabled = true;
    // The control that had the focus when the window was last left, and gets it back; the list at
    // start.
    HWND LastFocus = nullptr;
    int Dpi = wg::DesignDpi;
    TScopedFont Font;
    std::array<TScopedIcon, 2> ButtonPictures;
    // After the list, so that the window goes first and its children's last messages still find
    // the list alive; before what annotates its controls, which goes while they are there.
    TScopedWindow Window;
    std::unique_ptr<TAccessibleText> VTSAccessible;
    std::unique_ptr<TLiveRegion> CountLive;
};
