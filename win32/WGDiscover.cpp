// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// The program on Windows: the system's own window.
#include "win32/ErrorBoxes.h"
#include "win32/Scoped.h"
#include "win32/WrenGateDiscoveryDlg.h"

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
            if (!dialog.TabKey(message) && !IsDialogMessageW(dialog.Handle(), &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        dialog.UpdateCommandStates();
        WaitMessage();
    }
}

} // namespace

int main() {
    const TComApartment com;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    std::unique_ptr<TWrenGateDiscoveryDialog> dialog;
    try {
        dialog = std::make_unique<TWrenGateDiscoveryDialog>();
    } catch (const std::exception& error) {
        // Nothing of the window is left: the box's own message loop reaches none of it.
        ShowStartupFailureBox(error);
        return 1;
    }
    dialog->Show();
    return RunMessageLoop(*dialog);
}
