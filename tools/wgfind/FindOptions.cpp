// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "FindOptions.h"

#include "CommandLine.h"
#include "MonitoringCheck.h"

#include <algorithm>

#include <stdexcept>
#include <string_view>
#include <vector>

using namespace std::chrono_literals;
using wg::cli::AddDuration;
using wg::cli::AddWholeNumber;
using wg::cli::TBareUnit;

namespace {

// Searches in watch mode come at most this often, so a watch cannot flood a network.
constexpr std::chrono::milliseconds ShortestWatchInterval = 100ms;
// Takes the place of the one-second default in TFindOptions when --watch comes without --interval.
constexpr std::chrono::milliseconds WatchInterval = 5s;

} // namespace

// Declares the options on a CLI11 app bound to `options`, then parses argv into them. A rule about
// one value is checked with its option, a rule about which options go together is stated with
// needs and excludes, and a rule that depends on values or modes waits for the app's callback. The
// lambdas refer to `options` and to locals of this function, so parsing has to end before it
// returns. An option that is not given leaves the default that TFindOptions set.
std::optional<int> ParseFindOptions(int argc, char** argv, TFindOptions& options) {
    CLI::App app("Finds the WrenGate devices that answer a broadcast on this machine's network\n"
                 "and prints one line per answer: the device's address, a tab, its version, a\n"
                 "tab, and the local network interface the answer came in on.\n"
                 "Each search sends one request into each subnet of every network interface\n"
                 "that can broadcast, from this machine's address there; or, given TARGETs,\n"
                 "one request to each of their addresses, also past routers.\n"
                 "Durations take a unit, as in 500ms, 2s, 1m or 1h; a bare number is in the\n"
                 "option's own unit.",
                 "wgfind");
    wg::cli::Describe(app,
                      "Exit status: 0 when a device answered (with --watch: was ever seen), 1\n"
                      "when none did (with --diagnose: when the broadcast has no way out), 2 on\n"
                      "an error, 128 + the signal's number when interrupted (130 for Ctrl+C).\n"
                      "With --check, as monitoring plugins end: 0 OK, 1 WARNING, 2 CRITICAL,\n"
                      "3 UNKNOWN (the search failed).");
    // Kept as a pointer because --watch excludes it further down.
    CLI::Option* timeout =
        AddDuration(app, "-t,--timeout", options.Timeout, TBareUnit::Seconds, 0ms, 3600s,
                    "seconds to listen after the last request, 0 to 3600 (default 2);\n"
                    "0 stops once the requests are out; not with --watch")
            ->type_name("S");
    // The callback asks this pointer whether --repeat was given at all; options.Repeat alone
    // cannot tell an absent option from --repeat 1.
    CLI::Option* repeat =
        AddWholeNumber(app, "-r,--repeat", options.Repeat, 1u, 1000u,
                       "send the request N times, 1 to 1000 (default 1; with --watch:\n"
                       "search N times, default until interrupted)")
            ->type_name("N");
    // The lower bound is 0 here, as requests of one search may follow each other without a pause.
    // The higher bound for --watch cannot be stated here, since --watch may come later on the
    // command line; the callback checks it.
    CLI::Option* interval =
        AddDuration(app, "--interval", options.Interval, TBareUnit::Milliseconds, 0ms, 3600s,
                    "milliseconds between the requests, 0 to 3600000 (default 1000; with\n"
                    "--watch: between the searches, at least 100, default 5s)")
            ->type_name("MS");
    // Bound to no variable: the pointer serves only to let --interface exclude it.
    CLI::Option* each = app.add_flag("-e,--each-interface")
                            ->description("accepted as before and changes nothing: every search\n"
                                          "asks on every network interface that can broadcast;\n"
                                          "not with --interface");
    CLI::Option* oneAdapter =
        app.add_option_function<std::string>(
               "-I,--interface",
               [&](const std::string& name) {
                   // An empty options.Interface means every adapter that can broadcast, so an
                   // empty name, as from an unset shell variable, would widen the search instead
                   // of narrowing it.
                   if (name.empty())
                       throw CLI::ValidationError("--interface takes the name of a network "
                                                  "interface, not ''");
                   options.Interface = name;
               },
               "send each request through this interface only, once into each of\nits subnets; not "
               "with --each-interface")
            ->type_name("NAME")
            ->excludes(each);
    // The range starts at 1 because 0 in options.SourcePort already stands for a port the system
    // picks.
    AddWholeNumber(app, "-P,--source-port", options.SourcePort, std::uint16_t{1},
                   std::uint16_t{65535},
                   "send from and listen on this UDP port, 1 to 65535, so that a firewall\n"
                   "can let the answers in to it (default: a free port, anew each time)")
        ->type_name("N");
    // The range starts at 1 because 0 in options.Count means no limit; the callback relies on this
    // when it takes a Count above 0 as a sign that --count was given.
    CLI::Option* count =
        AddWholeNumber(app, "-c,--count", options.Count, std::size_t{1}, std::size_t{1'000'000'000},
                       "stop after N answers, 1 to 1000000000; not with --watch")
            ->type_name("N");
    CLI::Option* unique =
        app.add_flag("-u,--unique", options.Unique,
                     "print a device that answers again with the same version once;\n"
                     "not with --watch");
    CLI::Option* json =
        app.add_flag("-j,--json", options.Json, "print each answer as one JSON object per line");
    CLI::Option* format =
        app.add_option_function<std::string>(
               "--format",
               [&](const std::string& name) {
                   // One word sets one of two fields: json the same flag as --json, prometheus and
                   // zabbix the Report. After text or json, Report stays empty, and the callback
                   // reads that as no whole-search report.
                   if (name == "json")
                       options.Json = true;
                   else if (name == "prometheus")
                       options.Report = TReportFormat::Prometheus;
                   else if (name == "zabbix")
                       options.Report = TReportFormat::Zabbix;
                   else if (name != "text")
                       throw CLI::ValidationError("--format takes text, json, prometheus or "
                                                  "zabbix, not '" +
                                                  name + "'");
               },
               "text, json (as --json), or, once the search is over, the whole of it\n"
               "for a monitoring engine: prometheus (the text format of node\n"
               "exporter's textfile collector) or zabbix (low-level discovery)")
            ->type_name("FORMAT");
    app.add_option("-o,--output", options.Output,
                   "with --format prometheus or zabbix: write the report to FILE, whole\n"
                   "or not at all (through a file beside it, renamed over it)")
        ->type_name("FILE")
        ->needs(format);
    app.add_flag("--rtt", options.Rtt,
                 "add a fourth column to the text: the milliseconds from the request to\n"
                 "the answer (JSON lines always carry it, as rtt_ms)");
    CLI::Option* quiet =
        app.add_flag("-q,--quiet", options.Quiet, "print no answers; only the exit status tells");
    CLI::Option* watch =
        app.add_flag("-w,--watch", options.Watch,
                     "search every --interval until interrupted (or --repeat times) and\n"
                     "print a line per change: + a device answers first, - it is gone,\n"
                     "~ its version changed");
    // Without --watch there are no successive searches to count misses in, so needs refuses the
    // option there instead of letting it pass without effect.
    AddWholeNumber(app, "--gone-after", options.GoneAfter, 1u, 1000u,
                   "with --watch: a device that misses N searches in a row is gone,\n"
                   "1 to 1000 (default 3)")
        ->type_name("N")
        ->needs(watch);
    CLI::Option* diagnose =
        app.add_flag("--diagnose", options.Diagnose,
                     "list this machine's IPv4 interfaces, say through which of them and\n"
                     "from which address each request goes, which are left out and why,\n"
                     "and give hints; sends nothing; not with --json or --watch")
            // Its text is for a person; one that asks for JSON or a watch would be ignored unseen.
            ->excludes(json)
            ->excludes(watch);
    CLI::Option* targets =
        app.add_option_function<std::vector<std::string>>(
               "TARGET",
               [&](const std::vector<std::string>& words) {
                   // CLI11 hands over all the words of this positional at once. They are parsed in
                   // turn and appended, so options.Targets follows the order of the command line,
                   // and the first word that ParseTarget refuses ends the parsing.
                   for (const std::string& word : words) {
                       try {
                           options.Targets.push_back(ParseTarget(word));
                       } catch (const std::invalid_argument& refusal) {
                           // Turned into CLI11's own error type, so that a bad target ends as a
                           // usage error like any other refused value.
                           throw CLI::ValidationError(refusal.what());
                       }
                   }
               },
               "ask these devices one by one instead of broadcasting, also past\n"
               "routers: an IPv4 address, a block such as 10.77.0.0/24 (from /16 to\n"
               "/32; its network and broadcast addresses are left out), or a host\n"
               "name, resolved once")
            ->type_name("TARGET");
    AddWholeNumber(app, "--rate", options.Rate, 1u, 10'000u,
                   "send at most N requests a second to the targets, 1 to 10000\n"
                   "(default 100)")
        ->type_name("N")
        ->needs(targets);
    // excludes returns the option it is called on, so both exclusions belong to TARGET; the second
    // is not one between --interface and --diagnose.
    targets->excludes(oneAdapter)->excludes(diagnose);
    // The report formats are missing from these exclusions because excludes looks at whether an
    // option is present, not at its value; the callback refuses --check with prometheus or zabbix.
    CLI::Option* check =
        app.add_flag("--check", options.Check,
                     "search once and print one status line for a monitoring system\n"
                     "(Nagios, Icinga, Zabbix), with the number of devices and the longest\n"
                     "round trip as performance data; not with --watch, --json, --quiet,\n"
                     "--count, --unique or --diagnose")
            ->excludes(watch)
            ->excludes(json)
            ->excludes(count)
            ->excludes(unique)
            ->excludes(diagnose)
            ->excludes(quiet);
    // 0 is accepted: no count is below it, so Verdict then raises nothing for the number of
    // devices. With the default of 1, a search without answers is CRITICAL.
    AddWholeNumber(app, "--expect-devices", options.Thresholds.Devices, std::size_t{0},
                   std::size_t{1'000'000},
                   "with --check: fewer devices than N is CRITICAL, 0 to 1000000\n"
                   "(default 1)")
        ->type_name("N")
        ->needs(check);
    // An option that fills a vector would take all the words that follow it. With
    // allow_extra_args(false) each --expect-host takes one, so a TARGET after it is still read as
    // a target.
    app.add_option_function<std::vector<std::string>>(
           "--expect-host",
           [&](const std::vector<std::string>& texts) {
               // Each address is parsed and written again to bring it to the one spelling of
               // FormatAddress. Verdict looks these hosts up as strings, so the same address
               // spelled otherwise would count as a device that did not answer.
               for (const std::string& text : texts)
                   options.Thresholds.Hosts.push_back(
                       wg::FormatAddress(wg::cli::ParseDotted(text, "--expect-host")));
           },
           "with --check: this device must answer, or it is CRITICAL; repeat it\n"
           "for each device")
        ->type_name("ADDRESS")
        ->allow_extra_args(false)
        ->needs(check);
    app.add_option_function<std::string>(
           "--min-version",
           [&](const std::string& text) {
               // Empty, as a monitoring definition leaves an argument it was not given: none.
               if (text.empty())
                   options.Thresholds.MinVersion.reset();
               else
                   options.Thresholds.MinVersion = wg::cli::ParseDotted(text, "--min-version");
           },
           "with --check: a device with an older version is a WARNING")
        ->type_name("A.B.C.D")
        ->needs(check);
    // CLI11 records an exclusion on both options, so it is enough to state it on one side, and
    // their order on the command line does not matter.
    watch->excludes(count)->excludes(unique)->excludes(timeout);
    // CLI11 runs this once the whole command line is read and the needs and excludes have held, so
    // the fields have their given values. The checks on reports come before the return for
    // searches without --watch, since they apply in either mode; what follows that return is for
    // --watch alone.
    app.callback([&] {
        if (options.Report && (options.Watch || options.Check || options.Json || options.Quiet ||
                               options.Count > 0 || options.Diagnose))
            throw CLI::ValidationError("--format prometheus and --format zabbix report a whole "
                                       "search: not with --watch, --check, --json, --quiet, "
                                       "--count or --diagnose");
        // The needs on --output asks only that --format is there, not which word it has. With
        // --format json, Report is empty, so --output is refused here.
        if (!options.Output.empty() && !options.Report)
            throw CLI::ValidationError("--output takes a report: --format prometheus or "
                                       "--format zabbix");
        if (!options.Watch)
            return;
        // count() is how often the option was given. Without it the 5 seconds apply; a given value
        // is kept or refused but never changed: --interval 50 is an error, --interval 100 passes.
        if (interval->count() == 0)
            options.Interval = WatchInterval;
        else if (options.Interval < ShortestWatchInterval)
            throw CLI::ValidationError("--interval takes at least " +
                                       std::to_string(ShortestWatchInterval.count()) +
                                       " milliseconds with --watch");
        // 0 means until interrupted. The range of --repeat starts at 1, so this line is what
        // brings the 0 about, and a given --repeat keeps its number of searches.
        if (repeat->count() == 0)
            options.Repeat = 0;
    });
    // A monitoring engine records a plugin's usage error as the service's state: UNKNOWN, in the
    // plugins' one line, not the usage text.
    const bool checking = std::any_of(argv + 1, argv + argc, [](const char* word) {
        // Looks at the raw words because the answer is needed before parsing: a command line that
        // fails may do so before options.Check is set.
        return std::string_view(word) == "--check";
    });
    if (!checking)
        return wg::cli::Parse(app, argc, argv);
    return wg::cli::Parse(app, argc, argv, [](const std::string& error) {
        // The result can be dropped: TellVerdict gives the verdict's status, here UNKNOWN, or
        // UNKNOWN when the line could not be written, so the status returned below is right in
        // both cases.
        TellVerdict(TMonitoringCheck::Unknown(error), std::cout);
        return static_cast<int>(TCheckVerdict::Unknown);
    });
}
