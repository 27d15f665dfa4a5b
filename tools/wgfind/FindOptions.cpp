#include "FindOptions.h"

#include "CommandLine.h"

#include <cmath>

std::optional<int> ParseFindOptions(int argc, char** argv, TFindOptions& options) {
    CLI::App app("Finds the WrenGate devices that answer a broadcast on this machine's network\n"
                 "and prints one line per answer: the device's address, a tab, its version, a\n"
                 "tab, and the local network interface the answer came in on.",
                 "wgfind");
    wg::cli::Describe(app,
                      "Exit status: 0 when a device answered, 1 when none did (with --diagnose:\n"
                      "when the broadcast has no way out), 2 on an error, 128 + the signal's\n"
                      "number when interrupted (130 for Ctrl+C).");
    double timeoutSeconds = 2;
    long intervalMs = options.Interval.count();
    app.add_option("-t,--timeout", timeoutSeconds,
                   "seconds to listen after the last request, 0 to 3600 (default 2);\n"
                   "0 stops once the requests are out")
        ->type_name("S")
        ->check(wg::cli::InRange(0.0, 3600.0));
    app.add_option("-r,--repeat", options.Repeat, "send the request N times, 1 to 1000 (default 1)")
        ->type_name("N")
        ->check(wg::cli::InRange(1u, 1000u));
    app.add_option("--interval", intervalMs,
                   "milliseconds between the requests, 0 to 3600000 (default 1000)")
        ->type_name("MS")
        ->check(wg::cli::InRange(0L, 3'600'000L));
    CLI::Option* each = app.add_flag("-e,--each-interface", options.EachInterface,
                                     "send each request through every network interface that can\n"
                                     "broadcast, so devices behind a second adapter answer too");
    app.add_option("--interface", options.Interface,
                   "send each request through this interface only")
        ->type_name("NAME")
        ->excludes(each);
    app.add_option("-P,--source-port", options.SourcePort,
                   "send from and listen on this UDP port, 1 to 65535, so that a firewall\n"
                   "can let the answers in to it (default: a free port, anew each time)")
        ->type_name("N")
        ->check(wg::cli::InRange(std::uint16_t{1}, std::uint16_t{65535}));
    app.add_option("-c,--count", options.Count, "stop after N answers")
        ->type_name("N")
        ->check(wg::cli::InRange(std::size_t{1}, std::size_t{1'000'000'000}));
    app.add_flag("-u,--unique", options.Unique,
                 "print a device that answers again with the same version once");
    app.add_flag("-j,--json", options.Json, "print each answer as one JSON object per line");
    app.add_flag("-q,--quiet", options.Quiet, "print no answers; only the exit status tells");
    app.add_flag("--diagnose", options.Diagnose,
                 "list this machine's IPv4 interfaces, say which one the broadcast\n"
                 "leaves through, and give hints; sends nothing");
    const std::optional<int> status = wg::cli::Parse(app, argc, argv);
    options.Timeout = std::chrono::milliseconds(std::llround(timeoutSeconds * 1000));
    options.Interval = std::chrono::milliseconds(intervalMs);
    return status;
}
