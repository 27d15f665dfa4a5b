// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "StandardStreams.h"

namespace wg::cli {

// Sockets are handles of their own on Windows, never the C runtime's standard streams.
void OpenStandardStreams() {}

} // namespace wg::cli
