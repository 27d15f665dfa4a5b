// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <cstdint>
#include <string>

// What a person reads when the system dropped answers before wgfind could take them, as in "the
// system dropped 3412 answers: its receive queue was full; see Troubleshooting in the README".
std::string DroppedAnswersText(std::uint64_t count);
// What a person reads of the answers left out because devices gave them to another subnet's
// request than their own.
std::string OtherSubnetAnswersText(std::uint64_t count);
