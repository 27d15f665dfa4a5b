// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "ReplyPrinter.h"

#include "Output.h"

#include <array>
#include <charconv>

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    // Unsigned, because plain char may be signed and bytes from 0x80 up would then compare as
    // negative numbers.
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(text[i]);
    };
    // The text must not be empty, as its first byte is read before any size is checked; JsonString
    // calls this only while bytes remain.
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;
    if (lead < 0x80)
        return 1;
    // Leads from 0x80 to 0xC1 match no branch and give 0: they are continuation bytes, or C0 and
    // C1, which could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else
        return 0;
    // The size is tested first, so that byte(1) is read only where it exists. Only the second byte
    // has a narrowed range: E0 80 80 fails here because 0x80 is below 0xA0.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

} // namespace

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(std::string_view(text).substr(at));
        const char c = text[at];
        if (length == 0) {
            // One byte is replaced at a time, so that valid text right after a bad byte is kept; a
            // sequence cut short, such as E2 82 at the end, becomes two replacement characters.
            quoted += "\\ufffd";
            ++at;
            continue;
        }
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            // The two halves index the digits: 0x0A gives 0 and 10. Such a character is one byte
            // long, so adding the length below steps past just it.
            const auto value = static_cast<unsigned char>(c);
            quoted += "\\u00";
            quoted += wg::cli::HexDigits[value >> 4];
            quoted += wg::cli::HexDigits[value & 15];
        } else {
            quoted.append(text, at, length);
        }
        at += length;
    }
    return quoted + '"';
}

TReplyPrinter::TReplyPrinter(std::ostream& out, TOutputFormat format, bool unique,
                             bool roundTripText, std::size_t mostRemembered)
    : Out(out)
    , Format(format)
    , Unique(unique)
    , RoundTripText(roundTripText)
    , MostRemembered(mostRemembered) {}

bool TReplyPrinter::Print(const TAnswer& answer) {
    if (Unique) {
        // The version is part of the key, so a host that answers with another version is printed
        // again.
        std::pair device(answer.Entry.Host, answer.Entry.Version);
        if (Seen.contains(device))
            return true;
        // Full, yet still true, since false would mean a failed write. What is counted is answers,
        // not devices: one that did not fit counts again each time it answers.
        if (Seen.size() >= MostRemembered) {
            ++NotRememberedCount;
            return true;
        }
        Seen.insert(std::move(device));
    }
    ++Count;
    // Only the object's opening; Write adds the remaining members and the closing brace.
    if (Format == TOutputFormat::Json)
        Out << "{\"kind\": \"answer\", ";
    Write(answer);
    return static_cast<bool>(Out);
}

bool TReplyPrinter::PrintUnlisted(std::string_view key, std::uint64_t count) {
    if (Format == TOutputFormat::Json)
        Out << "{\"kind\": \"count\", \"" << key << "\": " << count << "}\n";
    return static_cast<bool>(Out);
}

bool TReplyPrinter::PrintChange(TChange change, const std::string& time, const TAnswer& answer) {
    ++Count;
    // Both tables are indexed by the value of TChange, so their order must stay New, Gone,
    // Changed.
    static constexpr const char* Signs[] = {"+", "-", "~"};
    static constexpr const char* Events[] = {"new", "gone", "changed"};
    const auto which = static_cast<std::size_t>(change);
    if (Format == TOutputFormat::Text)
        Out << Signs[which] << '\t' << time << '\t';
    else if (Format == TOutputFormat::Json)
        Out << "{\"kind\": \"event\", \"event\": \"" << Events[which]
            << "\", \"time\": " << JsonString(time) << ", ";
    Write(answer);
    return static_cast<bool>(Out);
}

void TReplyPrinter::Write(const TAnswer& answer) {
    if (Format == TOutputFormat::Nothing)
        return;
    std::string roundTrip = "null";
    if (answer.RoundTrip) {
        // Room for any double in fixed notation.
        std::array<char, 320> text{};
        // The largest double has 309 digits before the point; with sign, point and three decimals
        // that is 314 characters, so the conversion fits. 12.3456 becomes 12.346, with a point in
        // any locale.
        const auto written = std::to_chars(text.data(), text.data() + text.size(),
                                           answer.RoundTrip->count(), std::chars_format::fixed, 3);
        roundTrip.assign(text.data(), written.ptr);
    }
    if (Format == TOutputFormat::Text) {
        Out << answer.Entry.Host << '\t' << answer.Entry.Version << '\t'
            << answer.Interface.value_or("unknown");
        // Without a round trip the column is there but empty, where JSON has null.
        if (RoundTripText)
            Out << '\t' << (answer.RoundTrip ? roundTrip : std::string());
    } else {
        const wg::TVersion& version = answer.Version;
        Out << "\"host\": " << JsonString(answer.Entry.Host)
            << ", \"version\": " << JsonString(answer.Entry.Version)
            << ", \"major\": " << unsigned{version[0]} << ", \"minor\": " << unsigned{version[1]}
            << ", \"patch\": " << unsigned{version[2]} << ", \"build\": " << unsigned{version[3]}
            << ", \"interface\": "
            << (answer.Interface ? JsonString(*answer.Interface) : std::string("null"))
            << ", \"rtt_ms\": " << roundTrip << "}";
    }
    // Each line whole as soon as it is printed: a reader may be waiting on it.
    Out << std::endl;
}
