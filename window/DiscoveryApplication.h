#pragma once

#include "DiscoverySocket.h"

class QApplication;

// Builds the main window and runs the program until it closes; returns the exit code.
int RunDiscoveryApplication(QApplication& application,
                            const wg::TEndpoint& requestDestination = wg::BroadcastDestination);
