#include "CommandLine.h"

#include <charconv>

namespace wg::cli {

unsigned long ParseNumber(std::string_view text, unsigned long max, std::string_view option) {
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max)
        throw EUsage{std::string(option) + " takes a whole number from 0 to " +
                     std::to_string(max) + ", not '" + std::string(text) + "'"};
    return value;
}

std::array<std::uint8_t, 4> ParseDotted(std::string_view text, std::string_view option) {
    std::array<std::uint8_t, 4> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto dot = text.find('.');
        if ((dot == std::string_view::npos) != (i == parts.size() - 1))
            throw EUsage{std::string(option) + " takes four numbers joined by dots, not '" +
                         std::string(text) + "'"};
        parts[i] = static_cast<std::uint8_t>(ParseNumber(text.substr(0, dot), 255, option));
        text.remove_prefix(dot == std::string_view::npos ? text.size() : dot + 1);
    }
    return parts;
}

} // namespace wg::cli
