#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace wg::cli {

// A command line that cannot be understood; the message says why.
struct EUsage {
    std::string Message;
};

unsigned long ParseNumber(std::string_view text, unsigned long max, std::string_view option);

// Four numbers from 0 to 255 joined by dots.
std::array<std::uint8_t, 4> ParseDotted(std::string_view text, std::string_view option);

} // namespace wg::cli
