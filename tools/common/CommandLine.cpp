#include "CommandLine.h"

#include "Endpoint.h"

#include <iostream>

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
    if (const std::optional<TAddress> parsed = ParseAddress(text))
        return *parsed;
    throw CLI::ValidationError(option + " takes four numbers from 0 to 255 joined by dots, not '" +
                               text + "'");
}

} // namespace wg::cli
