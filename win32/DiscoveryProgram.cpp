// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "DiscoveryProgram.h"

#include "ErrorBoxes.h"
#include "WrenGateDiscoveryDlg.h"

#include <memory>

namespace {

// The message loop: the commands are brought up to date whenever the queue runs dry, as after
// every batch of input, and only then does the thread wait for more.
int RunMessageLoop(TWrenGateDiscoveryDialog& dialog) {
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return static_cast<int>(message.wParam);
            if (!IsDialogMessageW(dialog.Handle(), &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        dialog.UpdateCommandStates();
        WaitMessage();
    }
}

} // namespace

int RunDiscoveryProgram(int, char**) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    std::unique_ptr<TWrenGateDiscoveryDialog> dialog;
    try {
        dialog = std::make_unique<TWrenGateDiscoveryDialog>();
    } catch (const std::exception& error) {
        ShowStartupFailureBox(error);
        return 1;
    }
    dialog->Show();
    return RunMessageLoop(*dialog);
}
