// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "MonitoringReport.h"

#include "ReplyPrinter.h"
#include "discovery/Endpoint.h"

#include <cmath>

namespace {

// A label value as the exposition format quotes it.
std::string LabelValue(const std::string& text) {
    // A quote or backslash left as it is would break the quoting, and a newline would end the
    // sample's line. The text a"b becomes "a\"b".
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        // A newline is replaced by a backslash and an n; a quote or backslash already has its
        // backslash from above and is now added itself.
        if (c == '\n')
            quoted += "\\n";
        else
            quoted += c;
    }
    return quoted + '"';
}

// Seconds to the nanosecond, trailing zeros left out: dividing the milliseconds by 1000 in
// floating point would print 2.155546 ms as 0.0021555460000000004.
std::string Seconds(TMilliseconds time) {
    constexpr long long Billion = 1'000'000'000;
    // Rounded to whole nanoseconds first, so that the rest is integer arithmetic: 2.155546 ms
    // gives 2155546.
    const long long nanoseconds = std::llround(time.count() * 1e6);
    // The added billion keeps the leading zeros and its 1 is cut off again: 1002155546 becomes
    // 002155546, so the result is 0.002155546.
    std::string fraction = std::to_string(Billion + nanoseconds % Billion).substr(1);
    // When the digits are all zeros, the search gives npos, and npos + 1 is 0, so everything is
    // erased and no point is written: 2000 ms gives 2.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return std::to_string(nanoseconds / Billion) + (fraction.empty() ? "" : "." + fraction);
}

std::string Family(const char* name, const char* help) {
    return std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " gauge\n";
}

} // namespace

TMonitoringReport::TMonitoringReport(std::size_t most)
    : Most(most) {}

// Keeps the latest answer of each host. Once Most hosts are held, new ones are left out while
// known ones are still updated, which bounds the memory.
void TMonitoringReport::Answered(const TAnswer& answer) {
    const auto known = Latest.find(answer.Entry.Host);
    if (known != Latest.end())
        known->second = answer;
    else if (Latest.size() < Most)
        Latest.emplace(answer.Entry.Host, answer);
}

std::string TMonitoringReport::Prometheus(std::chrono::system_clock::time_point searched) const {
    std::string text = Family("wrengate_devices", "WrenGate devices that answered the search.") +
                       "wrengate_devices " + std::to_string(Latest.size()) + "\n";
    text += Family("wrengate_device_info",
                   "A device that answered, with its version and the interface its answer came "
                   "in on.");
    for (const auto& [host, answer] : Latest)
        text += "wrengate_device_info{host=" + LabelValue(host) +
                ",version=" + LabelValue(wg::FormatAddress(answer.Version)) +
                ",interface=" + LabelValue(answer.Interface.value_or("")) + "} 1\n";
    text +=
        Family("wrengate_device_rtt_seconds", "The time from the request to the device's answer.");
    // A device whose answer has no round trip gets no sample here, though it is listed in
    // wrengate_device_info.
    for (const auto& [host, answer] : Latest)
        if (answer.RoundTrip)
            text += "wrengate_device_rtt_seconds{host=" + LabelValue(host) + "} " +
                    Seconds(*answer.RoundTrip) + "\n";
    // A count of 0 is still written; the family is left out only when no count was given.
    if (DroppedAnswers)
        text += Family("wrengate_dropped_answers",
                       "Answers the system dropped in the search, its receive queue full.") +
                "wrengate_dropped_answers " + std::to_string(*DroppedAnswers) + "\n";
    // To the millisecond, exactly as the clock gave it.
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(searched.time_since_epoch()).count();
    // The added 1000 keeps leading zeros, as in Seconds: 1700000000042 ms gives 1042, then 042,
    // and the sample reads 1700000000.042.
    const std::string thousandths = std::to_string(1000 + since % 1000).substr(1);
    text += Family("wrengate_search_timestamp_seconds",
                   "When the search was made, in seconds since 1970.") +
            "wrengate_search_timestamp_seconds " + std::to_string(since / 1000) + "." +
            thousandths + "\n";
    return text;
}

std::string TMonitoringReport::Zabbix() const {
    std::string text = "[";
    for (const auto& [host, answer] : Latest) {
        // Before the first device the text is only the bracket, so no comma goes in front of it;
        // without devices the result is an empty array.
        if (text.size() > 1)
            text += ",";
        text += "{\"{#HOST}\":" + JsonString(host) +
                ",\"{#VERSION}\":" + JsonString(wg::FormatAddress(answer.Version)) +
                ",\"{#INTERFACE}\":" + JsonString(answer.Interface.value_or("")) + "}";
    }
    return text + "]\n";
}
