// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <cstdint>
#include <string>

// What a person reads when the system dropped answers before wgfind could take them, as in "the
// system dropped 3,412 answers: its receive queue was full; see Troubleshooting in the README".
std::string DroppedAnswersText(std::uint64_t count);
