// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "DiscoveryProgram.h"

int main(int argc, char** argv) {
    return RunDiscoveryProgram(argc, argv);
}
