#include "ReplyPrinter.h"

#include <cstdio>

namespace {

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

} // namespace

TReplyPrinter::TReplyPrinter(std::ostream& out, bool json, bool unique)
    : Out(out)
    , Json(json)
    , Unique(unique) {}

void TReplyPrinter::Print(const wg::TDiscoveryEntry& entry, const std::string& interfaceName) {
    if (Unique && !Seen.emplace(entry.Host, entry.Version).second)
        return;
    ++Count;
    if (!Json) {
        Out << entry.Host << '\t' << entry.Version << '\t' << interfaceName << std::endl;
        return;
    }
    unsigned parts[4] = {};
    std::sscanf(entry.Version.c_str(), "WrenGate v%u.%u.%u.%u", &parts[0], &parts[1], &parts[2],
                &parts[3]);
    Out << "{\"host\": " << JsonString(entry.Host) << ", \"version\": " << JsonString(entry.Version)
        << ", \"major\": " << parts[0] << ", \"minor\": " << parts[1] << ", \"patch\": " << parts[2]
        << ", \"build\": " << parts[3] << ", \"interface\": " << JsonString(interfaceName) << "}"
        << std::endl;
}
