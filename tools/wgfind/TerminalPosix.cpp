// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Terminal.h"

#include <unistd.h>

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}
