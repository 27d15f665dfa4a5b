// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "Answer.h"
#include "Presence.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>

enum class TOutputFormat { Text, Json, Nothing };

// Prints answers, or the changes they make, as lines of text or JSON, dropping repeats when asked
// to. The text has the round-trip time only when asked for: scripts read its first three columns.
class TReplyPrinter {
public:
    // Dropping repeats remembers at most `mostRemembered` devices, so that a flood of made-up
    // ones cannot exhaust memory; answers of devices beyond them are not printed, but counted.
    TReplyPrinter(std::ostream& out, TOutputFormat format, bool unique, bool roundTripText,
                  std::size_t mostRemembered);

    // False when the output could not be written.
    bool Print(const TAnswer& answer);
    // A change at a time (LocalTimestamp's), with the answer that made it or, for a device that
    // is gone, its last one.
    bool PrintChange(TChange change, const std::string& time, const TAnswer& answer);
    // A count of answers that are not listed, as a JSON line of its own, {"KEY": COUNT}: those
    // the system dropped, or those from addresses that were not asked. Text and nothing print no
    // such line, for the answers are all a script reads there.
    bool PrintUnlisted(std::string_view key, std::uint64_t count);
    std::size_t Printed() const { return Count; }
    std::size_t NotRemembered() const { return NotRememberedCount; }

private:
    void Write(const TAnswer& answer);

    std::ostream& Out;
    TOutputFormat Format;
    bool Unique;
    bool RoundTripText;
    std::size_t MostRemembered;
    std::set<std::pair<std::string, std::string>> Seen;
    std::size_t Count = 0;
    std::size_t NotRememberedCount = 0;
};

// A JSON string holding the text; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(const std::string& text);
