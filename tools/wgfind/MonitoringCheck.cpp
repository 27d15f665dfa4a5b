// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "MonitoringCheck.h"

#include "Output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>
#include <vector>

namespace {

// The monitoring plugins' own words for the statuses, in the order of their numbers.
constexpr const char* StatusNames[] = {"OK", "WARNING", "CRITICAL", "UNKNOWN"};

// The status is also the index into StatusNames, so its values must run from 0 to 3 in that
// table's order.
std::string Line(TCheckVerdict::TStatus status, const std::string& text) {
    return std::string("WRENGATE ") + StatusNames[status] + " - " + text;
}

std::string DeviceCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " device" : " devices");
}

std::string Milliseconds(TMilliseconds time) {
    std::array<char, 32> text{};
    // to_chars writes a decimal point in every locale, as performance data needs, and no
    // terminating zero, so the string is built from the two pointers. 12.3456 becomes "12.346ms".
    const auto written = std::to_chars(text.data(), text.data() + text.size(), time.count(),
                                       std::chars_format::fixed, 3);
    return std::string(text.data(), written.ptr) + "ms";
}

// Engines and agents keep a plugin's output up to a few KiB, and cut what is longer anywhere:
// the long text gives way first, a whole line at a time, with how many lines it left out.
constexpr std::size_t MostOutput = 4096;

std::string WithLongText(std::string output, const std::vector<std::string>& lines) {
    const auto more = [](std::size_t count) {
        return "\nand " + std::to_string(count) + " more";
    };
    // Each size counts the newline that ends the output.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t after = lines.size() - i - 1;
        if (output.size() + 1 + lines[i].size() + (after > 0 ? more(after).size() : 0) + 1 >
            MostOutput)
            return output + more(lines.size() - i);
        output += "\n" + lines[i];
    }
    return output;
}

} // namespace

TMonitoringCheck::TMonitoringCheck(TCheckThresholds thresholds, std::size_t most)
    : Thresholds(std::move(thresholds))
    , Most(most) {}

// A device counts once however often it answers, and its latest version replaces the earlier one.
// Once `Most` devices are held, a new one is ignored along with its round trip, while known ones
// are still updated.
void TMonitoringCheck::Answered(const TAnswer& answer) {
    const auto known = Devices.find(answer.Entry.Host);
    if (known != Devices.end())
        known->second = answer.Version;
    else if (Devices.size() < Most)
        Devices.emplace(answer.Entry.Host, answer.Version);
    else
        return;
    if (answer.RoundTrip && (!LongestRoundTrip || *answer.RoundTrip > *LongestRoundTrip))
        LongestRoundTrip = answer.RoundTrip;
}

TCheckVerdict TMonitoringCheck::Verdict() const {
    TCheckVerdict::TStatus status = TCheckVerdict::Ok;
    std::string text = DeviceCount(Devices.size());
    const auto add = [&](TCheckVerdict::TStatus severity, const std::string& finding) {
        status = std::max(status, severity);
        text += "; " + finding;
    };
    // The first line stays short, as monitoring engines keep only so much of it: findings about
    // several devices are counted there, and told one a line below it, the plugins' long text.
    std::vector<std::string> longText;
    const auto addEach = [&](TCheckVerdict::TStatus severity,
                             const std::vector<std::string>& findings, const std::string& counted) {
        if (findings.size() == 1)
            add(severity, findings.front());
        if (findings.size() < 2)
            return;
        add(severity, std::to_string(findings.size()) + " " + counted);
        longText.insert(longText.end(), findings.begin(), findings.end());
    };
    if (Devices.size() < Thresholds.Devices)
        add(TCheckVerdict::Critical, std::to_string(Thresholds.Devices) + " expected");
    std::vector<std::string> missing;
    for (const std::string& host : Thresholds.Hosts)
        if (!Devices.contains(host))
            missing.push_back(host + " did not answer");
    addEach(TCheckVerdict::Critical, missing, "expected devices did not answer");
    std::vector<std::string> older;
    if (Thresholds.MinVersion)
        for (const auto& [host, version] : Devices)
            if (version < *Thresholds.MinVersion)
                older.push_back(host + " runs " + wg::VersionText(version) + ", older than " +
                                wg::VersionText(*Thresholds.MinVersion));
    if (Thresholds.MinVersion)
        addEach(TCheckVerdict::Warning, older,
                "older than " + wg::VersionText(*Thresholds.MinVersion));
    if (DroppedAnswers.value_or(0) > 0)
        add(TCheckVerdict::Warning, "the system dropped " + std::to_string(*DroppedAnswers) +
                                        " answers, so there may be more devices");
    // Performance data: value, then the warning and critical ranges and the minimum.
    text += " | devices=" + std::to_string(Devices.size()) + ";;" +
            std::to_string(Thresholds.Devices) + ":;0";
    // Unknown without an answer, so that graphs keep the series.
    text += " rtt_max=" + (LongestRoundTrip ? Milliseconds(*LongestRoundTrip) : "U") + ";;;0";
    if (DroppedAnswers)
        text += " dropped=" + std::to_string(*DroppedAnswers) + ";;;0";
    return {status, WithLongText(Line(status, text), longText)};
}

TCheckVerdict TMonitoringCheck::Unknown(const std::string& error) {
    // A bar would start performance data.
    std::string text = error;
    std::ranges::replace(text, '|', '/');
    return {TCheckVerdict::Unknown, Line(TCheckVerdict::Unknown, text)};
}

// A status nobody could read must not count as OK, so a failed write turns any verdict into
// UNKNOWN.
int TellVerdict(const TCheckVerdict& verdict, std::ostream& out) {
    return wg::cli::WriteOutput("wgfind", "the status", verdict.Output + "\n", out)
               ? verdict.Status
               : TCheckVerdict::Unknown;
}
