// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "ReportFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

void WriteWhole(const std::filesystem::path& path, const std::string& text) {
    // A name of its own, so that two searches writing one report do not share it; the textfile
    // collector reads only names that end in .prom.
    std::string suffix = ".";
    suffix += std::to_string(std::random_device()());
    suffix += ".tmp";
    std::filesystem::path partial = path;
    partial += suffix;
    const auto fail = [&](const std::string& reason) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error("cannot write the report to " + path.string() + ": " + reason);
    };
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file)
            fail(std::strerror(errno));
        file << text;
        file.close();
        if (!file)
            fail(std::strerror(errno));
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error)
        fail(error.message());
}
