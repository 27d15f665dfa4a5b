// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "LoopbackPeer.h"
#include "window/DiscoveryApplication.h"
#include "window/HostList.h"
#include "window/HostListModel.h"
#include "window/WrenGateDiscoveryDlg.h"

#include <QAction>
#include <QPushButton>

#include <optional>
#include <string>

// Sets the application up for tests of windows that talk to a device on loopback; says why they
// cannot run where loopback cannot carry their datagrams.
inline std::optional<std::string> PrepareLoopbackWindowTests() {
    if (std::optional<std::string> reason = TLoopbackPeer::Unusable())
        return reason;
    DescribeApplication();
    return std::nullopt;
}

// The components of a main window, found by their names, as tests drive and read them.
struct TDialogParts {
    explicit TDialogParts(const TWrenGateDiscoveryDialog& dialog)
        : btnOK(Find<QPushButton>(dialog, "btnOK"))
        , btnCancel(Find<QPushButton>(dialog, "btnCancel"))
        , btnRefresh(Find<QPushButton>(dialog, "btnRefresh"))
        , EntryList(Find<THostListModel>(dialog, "EntryList"))
        , VTS(Find<THostList>(dialog, "VTS"))
        , actRefresh(Find<QAction>(dialog, "actRefresh"))
        , actConnect(Find<QAction>(dialog, "actConnect")) {}

    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnRefresh;
    THostListModel* EntryList;
    THostList* VTS;
    QAction* actRefresh;
    QAction* actConnect;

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
