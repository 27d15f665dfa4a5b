// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Terminal.h"

#include <cstdio>
#include <io.h>

bool StandardErrorIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}
