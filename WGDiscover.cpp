// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// The program on Linux: the Qt window. The Windows program has its own, in win32/.
#include "window/DiscoveryApplication.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return RunDiscoveryApplication(application);
}
