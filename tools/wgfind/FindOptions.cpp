#include "FindOptions.h"

#include "CommandLine.h"

#include <algorithm>
#include <string>
#include <utility>

const std::string_view FindUsage = R"(Usage: wgfind [options]
Finds the WrenGate devices that answer a broadcast on this machine's network and prints one line
per answer: the device's address, a tab, its version, a tab, and the local network interface the
answer came in on.

  --timeout S       listen this many seconds after the last request (default 2)
  --repeat N        send the request N times (default 1)
  --interval MS     milliseconds between repeated requests (default 1000)
  --each-interface  send each request through every network interface that can broadcast,
                    so devices behind a second adapter answer too
  --unique          print a device that answers again with the same version only once
  --json            print each answer as one JSON object per line
  --diagnose        list this machine's IPv4 interfaces, say which one the broadcast leaves
                    through, and give hints; sends nothing
  --help            show this text

Exit status: 0 when at least one device answered, 1 when none did, 2 on an error,
130 when interrupted.
)";

TFindOptions ParseFindOptions(int argc, char** argv) {
    using wg::cli::EUsage;
    using wg::cli::ParseNumber;
    TFindOptions options;
    const std::pair<std::string_view, bool TFindOptions::*> switches[] = {
        {"--json", &TFindOptions::Json},
        {"--unique", &TFindOptions::Unique},
        {"--each-interface", &TFindOptions::EachInterface},
        {"--diagnose", &TFindOptions::Diagnose},
        {"--help", &TFindOptions::Help},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        const auto isSwitch = [&](const auto& entry) {
            return entry.first == option;
        };
        if (const auto found = std::find_if(std::begin(switches), std::end(switches), isSwitch);
            found != std::end(switches)) {
            options.*(found->second) = true;
            continue;
        }
        if (option != "--timeout" && option != "--repeat" && option != "--interval")
            throw EUsage{"unknown option: '" + std::string(option) + "'"};
        if (i + 1 >= argc)
            throw EUsage{std::string(option) + " needs a value"};
        const std::string_view value = argv[++i];
        if (option == "--timeout")
            options.Timeout = std::chrono::seconds(ParseNumber(value, 3600, option));
        else if (option == "--repeat")
            options.Repeat = std::max(1ul, ParseNumber(value, 1000, option));
        else
            options.Interval = std::chrono::milliseconds(ParseNumber(value, 3'600'000, option));
    }
    return options;
}
