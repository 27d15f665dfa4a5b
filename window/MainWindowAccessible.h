// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

// Screen readers present the main window as a frame named by its caption, as they do any
// application window; a plain top-level widget would otherwise be an unnamed filler.
void InstallMainWindowAccessible();
