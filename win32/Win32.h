// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

// The one place the Windows headers come in, with the same settings for every file.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <string_view>

// UTF-8, as the core writes its texts, to the system's UTF-16 and back.
std::wstring Wide(std::string_view text);
