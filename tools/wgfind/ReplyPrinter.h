#pragma once

#include "DiscoveryDatagram.h"

#include <ostream>
#include <set>
#include <string>
#include <utility>

// Prints answers as lines of text or JSON, dropping repeats when asked to.
class TReplyPrinter {
public:
    TReplyPrinter(std::ostream& out, bool json, bool unique);

    void Print(const wg::TDiscoveryEntry& entry, const std::string& interfaceName);
    std::size_t Printed() const { return Count; }

private:
    std::ostream& Out;
    bool Json;
    bool Unique;
    std::set<std::pair<std::string, std::string>> Seen;
    std::size_t Count = 0;
};
