#include "CommandLine.h"

#include <charconv>
#include <iostream>
#include <string_view>

namespace wg::cli {

void Describe(CLI::App& app, const std::string& footer) {
    app.set_version_flag("-V,--version", app.get_name() + " " WG_VERSION);
    app.footer(footer);
}

std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << app.version() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << app.get_name() << ": " << error.what() << "\n"
                  << "Try '" << app.get_name() << " --help' for more information.\n";
        return UsageStatus;
    }
}

std::string OneLine(const std::string& message) {
    std::string line;
    line.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        // A "\r\n" pair becomes one space, at its "\n".
        if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n')
            continue;
        line += c == '\r' || c == '\n' ? ' ' : c;
    }
    return line;
}

std::array<std::uint8_t, 4> ParseDotted(const std::string& text, const std::string& option) {
    std::array<std::uint8_t, 4> parts{};
    std::string_view rest = text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        unsigned value = 256;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if ((dot == std::string_view::npos) != (i == parts.size() - 1) || part.empty() ||
            error != std::errc() || end != part.data() + part.size() || value > 255)
            throw CLI::ValidationError(option +
                                       " takes four numbers from 0 to 255 joined by "
                                       "dots, not '" +
                                       text + "'");
        parts[i] = static_cast<std::uint8_t>(value);
        rest.remove_prefix(dot == std::string_view::npos ? rest.size() : dot + 1);
    }
    return parts;
}

} // namespace wg::cli
