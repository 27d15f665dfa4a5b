// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

// The roles screen readers need of the program's own widgets: the main window is a frame named
// by its caption, as any application window (a plain top-level widget would be an unnamed
// filler), and the count announcement is a notification, which readers speak when it shows.
void InstallAccessibleRoles();
