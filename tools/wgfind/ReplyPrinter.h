#pragma once

#include "DiscoveryDatagram.h"

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>

enum class TOutputFormat { Text, Json, Nothing };

// Prints answers as lines of text or JSON, dropping repeats when asked to.
class TReplyPrinter {
public:
    TReplyPrinter(std::ostream& out, TOutputFormat format, bool unique);

    // The interface is unknown on systems that do not tell it. False when the output could not
    // be written.
    bool Print(const wg::TDiscoveryEntry& entry, const wg::TVersion& version,
               const std::optional<std::string>& interfaceName);
    std::size_t Printed() const { return Count; }

private:
    std::ostream& Out;
    TOutputFormat Format;
    bool Unique;
    std::set<std::pair<std::string, std::string>> Seen;
    std::size_t Count = 0;
};

// A JSON string holding the text; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(const std::string& text);
