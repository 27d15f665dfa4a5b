// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

// Whether a person is likely reading the error output, rather than a script or a log.
bool StandardErrorIsTerminal();
