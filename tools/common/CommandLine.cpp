// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "CommandLine.h"

#include "discovery/Endpoint.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <sstream>

namespace wg::cli {

namespace {

// The help as the system's own tools lay it out: the usage line first, the options in two
// columns, their texts as written (wrapped by hand), the exclusions told there. Laid out here,
// so that it reads the same with every CLI11 (2.5 moved to a layout of its own).
class TFormatter : public CLI::Formatter {
public:
    // Replaces the library's whole help text. Options that have only a positional name go into the
    // usage line; one that also has a dashed name is listed as an option.
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode) const override {
        std::ostringstream out;
        out << "Usage: " << name << " [OPTIONS]";
        for (const CLI::Option* positional :
             app->get_options([](const CLI::Option* option) { return !option->nonpositional(); })) {
            // A required FILE that may repeat shows as "FILE...", an optional single HOST as
            // "[HOST]".
            const std::string shown =
                positional->get_name() + (positional->get_expected_max() > 1 ? "..." : "");
            out << " " << (positional->get_required() ? shown : "[" + shown + "]");
        }
        out << "\n\n" << app->get_description() << "\n\nOptions:\n";
        for (const CLI::Option* option :
             app->get_options([](const CLI::Option* option) { return option->nonpositional(); }))
            Row(out, option->get_name(false, true) + make_option_opts(option),
                option->get_description());
        out << "\n" << app->get_footer() << "\n";
        return out.str();
    }

    // Flags have type size 0 and show no value. The leading space lets the result be joined
    // straight to the names; notes the library would add, such as REQUIRED, are left out.
    std::string make_option_opts(const CLI::Option* option) const override {
        if (option->get_type_size() == 0 || option->get_type_name().empty())
            return "";
        return " " + option->get_type_name();
    }

private:
    // Counts the two leading spaces, so "  -t,--timeout S" with its 16 characters gets 14 more.
    static constexpr std::size_t NamesWidth = 30;

    // "  -t,--timeout S" and its text beside it, each further line of the text under the first;
    // names too long for their column have the text on the lines below.
    static void Row(std::ostream& out, const std::string& names, const std::string& text) {
        const std::string column = "  " + names;
        out << column;
        // A column of exactly 30 also breaks the line, since no space would be left between names
        // and text.
        if (column.size() >= NamesWidth)
            out << "\n" << std::string(NamesWidth, ' ');
        else
            out << std::string(NamesWidth - column.size(), ' ');
        for (const char c : text) {
            out.put(c);
            if (c == '\n')
                out << std::string(NamesWidth, ' ');
        }
        out << "\n";
    }
};

// Compares plain characters, so the locale has no say and a negative char does no harm, as it
// could with std::isdigit.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the run of digits at `at`.
std::size_t Digits(const std::string& text, std::size_t at) {
    // `at` may be the end of the text, as after the dot in "5."; the run is then 0 long.
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return end - at;
}

// "2", "0.5", "3600000": the number of milliseconds in the unit, without trailing zeros.
std::string InUnit(std::chrono::milliseconds duration, TBareUnit unit) {
    if (unit == TBareUnit::Milliseconds)
        return std::to_string(duration.count());
    std::string text = std::to_string(duration.count() / 1000);
    if (const long long fraction = duration.count() % 1000; fraction != 0) {
        // Adding 1000 and cutting off the leading 1 keeps the zeros in front: 1050 ms leaves 50,
        // which becomes "050", then "05", and gives "1.05".
        std::string digits = std::to_string(1000 + fraction).substr(1);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text;
}

// A decimal number with an optional unit, in milliseconds rounded to the nearest.
std::optional<long long> ParseDuration(const std::string& text, TBareUnit bare) {
    // A digit must come first, so signs, leading spaces and ".5" are refused. Whatever follows the
    // number must be exactly a unit: "2 s" and "1e3" fail because " s" and "e3" are none.
    const std::size_t whole = Digits(text, 0);
    if (whole == 0)
        return std::nullopt;
    std::size_t end = whole;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fraction = Digits(text, end + 1);
        if (fraction == 0)
            return std::nullopt;
        end += 1 + fraction;
    }
    const std::string unit = text.substr(end);
    double perUnit = 0;
    if (unit.empty())
        perUnit = bare == TBareUnit::Seconds ? 1000 : 1;
    else if (unit == "ms")
        perUnit = 1;
    else if (unit == "s")
        perUnit = 1000;
    else if (unit == "m")
        perUnit = 60'000;
    else if (unit == "h")
        perUnit = 3'600'000;
    else
        return std::nullopt;
    double number = 0;
    // Only the digits and dot checked above are read, with a dot as decimal point in every locale;
    // a number too large for a double is refused here.
    if (std::from_chars(text.data(), text.data() + end, number).ec != std::errc{})
        return std::nullopt;
    // "1.0006s" becomes 1001, and "0.4ms" becomes 0, which the caller's range may still refuse.
    const double milliseconds = std::round(number * perUnit);
    // Beyond this a double no longer holds whole milliseconds, and every option's range ends
    // long before.
    if (milliseconds > 1e15)
        return std::nullopt;
    return static_cast<long long>(milliseconds);
}

// The option given more than once that takes one value, if that is what went wrong.
const CLI::Option* RepeatedOption(const CLI::App& app) {
    // Flags have type size 0 and lists a larger maximum, so repeating those is never blamed. The
    // option returned still belongs to the app.
    for (const CLI::Option* option : app.get_options())
        if (option->get_type_size() != 0 && option->get_expected_max() == 1 && option->count() > 1)
            return option;
    return nullptr;
}

} // namespace

