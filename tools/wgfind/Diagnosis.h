// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <ostream>

// Describes where a search's requests would go from this machine, and why the adapters left out
// are. Sends nothing. False when no adapter can carry them.
bool Diagnose(std::ostream& out);
