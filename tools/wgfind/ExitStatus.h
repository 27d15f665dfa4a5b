// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

// wgfind's exit statuses; a monitoring check has its own.
constexpr int Found = 0;
constexpr int NoneFound = 1;
constexpr int Failed = 2;
