// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

// Runs the program with the window of the platform it is built for, until the window closes;
// returns the exit code. Each front-end has its own.
int RunDiscoveryProgram(int argc, char** argv);
