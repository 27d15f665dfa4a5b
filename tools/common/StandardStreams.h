// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

namespace wg::cli {

// Gives standard input, output and error a descriptor each when the caller closed them, so that a
// socket opened later never takes one and receives what is meant for the output.
void OpenStandardStreams();

} // namespace wg::cli
