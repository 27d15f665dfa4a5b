// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "DiscoveryDatagram.h"

#include <QFont>
#include <QtGlobal>

class QApplication;

// The application's title, which is also the main window's caption and the boxes' caption.
inline constexpr const char* ApplicationTitle =
    QT_TRANSLATE_NOOP("Application", "WrenGate Discovery");
// The desktop entry the running window belongs to, so that task bars show its name and icons.
inline constexpr const char* DesktopEntryName = "org.wrengate.Discovery";

// The font of the window and its boxes. They keep it when a desktop theme changes the
// application's font later.
QFont ApplicationFont();

// Names the program to the desktop and gives every window of it the same icon.
void DescribeApplication();

// Builds the main window and runs the program until it closes; returns the exit code.
int RunDiscoveryApplication(QApplication& application,
                            const wg::TEndpoint& requestDestination = wg::BroadcastDestination);