void Describe(CLI::App& app, const std::string& footer) {
    app.formatter(std::make_shared<TFormatter>());
    // The name is read now, so the app must have it before this call. WG_VERSION has to be a
    // string literal to join the space before it.
    app.set_version_flag("-V,--version", app.get_name() + " " WG_VERSION);
    app.footer(footer);
}

std::string LongName(const std::string& names) {
    // "-t,--timeout" gives "--timeout", so the long name must be written last. Without a comma,
    // rfind returns npos, and adding 1 wraps to 0, which keeps the whole text.
    return names.substr(names.rfind(',') + 1);
}

CLI::Option* AddDuration(CLI::App& app, const std::string& names, std::chrono::milliseconds& target,
                         TBareUnit bare, std::chrono::milliseconds min,
                         std::chrono::milliseconds max, const std::string& description) {
    // The callback runs during parsing, so `target` must outlive that. It is written only after
    // the checks pass: an option not given leaves the value it had, which serves as the default.
    return app.add_option_function<std::string>(
        names,
        [&target, option = LongName(names), bare, min, max](const std::string& text) {
            const std::optional<long long> duration = ParseDuration(text, bare);
            // Both bounds are allowed. They are told in the bare unit: 100 ms to 1 h in seconds
            // reads "from 0.1 to 3600 seconds".
            if (!duration || *duration < min.count() || *duration > max.count())
                throw CLI::ValidationError(option + " takes a duration from " + InUnit(min, bare) +
                                           " to " + InUnit(max, bare) +
                                           (bare == TBareUnit::Seconds
                                                ? " seconds, such as 2, "
                                                : " milliseconds, such as 1000, ") +
                                           "500ms, 2s, 1m or 1h; not '" + text + "'");
            target = std::chrono::milliseconds(*duration);
        },
        description);
}

std::optional<unsigned long long> ParseWholeNumber(const std::string& text, unsigned long long min,
                                                   unsigned long long max) {
    // The whole text must be digits, so "+5", "-1" and " 7" are refused, while "007" gives 7.
    if (text.empty() || Digits(text, 0) != text.size())
        return std::nullopt;
    unsigned long long number = 0;
    // from_chars reports a number beyond unsigned long long as an error, so it cannot wrap into
    // the range.
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc{} ||
        number < min || number > max)
        return std::nullopt;
    return number;
}

// Only builds the sentence; it should be given the same bounds as ParseWholeNumber.
std::string WholeNumberRefusal(const std::string& option, const std::string& text,
                               unsigned long long min, unsigned long long max) {
    return option + " takes a whole number from " + std::to_string(min) + " to " +
           std::to_string(max) + ", not '" + text + "'";
}

// An empty result means go on; a number is the status to exit with. Help and version requests also
// arrive as exceptions derived from ParseError, so their handlers must come first.
std::optional<int> Parse(CLI::App& app, int argc, char** argv, const TUsageErrorTeller& tell) {
    const std::string program = app.get_name();
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        // Output that could not be written counts as a failure, even though the command line was
        // right.
        return WriteOutput(program, "the help", app.help()) ? 0 : UsageStatus;
    } catch (const CLI::CallForVersion&) {
        return WriteOutput(program, "the version", app.version() + "\n") ? 0 : UsageStatus;
    } catch (const CLI::ParseError& error) {
        // Looked for first, so that a repeated option is told as "--timeout is given 2 times; give
        // it once" instead of in the library's words.
        const CLI::Option* repeated = RepeatedOption(app);
        const std::string line = repeated ? LongName(repeated->get_name()) + " is given " +
                                                std::to_string(repeated->count()) +
                                                " times; give it once"
                                          : std::string(error.what());
        // A given teller takes over both the telling and the exit status, so nothing is written to
        // std::cerr here.
        if (tell)
            return tell(line);
        std::cerr << program << ": " << line << "\n"
                  << "Try '" << program << " --help' for more information.\n";
        return UsageStatus;
    }
}

// The exception is a ParseError, so when this is called from an option's callback, Parse reports
// it as a usage error. `option` serves only the message.
TAddress ParseDotted(const std::string& text, const std::string& option) {
    if (const std::optional<TAddress> parsed = ParseAddress(text))
        return *parsed;
    throw CLI::ValidationError(option + " takes four numbers from 0 to 255 joined by dots, not '" +
                               text + "'");
}

} // namespace wg::cli
