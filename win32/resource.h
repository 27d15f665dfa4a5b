// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

// Resource and control numbers, shared by the resource script and the code.
#define IDI_PROGRAM 1
#define IDI_HOUSE 2
#define IDI_REFRESH 3
#define IDI_GLOBE 4

// Not IDOK and IDCANCEL: the dialog manager sends those for Enter and Esc, which press nothing.
#define IDC_HOSTLIST 100
#define IDC_REFRESH 101
#define IDC_OPEN 102
#define IDC_CANCEL 103
