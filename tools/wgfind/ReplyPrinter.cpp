#include "ReplyPrinter.h"

#include <cstdio>

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(text[i]);
    };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;
    if (lead < 0x80)
        return 1;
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
            quoted += "\\ufffd";
            ++at;
            continue;
        }
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted.append(text, at, length);
        }
        at += length;
    }
    return quoted + '"';
}

TReplyPrinter::TReplyPrinter(std::ostream& out, TOutputFormat format, bool unique)
    : Out(out)
    , Format(format)
    , Unique(unique) {}

bool TReplyPrinter::Print(const wg::TDiscoveryEntry& entry, const wg::TVersion& version,
                          const std::optional<std::string>& interfaceName) {
    if (Unique && !Seen.emplace(entry.Host, entry.Version).second)
        return true;
    ++Count;
    switch (Format) {
    case TOutputFormat::Nothing:
        return true;
    case TOutputFormat::Text:
        Out << entry.Host << '\t' << entry.Version << '\t' << interfaceName.value_or("unknown")
            << std::endl;
        break;
    case TOutputFormat::Json: {
        Out << "{\"host\": " << JsonString(entry.Host)
            << ", \"version\": " << JsonString(entry.Version)
            << ", \"major\": " << unsigned{version[0]} << ", \"minor\": " << unsigned{version[1]}
            << ", \"patch\": " << unsigned{version[2]} << ", \"build\": " << unsigned{version[3]}
            << ", \"interface\": " << (interfaceName ? JsonString(*interfaceName) : "null") << "}"
            << std::endl;
        break;
    }
    }
    return static_cast<bool>(Out);
}
