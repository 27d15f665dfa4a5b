// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/DiscoveryDatagram.h"

class QApplication;

// Names the program to the desktop and gives every window of it the same icon.
void DescribeApplication();

// Builds the main window and runs the program until it closes; returns the exit code.
int RunDiscoveryApplication(QApplication& application,
                            const wg::TEndpoint& requestDestination = wg::BroadcastDestination);
