// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include "win32/Win32.h"

#include <string_view>

// Puts `text` on the system's clipboard as Unicode text; false when the clipboard is held
// elsewhere or no memory is left.
bool CopyToClipboard(HWND owner, std::string_view text);
