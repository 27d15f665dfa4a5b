#pragma once

#include <CLI/CLI.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace wg::cli {

// Exit status for a command line that cannot be understood, as for any other error.
inline constexpr int UsageStatus = 2;

// A parser with the tools' shared conventions: -h/--help, -V/--version and a footer.
void Describe(CLI::App& app, const std::string& footer);

// A range check whose bounds the option's help text names.
template <typename T> CLI::Validator InRange(T min, T max) {
    return CLI::Range(min, max).description("");
}

// Parses the command line. Help and the version are printed, with status 0; a usage error is
// one line and a pointer to --help on standard error, with UsageStatus. Nothing when the
// program goes on.
std::optional<int> Parse(CLI::App& app, int argc, char** argv);

// A message as one line for the terminal: its line breaks become spaces.
std::string OneLine(const std::string& message);

// Four numbers from 0 to 255 joined by dots; throws CLI::ValidationError naming the option
// otherwise.
std::array<std::uint8_t, 4> ParseDotted(const std::string& text, const std::string& option);

} // namespace wg::cli
