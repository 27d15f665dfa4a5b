// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <streambuf>

// Writes to a stream with each line beginning with the local time and a tab, as a watch's
// output lines do, so that a log of both tells when each thing happened.
class TTimestampedLines final : public std::streambuf {
public:
    using TClock = std::chrono::system_clock;

    explicit TTimestampedLines(std::ostream& target,
                               std::function<TClock::time_point()> now = TClock::now);

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    std::ostream& Target;
    std::function<TClock::time_point()> Now;
    bool LineStart = true;
};
