// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "Output.h"

#include "discovery/Endpoint.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace wg::cli {

// A parser with the tools' shared conventions: -h/--help with the usage line first,
// -V/--version and a footer.
void Describe(CLI::App& app, const std::string& footer);

// How a duration written without a unit is read.
enum class TBareUnit { Milliseconds, Seconds };

// An option taking a duration: a decimal number with an optional unit, ms, s or m; a bare number
// is in `bare`. Anything else (nan, inf, hexadecimal, empty) and values outside min to max are
// refused with the range in the bare unit.
CLI::Option* AddDuration(CLI::App& app, const std::string& names, std::chrono::milliseconds& target,
                         TBareUnit bare, std::chrono::milliseconds min,
                         std::chrono::milliseconds max, const std::string& description);

// A whole number in decimal digits from min to max, or nothing.
std::optional<unsigned long long> ParseWholeNumber(const std::string& text, unsigned long long min,
                                                   unsigned long long max);

// The message that refuses `text` for an option taking a whole number from min to max.
std::string WholeNumberRefusal(const std::string& option, const std::string& text,
                               unsigned long long min, unsigned long long max);

// The option's long name, which messages use: "--timeout" of "-t,--timeout".
std::string LongName(const std::string& names);

// An option taking a whole number from min to max, in decimal digits only.
template <typename TNumber>
CLI::Option* AddWholeNumber(CLI::App& app, const std::string& names, TNumber& target, TNumber min,
                            TNumber max, const std::string& description) {
    return app.add_option_function<std::string>(
        names,
        [&target, option = LongName(names), min, max](const std::string& text) {
            const std::optional<unsigned long long> number = ParseWholeNumber(text, min, max);
            if (!number)
                throw CLI::ValidationError(WholeNumberRefusal(option, text, min, max));
            target = static_cast<TNumber>(*number);
        },
        description);
}

// Tells a usage error, given as one line, another way; returns the status to end with.
using TUsageErrorTeller = std::function<int(const std::string& error)>;

// Parses the command line. Help and the version are printed, with status 0, or UsageStatus
// when they cannot be written; a usage error is one line and a pointer to --help on standard
// error, with UsageStatus, unless `tell` tells it. Nothing when the program goes on.
std::optional<int> Parse(CLI::App& app, int argc, char** argv, const TUsageErrorTeller& tell = {});

// Four numbers from 0 to 255 joined by dots, an address or a version, which is written as one;
// throws CLI::ValidationError naming the option otherwise.
TAddress ParseDotted(const std::string& text, const std::string& option);

} // namespace wg::cli
