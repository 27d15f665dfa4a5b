// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include <filesystem>
#include <string>

// Puts the text in the file at `path` whole or not at all: written to a file of its own beside
// it, then renamed over it, so that a collector reading the folder never sees half a report.
// Throws std::runtime_error with the reason when it cannot.
void WriteWhole(const std::filesystem::path& path, const std::string& text);
